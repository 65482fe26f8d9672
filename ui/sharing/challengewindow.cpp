// "Sfida un amico": a friend's word made into a link.
#include "challengewindow.h"

#include "companionword.h"
#include "device.h"
#include "fonts.h"
#include "gallowspictures.h"
#include "linkpanel.h"
#include "ownwindowcontrols.h"
#include "screendesign.h"
#include "sharedlink.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kMargin = 12;
// The problem label ends at 84 + 36 = 120, which leaves 4 pixels above the panel.
constexpr int kPanelTop = 124;
// The 52 pixels under the panel are a gap of 8, the "Chiudi" button of 32 and the margin of 12.
// The button's top at height - 44 follows from the same sum, so these numbers have to change
// together.
constexpr QSize kDesignSize(LinkPanel::kWidth + 2 * kMargin, kPanelTop + LinkPanel::kHeight + 52);

} // namespace

// Builds the window with the link panel in place but hidden, as there is nothing to show until
// makeLink() has accepted a word. The page's address is stored for that moment, when the link is
// built on it.
ChallengeWindow::ChallengeWindow(const QString &pageAddress, QWidget *parent)
    : QWidget(parent)
    , pageAddress_(pageAddress)
{
    setObjectName(QStringLiteral("ChallengeWindow"));
    setWindowTitle(QStringLiteral("Sfida un amico"));
    setWindowIcon(GallowsPictures::programIcon());
    resize(kDesignSize);

    wordFrame_ = new QGroupBox(QStringLiteral("La parola da far indovinare"), this);
    wordFrame_->setObjectName(QStringLiteral("wordFrame"));
    wordFrame_->setGeometry(kMargin, 8, 440, 73);
    wordFrame_->setFont(DesignFonts::msSansSerif(8.25, true));

    wordEntry_ = new QLineEdit(wordFrame_);
    wordEntry_->setObjectName(QStringLiteral("wordEntry"));
    wordEntry_->setGeometry(8, 24, 424, 33);
    wordEntry_->setFont(DesignFonts::msSansSerif(12, true));
    wordEntry_->setAccessibleName(QStringLiteral("Parola da far indovinare"));

    makeLinkButton_ = new QPushButton(QStringLiteral("Crea il link"), this);
    makeLinkButton_->setObjectName(QStringLiteral("makeLink"));
    makeLinkButton_->setGeometry(464, 32, 124, 33);
    makeLinkButton_->setFont(DesignFonts::msSansSerif(8.25, true));
    // As in the companion's entry window, Enter in the entry does not press
    // it: the page would hand the same Enter on to the button that has the
    // focus next, and copy the link unasked.
    makeLinkButton_->setAutoDefault(true);
    makeLinkButton_->setAccessibleDescription(QStringLiteral("Crea il link che fa indovinare la parola"));

    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("problemLabel"));
    problemLabel_->setGeometry(kMargin, 84, LinkPanel::kWidth, 36);
    problemLabel_->setWordWrap(true);
    problemLabel_->setFont(DesignFonts::msSansSerif(8.25, true));
    problemLabel_->setText(QStringLiteral("Scrivi una parola e premi \"Crea il link\": chi apre il link "
                                          "dovrà indovinarla. Nel link la parola non si legge a colpo "
                                          "d'occhio."));

    const QString overWord = QStringLiteral(" Scegli una parola più corta.");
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
    // width() and height() are those of the design here, because of the resize() above. layOut()
    // uses kDesignSize for the same place, since by then the window may have another size.
    closeButton_->setGeometry(width() - kMargin - 128, height() - 44, 128, 32);
    closeButton_->setFont(DesignFonts::msSansSerif(8.25, true));
    closeButton_->setAutoDefault(true);

    connect(makeLinkButton_, &QPushButton::clicked, this, &ChallengeWindow::makeLink);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    QWidget::setTabOrder(wordEntry_, makeLinkButton_);
    QWidget::setTabOrder(makeLinkButton_, panel_);
    QWidget::setTabOrder(panel_, closeButton_);
    wordEntry_->setFocus();
    // Comes after all the controls are made, because layOut() places each of them, the panel
    // included.
    ScreenDesign::manage(this, kDesignSize, [this](bool touch) { layOut(touch); });
}

