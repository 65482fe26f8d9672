// "Condividi le parole": the player's list as a link.
#include "sharelistwindow.h"

#include "fonts.h"
#include "gallowspictures.h"
#include "linkpanel.h"
#include "qrcode.h"
#include "sharedlink.h"

#include <QLabel>
#include <QPushButton>

ShareListWindow::ShareListWindow(const QStringList &words, const QString &pageAddress, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ShareListWindow"));
    setWindowTitle(QStringLiteral("Condividi le parole"));
    setWindowIcon(GallowsPictures::programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    constexpr int kMargin = 12;
    resize(LinkPanel::kWidth + 2 * kMargin, 64 + LinkPanel::kHeightWithEmbedCode + 52);

    const qsizetype count = words.size();
    auto *intro = new QLabel(
        (count == 1 ? QStringLiteral("Chi apre questo link gioca la tua parola")
                    : QStringLiteral("Chi apre questo link gioca le tue %1 parole").arg(count))
            + QStringLiteral(" con \"Gioca con le Parole che vuoi inserire tu\", senza scriverle. "
                             "Nel link le parole sono compresse: non si leggono a colpo d'occhio, "
                             "ma chi lo decodifica le vede."),
        this);
    intro->setObjectName(QStringLiteral("shareIntro"));
    intro->setGeometry(kMargin, 8, LinkPanel::kWidth, 52);
    intro->setWordWrap(true);
    intro->setFont(DesignFonts::msSansSerif(8.25, true));

    const QString overList = QStringLiteral(" Per dare alla classe una lista così lunga usa \"Salva sul "
                                            "dispositivo\" e metti il file Parole.txt sul sito, accanto alla "
                                            "pagina del gioco, oppure mandalo come file.");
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

    closeButton_ = new QPushButton(QStringLiteral("Chiudi"), this);
    closeButton_->setObjectName(QStringLiteral("closeShare"));
    closeButton_->setGeometry(width() - kMargin - 128, height() - 44, 128, 32);
    closeButton_->setFont(DesignFonts::msSansSerif(8.25, true));
    closeButton_->setAutoDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);

    panel_->focusCopyButton();
}

QString ShareListWindow::carried(const QStringList &words)
{
    return words.join(QLatin1Char('\n'));
}
