// The window where a companion types the word for the player to guess.
#include "inser.h"

#include "companionword.h"

#include "fonts.h"
#include "gallowspictures.h"
#include "screendesign.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr QSize kDesignSize(349, 188);

// The entry's type in the touch design, larger than body text: a word is
// read letter by letter.
constexpr int kTouchEntryPixels = 22;
// "Vai" in the touch design: wide enough to be found at once.
constexpr int kTouchVaiWidth = 160;
constexpr int kTouchVaiHeight = 52;
// From this width on, "Vai" stands beside the entry, so that everything
// stays in the little height a phone on its side leaves above its keyboard.
constexpr int kTouchSideBySideWidth = 560;

} // namespace

Inser::Inser(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Inser"));
    setWindowTitle(QStringLiteral("Inserimento parola"));
    setWindowIcon(GallowsPictures::programIcon());
    resize(kDesignSize);

    frame1_ = new QGroupBox(QStringLiteral("Inserisci la Parola"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));

    text1_ = new QLineEdit(frame1_);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAccessibleName(QStringLiteral("Parola da far indovinare"));

    command1_ = new QPushButton(QStringLiteral("Vai"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    // Enter presses "Vai" only while it has the focus, never from the entry box.
    command1_->setAutoDefault(true);
    command1_->setAccessibleDescription(QStringLiteral("Inizia la partita con la parola inserita"));
    connect(command1_, &QPushButton::clicked, this, &Inser::Command1_Click);

    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("problemLabel"));
    problemLabel_->setAlignment(Qt::AlignCenter);
    problemLabel_->setWordWrap(true);
    QPalette palette = problemLabel_->palette();
    palette.setColor(QPalette::WindowText, QColor(204, 0, 0));
    problemLabel_->setPalette(palette);
    problemLabel_->hide();

    QWidget::setTabOrder(text1_, command1_);
    text1_->setFocus();

    ScreenDesign::manage(this, kDesignSize, [this](bool touch) { layOut(touch); });
}

void Inser::layOut(bool touch)
{
    if (touch) {
        layOutForTouch();
        return;
    }
    frame1_->setGeometry(16, 40, 313, 73);
    frame1_->setFont(DesignFonts::msSansSerif(8.25, true));
    text1_->setGeometry(8, 24, 297, 33);
    text1_->setFont(DesignFonts::msSansSerif(12, true));
    command1_->setGeometry(138, 120, 73, 33);
    command1_->setFont(DesignFonts::msSansSerif(12, true));
    problemLabel_->setGeometry(8, 155, 333, 32);
    problemLabel_->setFont(DesignFonts::msSansSerif(8.25, true));
}

// The frame with its entry across the top, "Vai" below it (beside it on a
// wide screen) and the problem under them: all within the upper half of the
// window, which the screen's keyboard leaves free while it is up.
void Inser::layOutForTouch()
{
    using ScreenDesign::kTouchSpacing;
    using ScreenDesign::kTouchTarget;
    const int margin = 2 * kTouchSpacing;
    const int width = size().width();
    const int inner = width - 2 * margin;
    const bool sideBySide = width >= kTouchSideBySideWidth;

    const QFont title = ScreenDesign::withPixelSize(DesignFonts::msSansSerif(8.25, true),
                                                    ScreenDesign::kTouchBodyPixels);
    const QFont entry = ScreenDesign::withPixelSize(DesignFonts::msSansSerif(12, true), kTouchEntryPixels);
    frame1_->setFont(title);
    text1_->setFont(entry);
    command1_->setFont(entry);
    problemLabel_->setFont(title);

    const int titleHeight = QFontMetrics(title).height();
    const int entryHeight = std::max(kTouchTarget + kTouchSpacing, QFontMetrics(entry).height() + 2 * kTouchSpacing);
    const int frameHeight = titleHeight + kTouchSpacing + entryHeight + kTouchSpacing;
    const int vaiWidth = std::min(kTouchVaiWidth, inner);
    const int vaiHeight = std::max(kTouchVaiHeight, entryHeight);
    const int frameWidth = sideBySide ? inner - vaiWidth - margin : inner;

    frame1_->setGeometry(margin, kTouchSpacing, frameWidth, frameHeight);
    text1_->setGeometry(kTouchSpacing, titleHeight + kTouchSpacing, frameWidth - 2 * kTouchSpacing, entryHeight);
    // "Vai" level with the entry beside it, or centred below the frame.
    const int entryTop = frame1_->y() + text1_->y();
    if (sideBySide)
        command1_->setGeometry(width - margin - vaiWidth, entryTop + (entryHeight - vaiHeight) / 2, vaiWidth, vaiHeight);
    else
        command1_->setGeometry((width - vaiWidth) / 2, frame1_->geometry().bottom() + 1 + kTouchSpacing, vaiWidth, vaiHeight);
    const int problemTop = std::max(frame1_->geometry().bottom(), command1_->geometry().bottom()) + 1 + kTouchSpacing;
    // As high as the longest problem needs, whichever is shown.
    int problemHeight = kTouchTarget;
    for (Game::WordProblem problem : {Game::WordProblem::TooShort, Game::WordProblem::DashAtEnd,
                                      Game::WordProblem::UnguessableCharacter,
                                      Game::WordProblem::UnpairedSurrogate}) {
        const QRect text = QFontMetrics(title).boundingRect(QRect(0, 0, inner, 1 << 16), Qt::TextWordWrap,
                                                            CompanionWord::problemText(problem));
        problemHeight = std::max(problemHeight, text.height() + 4);
    }
    problemLabel_->setGeometry(margin, problemTop, inner, problemHeight);
}

void Inser::Command1_Click()
{
    const CompanionWord::Checked checked = CompanionWord::check(text1_->text());
    if (checked.problem == Game::WordProblem::None) {
        problemLabel_->hide();
        emit wordEntered(checked.word);
        return;
    }
    problemLabel_->setText(CompanionWord::problemText(checked.problem));
    problemLabel_->show();
    text1_->setFocus();
}
