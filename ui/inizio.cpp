// The start window, with the three ways to get a word.
#include "inizio.h"

#include "fonts.h"
#include "gallowspictures.h"
#include "screendesign.h"
#include "wrappingbutton.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The light grey of a scroll bar, behind the two help texts.
const QColor kHelpBackground(212, 208, 200);

constexpr QSize kDesignSize(366, 341);

// The touch design's body text: 16 pixels at least, up to this much where
// the screen has room (a tablet).
constexpr int kLargestTouchPixels = 28;

WrappingButton *createChoiceButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new WrappingButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(true); // Enter presses the focused button
    button->setAccessibleName(caption);
    return button;
}

// The height of a button of \a width whose caption, wrapped, shows whole.
int buttonHeight(const QPushButton *button, const QFont &font, int width)
{
    // The style's own margins and the button's, a little more than they are.
    const int textWidth = std::max(1, width - 2 * ScreenDesign::kTouchSpacing);
    const QRect text = QFontMetrics(font).boundingRect(QRect(0, 0, textWidth, 1 << 16),
                                                       Qt::AlignCenter | Qt::TextWordWrap, button->text());
    return std::max(ScreenDesign::kTouchTarget, text.height() + 2 * ScreenDesign::kTouchSpacing);
}

// The height of a help box of \a width that shows its whole text in \a font,
// its lines broken as the box breaks them (a little narrower, to be sure).
int helpBoxHeight(const QPlainTextEdit *box, const QFont &font, int width)
{
    const qreal margin = box->document()->documentMargin();
    const int frame = box->frameWidth();
    const qreal lineWidth = width - 2 * frame - 2 * margin - 4;
    QTextOption option;
    option.setWrapMode(box->wordWrapMode());
    qreal height = 2 * margin;
    for (const QString &paragraph : box->toPlainText().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height();
        }
        layout.endLayout();
    }
    return int(std::ceil(height)) + 2 * frame + 2;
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
    resize(kDesignSize);

    command1_ = createChoiceButton(this, QStringLiteral("Command1"),
                                   QStringLiteral("Gioca con le Parole interne al programma"));
    command2_ = createChoiceButton(this, QStringLiteral("Command2"),
                                   QStringLiteral("Gioca con le Parole che vuoi inserire tu"));
    command3_ = createChoiceButton(this, QStringLiteral("Command3"),
                                   QStringLiteral("Gioca con una  una parola proposta da un compagno"));

    label1_ = new QLabel(
        QStringLiteral("In questo caso utilizzi le parole contenute nel database interno."), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    command1_->setAccessibleDescription(label1_->text());

    text1_ = createHelpBox(QStringLiteral("Text1"), wordFileHelpText());
    text2_ = createHelpBox(QStringLiteral("Text2"), companionHelpText());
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

    ScreenDesign::manage(this, kDesignSize, [this](bool touch) { layOut(touch); });
}

void Inizio::layOut(bool touch)
{
    if (touch) {
        layOutForTouch();
        return;
    }
    const QFont button = DesignFonts::msSansSerif(8.25, true);
    for (auto [control, rect] : std::array<std::pair<QWidget *, QRect>, 6>{{
             {command1_, {16, 32, 113, 57}},
             {command2_, {16, 136, 113, 57}},
             {command3_, {16, 240, 113, 65}},
             {label1_, {144, 40, 185, 33}},
             {text1_, {144, 112, 209, 113}},
             {text2_, {144, 256, 153, 41}},
         }})
        control->setGeometry(rect);
    command1_->setFont(button);
    command2_->setFont(button);
    command3_->setFont(button);
    label1_->setFont(DesignFonts::msSansSerif(8.25));
    text1_->setFont(DesignFonts::msSansSerifNarrow(8.25));
    text2_->setFont(DesignFonts::msSansSerifNarrow(8.25));
}

