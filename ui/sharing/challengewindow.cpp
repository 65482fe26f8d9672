// "Sfida un amico": a friend's word made into a link.
#include "challengewindow.h"

#include "companionword.h"
#include "device.h"
#include "fonts.h"
#include "gallowspictures.h"
#include "linkpanel.h"
#include "sharedlink.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMargin = 12;
constexpr int kPanelTop = 124;

} // namespace

ChallengeWindow::ChallengeWindow(const QString &pageAddress, QWidget *parent)
    : QWidget(parent)
    , pageAddress_(pageAddress)
{
    setObjectName(QStringLiteral("ChallengeWindow"));
    setWindowTitle(QStringLiteral("Sfida un amico"));
    setWindowIcon(GallowsPictures::programIcon());
    resize(LinkPanel::kWidth + 2 * kMargin, kPanelTop + LinkPanel::kHeight + 52);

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
    closeButton_->setGeometry(width() - kMargin - 128, height() - 44, 128, 32);
    closeButton_->setFont(DesignFonts::msSansSerif(8.25, true));
    closeButton_->setAutoDefault(true);

    connect(makeLinkButton_, &QPushButton::clicked, this, &ChallengeWindow::makeLink);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    QWidget::setTabOrder(wordEntry_, makeLinkButton_);
    QWidget::setTabOrder(makeLinkButton_, panel_);
    QWidget::setTabOrder(panel_, closeButton_);
    wordEntry_->setFocus();
}

void ChallengeWindow::makeLink()
{
    const CompanionWord::Checked checked = CompanionWord::check(wordEntry_->text());
    QPalette palette = problemLabel_->palette();
    if (checked.problem != Game::WordProblem::None) {
        palette.setColor(QPalette::WindowText, QColor(204, 0, 0));
        problemLabel_->setPalette(palette);
        problemLabel_->setText(CompanionWord::problemText(checked.problem));
        panel_->hide();
        wordEntry_->setFocus();
        return;
    }
    problemLabel_->setPalette(QPalette());
    const QString word = checked.word.toUpper();
    const QString ready = QStringLiteral("Manda il link al tuo amico: aprendolo, dovrà indovinare una parola "
                                         "di %1 lettere.")
                              .arg(word.size());
    problemLabel_->setText(ready);
    Device::current().announce(ready);
    panel_->showLink(SharedLink::link(pageAddress_, SharedLink::Kind::Word, word),
                     QStringLiteral("Sfida-codice-QR.png"));
    panel_->show();
    panel_->focusCopyButton();
}

void ChallengeWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit finished();
}
