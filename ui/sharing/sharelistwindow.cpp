// "Condividi le parole": the player's list as a link.
#include "sharelistwindow.h"

#include "device.h"
#include "fonts.h"
#include "gallowspictures.h"
#include "linkpanel.h"
#include "ownwindowcontrols.h"
#include "qrcode.h"
#include "screendesign.h"
#include "sharedlink.h"
#include "wrappingbutton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kMargin = 12;
constexpr int kPanelTop = 64;
// Works out at 600 by 608. The panel ends at 556, the bottom row runs from 564 to 596, and 12
// pixels remain under it, the same as the side margins.
constexpr QSize kDesignSize(LinkPanel::kWidth + 2 * kMargin, kPanelTop + LinkPanel::kHeightWithEmbedCode + 52);
// On the row of "Chiudi", at the left.
constexpr QRect kGuidePlace(kMargin, kDesignSize.height() - 44, 200, 32);

// The width that \a button's caption needs on two lines, broken at the
// space that makes the longer line shortest, and a finger's margins.
int twoLineWidth(const QPushButton *button)
{
    const QFontMetrics metrics = button->fontMetrics();
    const QString caption = button->text();
    // Begins with the caption on one line, which is also the result when it has no space. Counting
    // each letter as 1, "Guida per l'insegnante" starts at 22, a break after "Guida" gives 16, one
    // after "per" gives 12, and 12 is kept.
    int narrowest = metrics.horizontalAdvance(caption);
    for (qsizetype space = caption.indexOf(QLatin1Char(' ')); space >= 0;
         space = caption.indexOf(QLatin1Char(' '), space + 1)) {
        narrowest = std::min(narrowest, std::max(metrics.horizontalAdvance(caption.left(space)),
                                                 metrics.horizontalAdvance(caption.mid(space + 1))));
    }
    return narrowest + 3 * ScreenDesign::kTouchSpacing;
}

} // namespace

// Builds everything in the fixed design, fills the panel once with the link for these words, and
// then leaves the layout to ScreenDesign. The words are not kept: a changed list needs a new
// window.
ShareListWindow::ShareListWindow(const QStringList &words, const QString &pageAddress, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ShareListWindow"));
    setWindowTitle(QStringLiteral("Condividi le parole"));
    setWindowIcon(GallowsPictures::programIcon());
    // Closing destroys the window, so it must be created with new, and a plain pointer to it must
    // not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    resize(kDesignSize);

    const qsizetype count = words.size();
    intro_ = new QLabel(
        (count == 1 ? QStringLiteral("Chi apre questo link gioca la tua parola")
                    : QStringLiteral("Chi apre questo link gioca le tue %1 parole").arg(count))
            + QStringLiteral(" con \"Gioca con le Parole che vuoi inserire tu\", senza scriverle. "
                             "Nel link le parole sono compresse: non si leggono a colpo d'occhio, "
                             "ma chi lo decodifica le vede."),
        this);
    intro_->setObjectName(QStringLiteral("shareIntro"));
    intro_->setGeometry(kMargin, 8, LinkPanel::kWidth, 52);
    intro_->setWordWrap(true);
    intro_->setFont(DesignFonts::msSansSerif(8.25, true));

    // Added to both messages, as the advice is the same whether the link or just its QR code is
    // out of reach.
    const QString overList = QStringLiteral(" Per dare alla classe una lista così lunga usa \"Salva sul "
                                            "dispositivo\" e metti il file Parole.txt sul sito, accanto alla "
                                            "pagina del gioco, oppure mandalo come file.");
    // The embed code is asked for here, and kDesignSize counts on it through kHeightWithEmbedCode;
    // the two must change together.
    panel_ = new LinkPanel(
        true,
        {QStringLiteral("La lista è troppo lunga per un link (più di %1 caratteri).").arg(SharedLink::kMaxLinkLength)
             + overList,
         QStringLiteral("Il link va bene, ma la lista è troppo lunga per un codice QR che si legga da uno "
                        "schermo (il link supera %1 caratteri).")
                 .arg(QrCode::kMaxBytes)
             + overList},
        this);
    panel_->move(kMargin, 64);
    panel_->showLink(SharedLink::link(pageAddress, SharedLink::Kind::List, carried(words)),
                     QStringLiteral("Parole-codice-QR.png"));

    // Before "Chiudi", as it lies left of it: the order of Tab.
    // Its caption wraps where the touch design gives it a narrow place.
    guideButton_ = new WrappingButton(QStringLiteral("Guida per l'insegnante"), this);
    guideButton_->setObjectName(QStringLiteral("openGuide"));
    guideButton_->setGeometry(kGuidePlace);
    guideButton_->setFont(DesignFonts::msSansSerif(8.25, true));
    guideButton_->setAutoDefault(true);
    guideButton_->setAccessibleName(QStringLiteral("Guida per l'insegnante"));
    guideButton_->setAccessibleDescription(
        QStringLiteral("Apre in una nuova scheda la guida: come mettere il gioco sul sito e dare le parole alla classe"));
    // Hidden explicitly when there is no guide; layOut() reads that state back with isHidden() to
    // decide whether the button gets a place.
    guideButton_->setVisible(Device::current().hasGuide());
    connect(guideButton_, &QPushButton::clicked, this, [] { Device::current().openGuide(); });

    closeButton_ = new QPushButton(QStringLiteral("Chiudi"), this);
    closeButton_->setObjectName(QStringLiteral("closeShare"));
    closeButton_->setGeometry(width() - kMargin - 128, height() - 44, 128, 32);
    closeButton_->setFont(DesignFonts::msSansSerif(8.25, true));
    closeButton_->setAutoDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);

    panel_->focusCopyButton();
    // Comes last because the callback works on the controls made above.
    ScreenDesign::manage(this, kDesignSize, [this](bool touch) { layOut(touch); });
}

