// The start window, with the three ways to get a word.
#include "inizio.h"

#include "fonts.h"
#include "gallowspictures.h"
#include "wrappingbutton.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// The light grey of a scroll bar, behind the two help texts.
const QColor kHelpBackground(212, 208, 200);

WrappingButton *createChoiceButton(QWidget *parent, const QString &name, const QString &caption,
                                   const QRect &rect)
{
    auto *button = new WrappingButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setFont(DesignFonts::msSansSerif(8.25, true));
    button->setAutoDefault(true); // Enter presses the focused button
    button->setAccessibleName(caption);
    return button;
}

} // namespace

QString Inizio::wordFileHelpText()
{
    return QStringLiteral(
        "Devi solo tenere aggiornato il file \r\n"
        "di testo \"parole.txt\" allegato con alcune \r\n"
        "parole di esempio. (usa Blocco Note) .Puoi \r\n"
        "scrivere,una per riga, in stampatello tutte le \r\n"
        "parole che vuoi.Il file deve trovarsi \r\n"
        "nella stessa cartella in cui si trova il \r\n"
        "programma.Fai in modo che non ci siano \r\n"
        "righe vuote alla fine.\r\n");
}

QString Inizio::companionHelpText()
{
    return QStringLiteral("Il compagno inserirà una parola che tu dovrai indovinare.\r\n");
}

Inizio::Inizio(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Inizio"));
    setWindowTitle(QStringLiteral("Gioco dell'Ombrastro (Impostazioni)"));
    setWindowIcon(GallowsPictures::programIcon());
    resize(366, 341);

    command1_ = createChoiceButton(this, QStringLiteral("Command1"),
                                   QStringLiteral("Gioca con le Parole interne al programma"),
                                   {16, 32, 113, 57});
    command2_ = createChoiceButton(this, QStringLiteral("Command2"),
                                   QStringLiteral("Gioca con le Parole che vuoi inserire tu"),
                                   {16, 136, 113, 57});
    command3_ = createChoiceButton(this, QStringLiteral("Command3"),
                                   QStringLiteral("Gioca con una  una parola proposta da un compagno"),
                                   {16, 240, 113, 65});

    label1_ = new QLabel(
        QStringLiteral("In questo caso utilizzi le parole contenute nel database interno."), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(144, 40, 185, 33);
    label1_->setFont(DesignFonts::msSansSerif(8.25));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    command1_->setAccessibleDescription(label1_->text());

    text1_ = createHelpBox(QStringLiteral("Text1"), {144, 112, 209, 113}, wordFileHelpText());
    text2_ = createHelpBox(QStringLiteral("Text2"), {144, 256, 153, 41}, companionHelpText());
    text1_->setAccessibleName(QStringLiteral("Istruzioni per il file delle parole"));
    text2_->setAccessibleName(QStringLiteral("Istruzioni per la parola del compagno"));
    command2_->setAccessibleDescription(text1_->toPlainText());
    command3_->setAccessibleDescription(text2_->toPlainText());

    connect(command1_, &QPushButton::clicked, this, &Inizio::builtinWordsChosen);
    connect(command2_, &QPushButton::clicked, this, &Inizio::wordFileChosen);
    connect(command3_, &QPushButton::clicked, this, &Inizio::companionWordChosen);

    QWidget::setTabOrder(command1_, command2_);
    QWidget::setTabOrder(command2_, command3_);
    command1_->setFocus();
}

QPlainTextEdit *Inizio::createHelpBox(const QString &name, const QRect &rect, const QString &text)
{
    auto *box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(DesignFonts::msSansSerifNarrow(8.25));
    box->document()->setDocumentMargin(2);
    box->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Editable with the mouse, but Tab goes from button to button.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setTabChangesFocus(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kHelpBackground);
    box->setPalette(palette);
    return box;
}
