// A link as the link windows show it: the field, the QR code, the buttons.
#include "linkpanel.h"

#include "device.h"
#include "fonts.h"
#include "ownwindowcontrols.h"
#include "qrcode.h"
#include "screendesign.h"
#include "sharedlink.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using OwnWindowControls::button;
using OwnWindowControls::textHeight;

namespace {

// Pixels a module of the saved picture: about 6 cm wide at 300 dpi for the
// largest code, sharp on a slide or a printed page.
constexpr int kSavedModulePixels = 8;
// Side of the square that the code is centred in, in the design's pixels. The code is enlarged by
// a whole factor, so it may leave a rim: the largest, 105 modules with its quiet zone, gets 330 /
// 105 = 3 and comes out 315 pixels wide.
constexpr int kQrSide = 330;
// The smallest QR code of the touch design: the largest code, one pixel of
// the page a module, quiet zone included.
constexpr int kSmallestTouchQrSide = 4 * QrCode::kMaxVersion + 17 + 2 * QrCode::kQuietZone;

QLabel *label(const QString &text, const QString &name, const QRect &place, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setFont(DesignFonts::msSansSerif(8.25, true));
    return label;
}

// Read-only, yet its text can be selected, which copy() relies on when the clipboard refuses.
QLineEdit *field(const QString &accessibleName, const QString &name, const QRect &place, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(place);
    field->setReadOnly(true);
    // A screen reader reads it as a text; the buttons beside it act on it.
    field->setFocusPolicy(Qt::ClickFocus);
    field->setFont(DesignFonts::msSansSerif(8.25, false));
    field->setAccessibleName(accessibleName);
    return field;
}

// The ampersands go first: were the quotes replaced before them, the ampersand of each new entity
// would be escaped a second time and the page would show the entity instead of a quote.
QString attributeValue(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

} // namespace

// Puts the controls at the design's fixed rectangles with both fields empty; showLink() fills them
// and layOut(true) moves them for touch. Without the embed code its label, field and button stay
// null, so code that uses them must test for that first, as showLink(), layOut() and touchColumn()
// do.
LinkPanel::LinkPanel(bool withEmbedCode, OverLimitTexts overLimit, QWidget *parent)
    : QWidget(parent)
    , overLimit_(std::move(overLimit))
{
    setObjectName(QStringLiteral("linkPanel"));
    resize(kWidth, withEmbedCode ? kHeightWithEmbedCode : kHeight);

    linkLabel_ = label(QStringLiteral("Il link:"), QStringLiteral("linkLabel"), {0, 0, kWidth, 18}, this);
    linkField_ = field(QStringLiteral("Il link"), QStringLiteral("linkField"), {0, 20, 436, 30}, this);
    linkLabel_->setBuddy(linkField_);
    copyLink_ = button(QStringLiteral("Copia il link"), QStringLiteral("copyLink"), {448, 19, 128, 32}, this);
    copyLink_->setAccessibleDescription(QStringLiteral("Copia il link negli appunti, da incollare dove vuoi"));

    // Empty, it is hidden: a screen reader's browse mode would stop on it.
    status_ = label(QString(), QStringLiteral("linkStatus"), {0, 54, kWidth, 36}, this);
    status_->hide();

    qrPicture_ = new QLabel(this);
    qrPicture_->setObjectName(QStringLiteral("qrCode"));
    qrPicture_->setGeometry(0, 92, kQrSide, kQrSide);
    qrPicture_->setAlignment(Qt::AlignCenter);
    qrPicture_->setAccessibleName(QStringLiteral("Codice QR del link"));
    qrText_ = label(QStringLiteral("Inquadra il codice con la fotocamera di un telefono o di un tablet: "
                                   "apre il link. Mostralo sullo schermo o alla lavagna, oppure salvalo "
                                   "per metterlo in una scheda."),
                    QStringLiteral("qrText"), {342, 92, 234, 120}, this);
    qrText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    saveQr_ = button(QStringLiteral("Salva il codice QR"), QStringLiteral("saveQrCode"), {342, 220, 234, 32}, this);
    saveQr_->setAccessibleDescription(QStringLiteral("Salva il codice QR sul dispositivo, come immagine PNG"));

    connect(copyLink_, &QPushButton::clicked, this, [this] {
        copy(linkField_, QStringLiteral("Link copiato: incollalo dove vuoi, in una chat, in una email o "
                                        "nella pagina della classe."));
    });
    connect(saveQr_, &QPushButton::clicked, this, &LinkPanel::saveQrCode);

    QWidget::setTabOrder(copyLink_, saveQr_);
    if (withEmbedCode) {
        embedLabel_ = label(QStringLiteral("Il codice per mettere il gioco in un'altra pagina "
                                           "(Moodle, WordPress, Google Sites):"),
                            QStringLiteral("embedLabel"), {0, 432, kWidth, 18}, this);
        embedField_ = field(QStringLiteral("Il codice per un'altra pagina"), QStringLiteral("embedField"),
                            {0, 452, 436, 30}, this);
        embedLabel_->setBuddy(embedField_);
        copyEmbed_ = button(QStringLiteral("Copia il codice"), QStringLiteral("copyEmbedCode"),
                            {448, 451, 128, 32}, this);
        copyEmbed_->setAccessibleDescription(QStringLiteral("Copia il codice negli appunti"));
        connect(copyEmbed_, &QPushButton::clicked, this, [this] {
            copy(embedField_, QStringLiteral("Codice copiato: incollalo nella pagina, nel suo editor HTML "
                                             "o in un blocco \"incorpora\"."));
        });
        // Carries the Tab chain on from saveQr_, so the three calls of the panel are reached from
        // top to bottom.
        QWidget::setTabOrder(saveQr_, copyEmbed_);
    }
}

// The link lands inside a double-quoted attribute, hence the escaping. The percent sign of
// max-width:100% survives arg() because no digit follows it.
QString LinkPanel::embedCode(const QString &link)
{
    return QStringLiteral("<iframe src=\"%1\" title=\"Il Gioco dell'Ombrastro\" width=\"700\" height=\"660\" "
                          "style=\"border:0;max-width:100%\" allow=\"clipboard-write\"></iframe>")
        .arg(attributeValue(link));
}

// Has three outcomes. An empty or too long link empties the fields, disables the buttons and shows
// noLink; a link that fits but gets no QR code can still be copied, with noQr under it; otherwise
// the code is drawn and the status line is hidden. It may be called again: each call sets every
// control anew.
void LinkPanel::showLink(const QString &link, const QString &qrFileName)
{
    qrFileName_ = qrFileName;
    const bool linkFits = !link.isEmpty() && link.size() <= SharedLink::kMaxLinkLength;
    // Kept at one pixel a module; the screen's picture and the saved one are both enlarged from
    // this image, so neither inherits the other's scaling.
    qrCode_ = linkFits ? QrCode::of(link.toUtf8()) : QImage();
    // Both fields show their start: the page's address, the <iframe.
    linkField_->setText(linkFits ? link : QString());
    linkField_->setCursorPosition(0);
    copyLink_->setEnabled(linkFits);
    if (embedField_) {
        embedField_->setText(linkFits ? embedCode(link) : QString());
        embedField_->setCursorPosition(0);
        copyEmbed_->setEnabled(linkFits);
    }
    saveQr_->setEnabled(!qrCode_.isNull());
    // Also true when the link itself did not fit, since qrCode_ was then set to a null image
    // above; linkFits tells the two cases apart.
    if (qrCode_.isNull()) {
        qrPicture_->clear();
        qrPicture_->setAccessibleDescription(QString());
        status_->setText(linkFits ? overLimit_.noQr : overLimit_.noLink);
        status_->show();
        // In the touch design the status line takes room only while it is shown, so its coming or
        // going moves what lies below it. The fixed design keeps a place free for it.
        if (touch_)
            layOut(true);
        return;
    }
    showQrPicture();
    qrPicture_->setAccessibleDescription(QStringLiteral("Apre lo stesso link del campo qui sopra"));
    status_->clear();
    status_->hide();
    if (touch_)
        layOut(true);
}

// Enlarges qrCode_ to suit the label's present size, so it must run after the label's geometry is
// set. Factors are whole and the transformation is the fast one, which copies pixels without
// blending: modules stay equally wide with hard edges.
void LinkPanel::showQrPicture()
{
    if (qrCode_.isNull())
        return;
    if (!touch_) {
        const int scale = std::max(1, kQrSide / qrCode_.width());
        qrPicture_->setPixmap(QPixmap::fromImage(
            qrCode_.scaled(qrCode_.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        return;
    }
    // Whole modules of the screen's own pixels, as many as the side holds:
    // sharp for a camera on a screen of any density.
    const int side = qrPicture_->width();
    const qreal screenPixels = devicePixelRatioF();
    // For a side of 240 at 2.5 screen pixels each, 600 / 105 rounds down to 5, a picture of 525
    // screen pixels that shows 210 wide.
    const int scale = std::max(1, int(std::floor(side * screenPixels / qrCode_.width())));
    QPixmap picture = QPixmap::fromImage(
        qrCode_.scaled(qrCode_.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The second ratio matters when the factor was raised to 1: a side of 105 at a density of 0.5
    // has room for 52 screen pixels, and a picture of 105 at that density would show 210 wide. The
    // ratio 105 / 105 = 1 keeps it within the side.
    picture.setDevicePixelRatio(std::max(screenPixels, qreal(qrCode_.width() * scale) / side));
    qrPicture_->setPixmap(picture);
}

// For touch, the window must have given the panel its size before this call: the room is read from
// width() and height(), while the sizes of text and buttons follow from the whole window. In the
// design the panel sets its own size instead.
void LinkPanel::layOut(bool touch)
{
    touch_ = touch;
    const QFont face = DesignFonts::msSansSerif(8.25, true);
    const QFont fieldFace = DesignFonts::msSansSerif(8.25, false);
    const int pixels = OwnWindowControls::touchPixels(window()->size());
    for (QLabel *text : {linkLabel_, status_, qrText_, embedLabel_}) {
        if (text)
            text->setFont(touch ? ScreenDesign::withPixelSize(face, pixels) : face);
    }
    for (QPushButton *control : {copyLink_, saveQr_, copyEmbed_}) {
        if (control)
            control->setFont(touch ? ScreenDesign::withPixelSize(face, pixels) : face);
    }
    for (QLineEdit *text : {linkField_, embedField_}) {
        if (text)
            text->setFont(touch ? ScreenDesign::withPixelSize(fieldFace, pixels) : fieldFace);
    }
    if (!touch) {
        // The same rectangles as in the constructor: change both together, or the panel will look
        // different once it has been through the touch design and back.
        resize(kWidth, embedField_ ? kHeightWithEmbedCode : kHeight);
        linkLabel_->setGeometry(0, 0, kWidth, 18);
        linkField_->setGeometry(0, 20, 436, 30);
        copyLink_->setGeometry(448, 19, 128, 32);
        status_->setGeometry(0, 54, kWidth, 36);
        qrPicture_->setGeometry(0, 92, kQrSide, kQrSide);
        qrText_->setGeometry(342, 92, 234, 120);
        saveQr_->setGeometry(342, 220, 234, 32);
        if (embedField_) {
            embedLabel_->setGeometry(0, 432, kWidth, 18);
            embedField_->setGeometry(0, 452, 436, 30);
            copyEmbed_->setGeometry(448, 451, 128, 32);
        }
        showQrPicture();
        return;
    }

    // One column, the QR code under the link as wide as the rest leaves...
    const int spacing = ScreenDesign::kTouchSpacing;
    const int buttonHeight = OwnWindowControls::touchHeight(window()->size());
    // A trial run without the QR code gives the height of all the rest; what remains, less the gap
    // above the code, is its side. With a panel 360 wide and 700 high, a rest of 420 and a gap of
    // 10, that is min(360, 270) = 270.
    const int oneColumnSide = std::min(width(), height() - touchColumn(0, width(), 0, true, false) - spacing);
    // ... or the QR code in a column of its own at the right, "Salva il
    // codice QR" under it where it fits.
    int twoColumnSide = 0;
    bool saveUnderQr = false;
    // Starts from the largest side that leaves the text at least half the width, and shrinks it by
    // 4 until the text column fits the height; the first side that fits wins. Each step also
    // widens the text column by 4, so its labels may need fewer lines.
    for (int side = std::min(height(), (width() - spacing) / 2); side >= kSmallestTouchQrSide; side -= 4) {
        const int textWidth = width() - side - spacing;
        // The save button goes under the code only if both its height and its caption fit there. A
        // smaller side may make room for it and so take a row off the text column.
        const bool under = side + spacing + buttonHeight <= height()
                           && side >= OwnWindowControls::touchWidth(saveQr_, buttonHeight);
        if (touchColumn(0, textWidth, 0, !under, false) <= height()) {
            twoColumnSide = side;
            saveUnderQr = under;
            break;
        }
    }
    if (oneColumnSide >= twoColumnSide) {
        touchColumn(0, width(), std::max(oneColumnSide, kSmallestTouchQrSide), true, true);
    } else {
        const int qrLeft = width() - twoColumnSide;
        // Repeats the measuring call of the side that won, now with apply set: qrLeft - spacing is
        // the textWidth tried in the loop, so the controls land where they were measured. The
        // code's side is 0 here because the picture is placed separately, below.
        touchColumn(0, qrLeft - spacing, 0, !saveUnderQr, true);
        qrPicture_->setGeometry(qrLeft, 0, twoColumnSide, twoColumnSide);
        if (saveUnderQr)
            saveQr_->setGeometry(qrLeft, twoColumnSide + spacing, twoColumnSide, buttonHeight);
    }
    // Last, since it reads the label's new width.
    showQrPicture();
}

// Measuring and placing share this one path, so a height found with apply false holds when the
// same arguments are passed with apply true. In y it keeps the bottom of what has been laid out so
// far; each part adds its own gap above itself.
int LinkPanel::touchColumn(int x, int width, int qrSide, bool saveInColumn, bool apply)
{
    const int spacing = ScreenDesign::kTouchSpacing;
    const int height = OwnWindowControls::touchHeight(window()->size());
    int y = 0;
    const auto place = [&](QWidget *widget, int left, int top, int w, int h) {
        if (apply)
            widget->setGeometry(left, top, w, h);
    };
    // A label over its field, and the button that copies it beside the
    // field or, where the row is too narrow, under it.
    const auto fieldRow = [&](QLabel *label, QLineEdit *field, QPushButton *copy) {
        const int labelHeight = textHeight(label, width);
        place(label, x, y, width, labelHeight);
        y += labelHeight + spacing / 2;
        const int copyWidth = OwnWindowControls::touchWidth(copy, height);
        // The field must keep at least three times its height beside the button. With a height of
        // 44, a gap of 10 and a button of 120, the row is shared from a width of 262 up; below
        // that the button goes underneath and the column grows by 54.
        if (width - copyWidth - spacing >= 3 * height) {
            place(field, x, y, width - copyWidth - spacing, height);
            place(copy, x + width - copyWidth, y, copyWidth, height);
        } else {
            place(field, x, y, width, height);
            y += height + spacing;
            place(copy, x, y, width, height);
        }
        y += height;
    };
    const auto text = [&](QLabel *label) {
        const int textHigh = textHeight(label, width);
        place(label, x, y + spacing, width, textHigh);
        y += spacing + textHigh;
    };

    fieldRow(linkLabel_, linkField_, copyLink_);
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // the window has not been shown yet, and the text would get no place.
    if (!status_->isHidden())
        text(status_);
    if (qrSide > 0) {
        place(qrPicture_, x + (width - qrSide) / 2, y + spacing, qrSide, qrSide);
        y += spacing + qrSide;
    }
    text(qrText_);
    if (saveInColumn) {
        place(saveQr_, x, y + spacing, width, height);
        y += spacing + height;
    }
    if (embedField_) {
        y += spacing;
        fieldRow(embedLabel_, embedField_, copyEmbed_);
    }
    return y;
}

void LinkPanel::focusCopyButton()
{
    copyLink_->setFocus();
}

// The outcome is reported from the callback, so nothing may be said to the player before it runs.
// On failure the text is left selected in the field, ready for a copy by hand.
void LinkPanel::copy(QLineEdit *field, const QString &copiedText)
{
    const QString text = field->text();
    Device::current().copyText(this, text, [this, field, copiedText](bool copied) {
        if (copied) {
            say(copiedText);
            return;
        }
        // A page on plain HTTP may not write to the clipboard: the player
        // copies it themselves.
        field->setFocus();
        field->selectAll();
        say(QStringLiteral("Il browser non lascia copiare da questa pagina: il testo è selezionato nel "
                           "campo, copialo tu con Ctrl+C (o tenendoci il dito sopra)."));
    });
}

void LinkPanel::say(const QString &text)
{
    status_->setText(text);
    status_->show();
    // The new text may need another number of lines, or the status line may only now have
    // appeared, so the column is laid out again.
    if (touch_)
        layOut(true);
    Device::current().announce(text);
}

void LinkPanel::saveQrCode()
{
    // The button is disabled without a code; this guards a direct call.
    if (qrCode_.isNull())
        return;
    // The quiet zone is part of the image, so the saved picture has its white border too: the
    // largest code gives 105 * 8 = 840 pixels a side.
    const QImage large = qrCode_.scaled(qrCode_.size() * kSavedModulePixels, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation);
    // The PNG is built in memory and handed to the device as bytes, with the name given to
    // showLink().
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG");
    Device::current().saveFile(png, qrFileName_);
}