// Each button with its help text below it, the three in one column, in the
// largest type that lets the column fit the window; where even 16 pixels do
// not fit (a phone on its side), each help text beside its button instead.
void Inizio::layOutForTouch()
{
    using ScreenDesign::kTouchSpacing;
    struct Section
    {
        WrappingButton *button;
        QWidget *help;
    };
    const std::array<Section, 3> sections{{{command1_, label1_}, {command2_, text1_}, {command3_, text2_}}};
    const int margin = 2 * kTouchSpacing;
    const int between = 2 * kTouchSpacing; // from one section to the next
    const int width = size().width();
    const int height = size().height();

    const auto helpHeight = [this](QWidget *help, const QFont &font, int helpWidth) {
        if (help == label1_) {
            label1_->setFont(font);
            return label1_->heightForWidth(helpWidth) + 2;
        }
        return helpBoxHeight(static_cast<QPlainTextEdit *>(help), font, helpWidth);
    };
    // The height that the sections take in one column, or in two when
    // buttonWidth is less than the whole width.
    const auto heightNeeded = [&](int pixels, int buttonWidth) {
        const QFont body = ScreenDesign::withPixelSize(DesignFonts::msSansSerif(8.25), pixels);
        const QFont caption = ScreenDesign::withPixelSize(DesignFonts::msSansSerif(8.25, true), pixels);
        const int inner = width - 2 * margin;
        int total = 2 * margin + 2 * between;
        for (const Section &section : sections) {
            const int buttonHigh = buttonHeight(section.button, caption, buttonWidth);
            if (buttonWidth >= inner)
                total += buttonHigh + kTouchSpacing + helpHeight(section.help, body, inner);
            else
                total += std::max(buttonHigh, helpHeight(section.help, body, inner - buttonWidth - margin));
        }
        return total;
    };

    const int inner = width - 2 * margin;
    const int sideButtonWidth = std::max(ScreenDesign::kTouchTarget, (inner - margin) * 2 / 5);
    const int largest = std::clamp(std::min(width, height) / 20, ScreenDesign::kTouchBodyPixels,
                                   kLargestTouchPixels);
    int pixels = ScreenDesign::kTouchBodyPixels;
    int buttonWidth = inner;
    bool found = false;
    for (int columnButton : {inner, sideButtonWidth}) {
        for (int candidate = largest; candidate >= ScreenDesign::kTouchBodyPixels && !found; --candidate) {
            if (heightNeeded(candidate, columnButton) <= height) {
                pixels = candidate;
                buttonWidth = columnButton;
                found = true;
            }
        }
    }
    if (!found) // nothing fits whole: the arrangement that comes nearest
        buttonWidth = heightNeeded(pixels, sideButtonWidth) < heightNeeded(pixels, inner) ? sideButtonWidth : inner;

    const QFont body = ScreenDesign::withPixelSize(DesignFonts::msSansSerif(8.25), pixels);
    const QFont caption = ScreenDesign::withPixelSize(DesignFonts::msSansSerif(8.25, true), pixels);
    // Some of the spare height between the sections, the rest above and below.
    const int free = std::max(0, height - heightNeeded(pixels, buttonWidth));
    const int spare = std::min(free / 4, 3 * margin);
    int top = margin + (free - 2 * spare) / 2;
    for (const Section &section : sections) {
        section.button->setFont(caption);
        section.help->setFont(body);
        const int buttonHigh = buttonHeight(section.button, caption, buttonWidth);
        if (buttonWidth >= inner) {
            const int helpHigh = helpHeight(section.help, body, inner);
            section.button->setGeometry(margin, top, inner, buttonHigh);
            section.help->setGeometry(margin, top + buttonHigh + kTouchSpacing, inner, helpHigh);
            top += buttonHigh + kTouchSpacing + helpHigh;
        } else {
            const int helpWidth = inner - buttonWidth - margin;
            const int helpHigh = helpHeight(section.help, body, helpWidth);
            const int rowHigh = std::max(buttonHigh, helpHigh);
            section.button->setGeometry(margin, top + (rowHigh - buttonHigh) / 2, buttonWidth, buttonHigh);
            section.help->setGeometry(margin + buttonWidth + margin, top + (rowHigh - helpHigh) / 2,
                                      helpWidth, helpHigh);
            top += rowHigh;
        }
        top += between + spare;
    }
}

QPlainTextEdit *Inizio::createHelpBox(const QString &name, const QString &text)
{
    auto *box = new QPlainTextEdit(this);
    box->setObjectName(name);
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
