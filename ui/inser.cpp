// The window where a companion types the word for the player to guess.
#include "inser.h"

#include "companionword.h"

#include "fonts.h"
#include "gallowspictures.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
