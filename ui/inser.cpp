#include "inser.h"

#include "fonts.h"
#include "gallowspictures.h"
#include "game.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr QChar kZeroWidthNoBreakSpace(0xFEFF);

// The entry without the blanks and U+FEFF at either end. Blanks are slips of
// the hand; a U+FEFF comes in, unseen, with text pasted from a file that
// starts with a byte-order mark. Either would otherwise be the word's first
// or last character, shown from the start.
QString withoutEdges(const QString &entry)
{
    const auto droppable = [](QChar c) { return c.isSpace() || c == kZeroWidthNoBreakSpace; };
    qsizetype begin = 0;
    qsizetype end = entry.size();
    while (begin < end && droppable(entry[begin]))
        ++begin;
    while (end > begin && droppable(entry[end - 1]))
        --end;
    return entry.sliced(begin, end - begin);
}

} // namespace

Inser::Inser(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Inser"));
    setWindowTitle(QStringLiteral("Inserimento parola"));
    setWindowIcon(GallowsPictures::programIcon());
    resize(349, 188);

    frame1_ = new QGroupBox(QStringLiteral("Inserisci la Parola"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(16, 40, 313, 73);
    frame1_->setFont(DesignFonts::msSansSerif(8.25, true));

    text1_ = new QLineEdit(frame1_);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(8, 24, 297, 33);
    text1_->setFont(DesignFonts::msSansSerif(12, true));
    text1_->setAccessibleName(QStringLiteral("Parola da far indovinare"));

    command1_ = new QPushButton(QStringLiteral("Vai"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(138, 120, 73, 33);
    command1_->setFont(DesignFonts::msSansSerif(12, true));
    // Enter presses "Vai" only while it has the focus, never from the entry box.
    command1_->setAutoDefault(true);
    command1_->setAccessibleDescription(QStringLiteral("Inizia la partita con la parola inserita"));
    connect(command1_, &QPushButton::clicked, this, &Inser::Command1_Click);

    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("problemLabel"));
    problemLabel_->setGeometry(8, 155, 333, 32);
    problemLabel_->setAlignment(Qt::AlignCenter);
    problemLabel_->setWordWrap(true);
    problemLabel_->setFont(DesignFonts::msSansSerif(8.25, true));
    QPalette palette = problemLabel_->palette();
    palette.setColor(QPalette::WindowText, QColor(204, 0, 0));
    problemLabel_->setPalette(palette);
    problemLabel_->hide();

    QWidget::setTabOrder(text1_, command1_);
    text1_->setFocus();
}

Inser::CheckedEntry Inser::checkEntry(const QString &entry)
{
    CheckedEntry checked{withoutEdges(entry), {}};
    // Upper-casing turns a surrogate without its partner into U+FFFD, which
    // would hide the broken text: look for it in the entry as typed.
    Game::WordProblem problem = Game::checkPlayable(checked.word);
    if (problem != Game::WordProblem::UnpairedSurrogate)
        problem = Game::checkPlayable(checked.word.toUpper());
    switch (problem) {
    case Game::WordProblem::None:
        break;
    case Game::WordProblem::TooShort:
        checked.problem = QStringLiteral("Scrivi una parola di almeno due lettere.");
        break;
    case Game::WordProblem::DashAtEnd:
        checked.problem = QStringLiteral("La parola non può cominciare o finire con un trattino \"-\".");
        break;
    case Game::WordProblem::UnguessableCharacter:
        checked.problem = QStringLiteral("Tra la prima e l'ultima lettera usa solo le lettere dalla A alla Z: "
                                         "niente spazi, numeri, accenti o apostrofi.");
        break;
    case Game::WordProblem::UnpairedSurrogate:
        // Only pasted text can hold half of a character; typing it again mends it.
        checked.problem = QStringLiteral("La parola contiene un carattere rovinato, forse incollato da un "
                                         "altro testo: scrivila di nuovo con la tastiera.");
        break;
    }
    return checked;
}

void Inser::Command1_Click()
{
    const CheckedEntry checked = checkEntry(text1_->text());
    if (checked.problem.isEmpty()) {
        problemLabel_->hide();
        emit wordEntered(checked.word);
        return;
    }
    problemLabel_->setText(checked.problem);
    problemLabel_->show();
    text1_->setFocus();
}
