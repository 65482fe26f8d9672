// A link as the link windows show it: the field, the QR code, the buttons.
#include "linkpanel.h"

#include "device.h"
#include "fonts.h"
#include "ownwindowcontrols.h"
#include "qrcode.h"
#include "sharedlink.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using OwnWindowControls::button;

namespace {

// Pixels a module of the saved picture: about 6 cm wide at 300 dpi for the
// largest code, sharp on a slide or a printed page.
constexpr int kSavedModulePixels = 8;
constexpr int kQrSide = 330;

QLabel *label(const QString &text, const QString &name, const QRect &place, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setFont(DesignFonts::msSansSerif(8.25, true));
    return label;
}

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

QString attributeValue(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

} // namespace

LinkPanel::LinkPanel(bool withEmbedCode, OverLimitTexts overLimit, QWidget *parent)
    : QWidget(parent)
    , overLimit_(std::move(overLimit))
{
    setObjectName(QStringLiteral("linkPanel"));
    resize(kWidth, withEmbedCode ? kHeightWithEmbedCode : kHeight);

    QLabel *linkLabel = label(QStringLiteral("Il link:"), QStringLiteral("linkLabel"), {0, 0, kWidth, 18}, this);
    linkField_ = field(QStringLiteral("Il link"), QStringLiteral("linkField"), {0, 20, 436, 30}, this);
    linkLabel->setBuddy(linkField_);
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
        QLabel *embedLabel = label(QStringLiteral("Il codice per mettere il gioco in un'altra pagina "
                                                  "(Moodle, WordPress, Google Sites):"),
                                   QStringLiteral("embedLabel"), {0, 432, kWidth, 18}, this);
        embedField_ = field(QStringLiteral("Il codice per un'altra pagina"), QStringLiteral("embedField"),
                            {0, 452, 436, 30}, this);
        embedLabel->setBuddy(embedField_);
        copyEmbed_ = button(QStringLiteral("Copia il codice"), QStringLiteral("copyEmbedCode"),
                            {448, 451, 128, 32}, this);
        copyEmbed_->setAccessibleDescription(QStringLiteral("Copia il codice negli appunti"));
        connect(copyEmbed_, &QPushButton::clicked, this, [this] {
            copy(embedField_, QStringLiteral("Codice copiato: incollalo nella pagina, nel suo editor HTML "
                                             "o in un blocco \"incorpora\"."));
        });
        QWidget::setTabOrder(saveQr_, copyEmbed_);
    }
}

QString LinkPanel::embedCode(const QString &link)
{
    return QStringLiteral("<iframe src=\"%1\" title=\"Il Gioco dell'Ombrastro\" width=\"700\" height=\"600\" "
                          "style=\"border:0;max-width:100%\" allow=\"clipboard-write\"></iframe>")
        .arg(attributeValue(link));
}

void LinkPanel::showLink(const QString &link, const QString &qrFileName)
{
    qrFileName_ = qrFileName;
    const bool linkFits = !link.isEmpty() && link.size() <= SharedLink::kMaxLinkLength;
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
    if (qrCode_.isNull()) {
        qrPicture_->clear();
        qrPicture_->setAccessibleDescription(QString());
        status_->setText(linkFits ? overLimit_.noQr : overLimit_.noLink);
        status_->show();
        return;
    }
    const int scale = std::max(1, kQrSide / qrCode_.width());
    qrPicture_->setPixmap(QPixmap::fromImage(
        qrCode_.scaled(qrCode_.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    qrPicture_->setAccessibleDescription(QStringLiteral("Apre lo stesso link del campo qui sopra"));
    status_->clear();
    status_->hide();
}

void LinkPanel::focusCopyButton()
{
    copyLink_->setFocus();
}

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
    Device::current().announce(text);
}

void LinkPanel::saveQrCode()
{
    if (qrCode_.isNull())
        return;
    const QImage large = qrCode_.scaled(qrCode_.size() * kSavedModulePixels, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG");
    Device::current().saveFile(png, qrFileName_);
}