// In the design it restores the constructor's rectangles. For touch it places the words and
// buttons first and gives the panel the height that is left, then has the panel arrange itself in
// it.
void ShareListWindow::layOut(bool touch)
{
    const QFont face = DesignFonts::msSansSerif(8.25, true);
    if (!touch) {
        intro_->setFont(face);
        guideButton_->setFont(face);
        closeButton_->setFont(face);
        intro_->setGeometry(kMargin, 8, LinkPanel::kWidth, 52);
        panel_->layOut(false);
        panel_->move(kMargin, kPanelTop);
        guideButton_->setGeometry(kGuidePlace);
        closeButton_->setGeometry(kDesignSize.width() - kMargin - 128, kDesignSize.height() - 44, 128, 32);
        return;
    }

    using namespace OwnWindowControls;
    const int spacing = ScreenDesign::kTouchSpacing;
    const int height = touchHeight(size());
    const QFont touchFace = ScreenDesign::withPixelSize(face, touchPixels(size()));
    // The fonts are set before anything is measured: twoLineWidth() reads the button's own font
    // metrics and would otherwise return a width for the old size.
    intro_->setFont(touchFace);
    guideButton_->setFont(touchFace);
    closeButton_->setFont(touchFace);
    const int inner = width() - 2 * spacing;
    const bool guide = !guideButton_->isHidden();
    const int closeWidth = touchWidth(closeButton_, height);
    // On its side, "Chiudi" beside the words over the link, and the guide's
    // button at its left, its caption on two lines; upright, both at the
    // bottom, the guide's button as wide as "Chiudi" leaves.
    const bool onItsSide = width() > this->height();
    // Stays 0 when the window is upright or there is no guide, and the row then holds "Chiudi"
    // alone, without an extra gap.
    const int guideWidth = guide && onItsSide ? twoLineWidth(guideButton_) : 0;
    const int rowWidth = closeWidth + (guideWidth > 0 ? guideWidth + spacing : 0);
    // With a window 800 wide, gaps of 10, and buttons of 100 and 150, the row takes 260 and the
    // words get 780 - 260 - 10 = 510. They end at 520, the guide's button starts at 530 and
    // "Chiudi" at 690.
    const int introWidth = onItsSide ? inner - rowWidth - spacing : inner;
    // On its side the words share their row with the buttons, so the row is at least a button
    // high; otherwise a short text would let the panel slide under them.
    const int introHeight = std::max(textHeight(intro_, introWidth), onItsSide ? height : 0);
    intro_->setGeometry(spacing, spacing, introWidth, introHeight);
    // The lowest line the panel may reach. Upright, the button row is taken off it below; on its
    // side the buttons are at the top and the panel gets the full height.
    int bottom = this->height() - spacing;
    if (onItsSide) {
        closeButton_->setGeometry(width() - spacing - closeWidth, spacing, closeWidth, height);
        guideButton_->setGeometry(width() - spacing - rowWidth, spacing, guideWidth, height);
    } else if (guide) {
        closeButton_->setGeometry(width() - spacing - closeWidth, bottom - height, closeWidth, height);
        guideButton_->setGeometry(spacing, bottom - height, inner - closeWidth - spacing, height);
        bottom -= height + spacing;
    } else {
        closeButton_->setGeometry(spacing, bottom - height, inner, height);
        bottom -= height + spacing;
    }
    const int panelTop = spacing + introHeight + spacing;
    // The size must be set before layOut(true), which divides up the panel's own width and height.
    // On a very low window the height stops at 0 instead of turning negative.
    panel_->setGeometry(spacing, panelTop, inner, std::max(0, bottom - panelTop));
    panel_->layOut(true);
}

// The line break only separates: none follows the last word, and an empty list gives an empty
// text.
QString ShareListWindow::carried(const QStringList &words)
{
    return words.join(QLatin1Char('\n'));
}