void ChallengeWindow::layOut(bool touch)
{
    // Remembered so that makeLink() can lay the window out again in the same design when the
    // label's text changes.
    touch_ = touch;
    const QFont face = DesignFonts::msSansSerif(8.25, true);
    const QFont entryFace = DesignFonts::msSansSerif(12, true);
    if (!touch) {
        // The casts give the list a single element type, which a braced list of different widget
        // classes would not have.
        for (QWidget *control : {static_cast<QWidget *>(wordFrame_), static_cast<QWidget *>(makeLinkButton_),
                                 static_cast<QWidget *>(problemLabel_), static_cast<QWidget *>(closeButton_)})
            control->setFont(face);
        wordEntry_->setFont(entryFace);
        wordFrame_->setGeometry(kMargin, 8, 440, 73);
        wordEntry_->setGeometry(8, 24, 424, 33);
        makeLinkButton_->setGeometry(464, 32, 124, 33);
        problemLabel_->setGeometry(kMargin, 84, LinkPanel::kWidth, 36);
        panel_->layOut(false);
        panel_->move(kMargin, kPanelTop);
        closeButton_->setGeometry(kDesignSize.width() - kMargin - 128, kDesignSize.height() - 44, 128, 32);
        return;
    }

    using namespace OwnWindowControls;
    const int spacing = ScreenDesign::kTouchSpacing;
    const int pixels = touchPixels(size());
    const int height = touchHeight(size());
    for (QWidget *control : {static_cast<QWidget *>(wordFrame_), static_cast<QWidget *>(makeLinkButton_),
                             static_cast<QWidget *>(problemLabel_), static_cast<QWidget *>(closeButton_)})
        control->setFont(ScreenDesign::withPixelSize(face, pixels));
    // Set on the entry itself, as it would otherwise take the smaller face of the frame it sits
    // in.
    wordEntry_->setFont(ScreenDesign::withPixelSize(entryFace, pixels + 4));

    const int inner = width() - 2 * spacing;
    // Leaves room for the frame's title above the entry, measured in the font set just before.
    // With a title line of 20, a spacing of 10 and controls 48 high, the entry starts at 30 and
    // the frame is 30 + 48 + 10 = 88 high.
    const int entryTop = wordFrame_->fontMetrics().height() + spacing;
    const int frameHeight = entryTop + height + spacing;
    const int makeWidth = touchWidth(makeLinkButton_, height);
    const int closeWidth = touchWidth(closeButton_, height);
    int y = spacing;
    // On its side, the word, "Crea il link" and "Chiudi" in one row over
    // the link; upright, one under the other, "Chiudi" at the bottom.
    const bool oneRow = width() > this->height() && inner - makeWidth - closeWidth - 2 * spacing >= 6 * height;
    if (oneRow) {
        const int frameWidth = inner - makeWidth - closeWidth - 2 * spacing;
        wordFrame_->setGeometry(spacing, y, frameWidth, frameHeight);
        // The entry is placed relative to the frame and the buttons relative to the window, so
        // adding entryTop to the frame's top puts all three on one line.
        makeLinkButton_->setGeometry(spacing + frameWidth + spacing, y + entryTop, makeWidth, height);
        closeButton_->setGeometry(width() - spacing - closeWidth, y + entryTop, closeWidth, height);
        // Both branches leave y at the bottom edge of the last control, without the spacing, which
        // is added once for the label below.
        y += frameHeight;
    } else {
        wordFrame_->setGeometry(spacing, y, inner, frameHeight);
        y += frameHeight + spacing;
        makeLinkButton_->setGeometry(spacing, y, inner, height);
        y += height;
    }
    // Takes its width from the frame, so it must come after the branch that sized the frame.
    wordEntry_->setGeometry(spacing, entryTop, wordFrame_->width() - 2 * spacing, height);
    const int problemHeight = OwnWindowControls::textHeight(problemLabel_, inner);
    problemLabel_->setGeometry(spacing, y + spacing, inner, problemHeight);
    y += spacing + problemHeight + spacing;

    // The lower limit for the panel. When the controls are stacked, "Chiudi" takes the bottom
    // strip and the limit moves up by its height and one spacing; in one row the button is already
    // placed at the top.
    int bottom = this->height() - spacing;
    if (!oneRow) {
        closeButton_->setGeometry(spacing, bottom - height, inner, height);
        bottom -= height + spacing;
    }
    // In a low window the controls above can reach past the limit: with y at 340 and bottom at 300
    // the panel gets height 0, not -40.
    panel_->setGeometry(spacing, y, inner, std::max(0, bottom - y));
    panel_->layOut(true);
}

// Checks the word, then either shows the problem and hides the panel or fills and shows the panel.
// Both ways change the label's text, so both call layOut() again, as the touch design places the
// panel under the label's wrapped height.
void ChallengeWindow::makeLink()
{
    const CompanionWord::Checked checked = CompanionWord::check(wordEntry_->text());
    QPalette palette = problemLabel_->palette();
    if (checked.problem != Game::WordProblem::None) {
        palette.setColor(QPalette::WindowText, QColor(204, 0, 0));
        problemLabel_->setPalette(palette);
        problemLabel_->setText(CompanionWord::problemText(checked.problem));
        // A link made earlier belongs to another word, so it must not stay on view under the
        // message about this one.
        panel_->hide();
        layOut(touch_);
        wordEntry_->setFocus();
        return;
    }
    // An empty palette gives the label back its inherited colours, so the red of an earlier
    // problem does not stay on the good news.
    problemLabel_->setPalette(QPalette());
    // Put in capitals before the letters are counted, so the number in the message is that of the
    // word the link carries; capitals can be longer, as "ß" becomes "SS".
    const QString word = checked.word.toUpper();
    const QString ready = QStringLiteral("Manda il link al tuo amico: aprendolo, dovrà indovinare una parola "
                                         "di %1 lettere.")
                              .arg(word.size());
    problemLabel_->setText(ready);
    layOut(touch_);
    Device::current().announce(ready);
    panel_->showLink(SharedLink::link(pageAddress_, SharedLink::Kind::Word, word),
                     QStringLiteral("Sfida-codice-QR.png"));
    panel_->show();
    // Comes after show(), because a hidden button cannot hold the focus.
    panel_->focusCopyButton();
}

// Closes without a question, unlike the window of the player's own words: nothing typed here is
// stored, and a link can be made again from the same word.
void ChallengeWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit finished();
}
