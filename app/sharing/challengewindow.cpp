/*
 * Turns a word typed by the player into a link and a QR code. The constructor lays out the entry,
 * a line of text and a LinkPanel that stays hidden until a word is accepted. Each press of the
 * button checks the entry again: a refused word hides the panel and puts the reason in the line of
 * text, an accepted one goes through SharedLink::link to the panel. The window keeps nothing but
 * the page address between presses, and emits finished() when it closes.
 */
#include "challengewindow.h"

#include "browser.h"
#include "fonts.h"
#include "gallowspictures.h"
#include "inser.h"
#include "linkpanel.h"
#include "sharedlink.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Pixels. With the panel's 576 by 432, the window comes to 600 by 608: 576 + 2 * 12 across, 124 +
// 432 + 52 down.
constexpr int kMargin = 12;
constexpr int kPanelTop = 124;

} // namespace

// The widgets are created with this window, its frame or its panel as parent, so Qt deletes them
// with it and the pointers are never freed here.
ChallengeWindow::ChallengeWindow(const QString &pageAddress, QWidget *parent)
    : QWidget(parent)
    , pageAddress_(pageAddress)
{
    setObjectName(QStringLiteral("ChallengeWindow"));
    setWindowTitle(QStringLiteral("Sfida un amico"));
    setWindowIcon(GallowsPictures::programIcon());
    resize(LinkPanel::kWidth + 2 * kMargin, kPanelTop + LinkPanel::kHeight + 52);

    frame1_ = new QGroupBox(QStringLiteral("La parola da far indovinare"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(kMargin, 8, 440, 73);
    frame1_->setFont(DesignFonts::msSansSerif(8.25, true));

    // Placed in the frame's own coordinates: y 24 inside a frame at y 8 is 32 in the window, level
    // with the button beside it.
    text1_ = new QLineEdit(frame1_);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(8, 24, 424, 33);
    text1_->setFont(DesignFonts::msSansSerif(12, true));
    text1_->setAccessibleName(QStringLiteral("Parola da far indovinare"));

    command1_ = new QPushButton(QStringLiteral("Crea il link"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(464, 32, 124, 33);
    command1_->setFont(DesignFonts::msSansSerif(8.25, true));
    // As in the companion's entry window, Enter in the entry does not press
    // it: the page would hand the same Enter on to the button that has the
    // focus next, and copy the link unasked.
    command1_->setAutoDefault(true);
    command1_->setAccessibleDescription(QStringLiteral("Crea il link che fa indovinare la parola"));

    // One label serves three uses: the instructions at first, then the reason a word is refused,
    // or the news that the link is ready.
    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("problemLabel"));
    problemLabel_->setGeometry(kMargin, 84, LinkPanel::kWidth, 36);
    problemLabel_->setWordWrap(true);
    problemLabel_->setFont(DesignFonts::msSansSerif(8.25, true));
    problemLabel_->setText(QStringLiteral("Scrivi una parola e premi \"Crea il link\": chi apre il link "
                                          "dovrà indovinarla. Nel link la parola non si legge a colpo "
                                          "d'occhio."));

    const QString overWord = QStringLiteral(" Scegli una parola più corta.");
    // No code to embed is asked for, so the panel keeps its smaller height, the one that resize()
    // above counts on.
    panel_ = new LinkPanel(
        false,
        {QStringLiteral("La parola è troppo lunga per un link.") + overWord,
         QStringLiteral("La parola è troppo lunga per un codice QR che si legga da uno schermo: "
                        "condividi il link.")},
        this);
    panel_->move(kMargin, kPanelTop);
    panel_->hide();

    closeButton_ = new QPushButton(QStringLiteral("Chiudi"), this);
    closeButton_->setObjectName(QStringLiteral("closeChallenge"));
    // Measured from the window's size, so it must come after resize(): the top is at 608 - 44 =
    // 564, 8 pixels under the panel's end at 556.
    closeButton_->setGeometry(width() - kMargin - 128, height() - 44, 128, 32);
    closeButton_->setFont(DesignFonts::msSansSerif(8.25, true));
    closeButton_->setAutoDefault(true);

    connect(command1_, &QPushButton::clicked, this, &ChallengeWindow::Command1_Click);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    QWidget::setTabOrder(text1_, command1_);
    QWidget::setTabOrder(command1_, panel_);
    QWidget::setTabOrder(panel_, closeButton_);
    text1_->setFocus();
}

// Goes either to the refusal, which ends early, or to the link; both set the label's colour, since
// the press before may have left it the other way.
void ChallengeWindow::Command1_Click()
{
    const Inser::CheckedEntry checked = Inser::checkEntry(text1_->text());
    QPalette palette = problemLabel_->palette();
    if (!checked.problem.isEmpty()) {
        palette.setColor(QPalette::WindowText, QColor(204, 0, 0));
        problemLabel_->setPalette(palette);
        problemLabel_->setText(checked.problem);
        // A link made from an earlier word must not stay on show beside the refusal of a new one.
        panel_->hide();
        text1_->setFocus();
        return;
    }
    // An empty palette drops the red of an earlier refusal and goes back to the inherited colours.
    problemLabel_->setPalette(QPalette());
    // The length is counted on the same upper-case text that goes into the link: an accepted
    // "gatto" travels as "GATTO" and is announced as 5 letters.
    const QString word = checked.word.toUpper();
    const QString ready = QStringLiteral("Manda il link al tuo amico: aprendolo, dovrà indovinare una parola "
                                         "di %1 lettere.")
                              .arg(word.size());
    problemLabel_->setText(ready);
    Browser::announce(ready);
    panel_->showLink(SharedLink::link(pageAddress_, SharedLink::Kind::Word, word),
                     QStringLiteral("Sfida-codice-QR.png"));
    // Filled first, then shown, then focused: a hidden button cannot hold the keyboard focus.
    panel_->show();
    panel_->focusCopyButton();
}

// Closes without asking, whatever is in the entry; finished() tells the owner.
void ChallengeWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit finished();
}
