// The game window's controls, made from the design of the window and put in
// its tab order; the behaviour around them is in gamewindow.cpp.
#include "gamewindow.h"

#include "fonts.h"
#include "gallowspictures.h"
#include "gallowsstages.h"
#include "screendesign.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <cmath>

namespace {

// The fonts of the design, which the touch design takes at its own sizes.
QFont text1Font() { return DesignFonts::msSansSerif(12, true); }
QFont text2Font() { return DesignFonts::tahoma(14.25, true); }
QFont text3Font() { return DesignFonts::arial(9.75, true); }
QFont keyFont() { return DesignFonts::arial(8.25, true); }
QFont buttonFont() { return DesignFonts::tahoma(12, true); }
QFont label1Font() { return DesignFonts::tahoma(8.25, true); }

/// The message strip: a text box that, in the touch design, wraps a message
/// too long for one line onto several instead of cutting it.
class MessageStrip final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    void setWrapping(bool wrapping)
    {
        wrapping_ = wrapping;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect textRect = rect().marginsRemoved(QMargins(GameWindowDesign::kBoxTextInset,
                                                              GameWindowDesign::kBoxTextInset,
                                                              GameWindowDesign::kBoxTextInset,
                                                              GameWindowDesign::kBoxTextInset));
        if (!wrapping_ || fontMetrics().horizontalAdvance(text()) <= textRect.width()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

        QTextLayout layout(text(), font());
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        const qreal top = textRect.top() + std::max(0.0, (textRect.height() - height) / 2);
        layout.draw(&painter, QPointF(textRect.left(), std::floor(top)));
    }

private:
    bool wrapping_ = false;
};

QLineEdit *createDisplayBox(QLineEdit *box, const QString &name, const QRect &rect,
                            const QFont &font, const QColor &textColor)
{
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setFont(font);
    box->setAlignment(Qt::AlignCenter);
    box->setFocusPolicy(Qt::NoFocus);
    box->setEnabled(false);
    // A disabled box is for display only; keep its text in the window's own
    // colours instead of the greyed-out ones, so that it stays readable.
    QPalette palette = box->palette();
    for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Highlight})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    palette.setColor(QPalette::Disabled, QPalette::Text, textColor);
    palette.setColor(QPalette::Active, QPalette::Text, textColor);
    palette.setColor(QPalette::Inactive, QPalette::Text, textColor);
    box->setPalette(palette);
    return box;
}

QPushButton *createButton(QWidget *parent, const QString &name, const QString &caption,
                          const QRect &rect, const QFont &font)
{
    // Named before its caption: a screen reader's view of the window may
    // take the name as the button's as soon as the caption is set.
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setGeometry(rect);
    button->setFont(font);
    // Enter presses the focused button, as the space bar does; no button is
    // the window's default.
    button->setAutoDefault(true);
    return button;
}

QString letterOf(int index)
{
    return QString(QChar(u'A' + index));
}

} // namespace

void GameWindow::createControls(const GameWindowDesign &design)
{
    setObjectName(design.objectName);
    setWindowTitle(design.caption);
    setWindowIcon(GallowsPictures::programIcon());
    resize(design.clientSize);

    // The pictures first, so that they lie beneath everything else.
    for (int stage = 1; stage <= GallowsStages::kStageCount; ++stage) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(stage));
        image->setGeometry(design.images);
        // Only the first picture is needed at once; the others are decoded
        // when first shown, which keeps opening the window quick.
        if (stage == 1)
            image->setPixmap(GallowsPictures::scaled(stage, design.images.size(), devicePixelRatioF()));
        image->setVisible(stage == 1);
        images_[static_cast<std::size_t>(stage - 1)] = image;
    }

    text1_ = createDisplayBox(new MessageStrip(this), QStringLiteral("Text1"), design.text1, text1Font(),
                              QColor(255, 0, 0));
    text1_->hide();
    text2_ = createDisplayBox(new QLineEdit(this), QStringLiteral("Text2"), design.text2, text2Font(),
                              palette().color(QPalette::Text));
    text3_ = createDisplayBox(new QLineEdit(this), QStringLiteral("Text3"), design.text3, text3Font(),
                              palette().color(QPalette::Text));
    text2_->setAccessibleName(QStringLiteral("Parola da indovinare"));
    text3_->setAccessibleName(QStringLiteral("Lettera premuta"));
    text1_->setAccessibleName(QStringLiteral("Messaggio"));

    for (int index = 0; index < kLetterCount; ++index) {
        QPushButton *key = createButton(this, QStringLiteral("Command%1").arg(index + 1),
                                        letterOf(index), design.letterKey(index), keyFont());
        key->setAccessibleName(QStringLiteral("Lettera %1").arg(letterOf(index)));
        connect(key, &QPushButton::clicked, this, [this, index] { letterKeyClicked(index); });
        letterKeys_[static_cast<std::size_t>(index)] = key;
    }

    command27_ = createButton(this, QStringLiteral("Command27"), QStringLiteral("Ancora"),
                              design.command27, buttonFont());
    command27_->setAccessibleDescription(QStringLiteral("Gioca ancora"));
    command27_->hide();
    connect(command27_, &QPushButton::clicked, this, &GameWindow::Command27_Click);
    command28_ = createButton(this, QStringLiteral("Command28"), QStringLiteral("Menu"),
                              design.command28, buttonFont());
    command28_->setAccessibleDescription(QStringLiteral("Torna alla finestra iniziale"));
    connect(command28_, &QPushButton::clicked, this, &GameWindow::Command28_Click);

    label1_ = new QLabel(QStringLiteral("Ombrastro 1.0"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(design.label1);
    label1_->setFont(label1Font());
}

// Every control in the window's design, or in the touch design for the
// window's size as it is; the game goes on as it was.
void GameWindow::layOut(bool touch)
{
    touchDesign_ = touch;
    static_cast<MessageStrip *>(text1_)->setWrapping(touch);
    if (!touch) {
        for (QLabel *image : images_)
            image->setGeometry(design_.images);
        text1_->setGeometry(design_.text1);
        text1_->setFont(text1Font());
        text2_->setGeometry(design_.text2);
        text2_->setFont(text2Font());
        text3_->setGeometry(design_.text3);
        text3_->setFont(text3Font());
        for (int index = 0; index < kLetterCount; ++index) {
            letterKeys_[static_cast<std::size_t>(index)]->setGeometry(design_.letterKey(index));
            letterKeys_[static_cast<std::size_t>(index)]->setFont(keyFont());
        }
        command27_->setGeometry(design_.command27);
        command27_->setFont(buttonFont());
        command28_->setGeometry(design_.command28);
        command28_->setFont(buttonFont());
        label1_->setGeometry(design_.label1);
        label1_->setFont(label1Font());
    } else {
        using ScreenDesign::withPixelSize;
        const GameWindowDesign::TouchLayout layout = GameWindowDesign::touchLayout(size());
        for (QLabel *image : images_)
            image->setGeometry(layout.images);
        text1_->setGeometry(layout.text1);
        text1_->setFont(withPixelSize(text1Font(), layout.text1Pixels));
        text2_->setGeometry(layout.text2);
        text3_->setGeometry(layout.text3);
        text3_->setFont(withPixelSize(text3Font(), layout.text3Pixels));
        for (int index = 0; index < kLetterCount; ++index) {
            letterKeys_[static_cast<std::size_t>(index)]->setGeometry(layout.letterKeys[static_cast<std::size_t>(index)]);
            letterKeys_[static_cast<std::size_t>(index)]->setFont(withPixelSize(keyFont(), layout.keyPixels));
        }
        command27_->setGeometry(layout.command27);
        command27_->setFont(withPixelSize(buttonFont(), layout.buttonPixels));
        command28_->setGeometry(layout.command28);
        command28_->setFont(withPixelSize(buttonFont(), layout.buttonPixels));
        label1_->setGeometry(layout.label1);
        label1_->setFont(withPixelSize(label1Font(), layout.label1Pixels));
        fitMaskedWord();
    }

    // The picture shown takes the new square at once, the others when shown.
    for (int stage = 1; stage <= GallowsStages::kStageCount; ++stage) {
        QLabel *image = images_[static_cast<std::size_t>(stage - 1)];
        if (!image->isHidden())
            loadPicture(image, stage);
    }
}

// In the touch design the masked word is as large as its box allows, and
// smaller only where the whole word would not fit.
void GameWindow::fitMaskedWord()
{
    if (!touchDesign_)
        return;
    const QRect box = text2_->geometry();
    const int pixels = std::min(GameWindowDesign::maskedWordPixels(text2Font(), box, game_.secretWord()),
                                GameWindowDesign::maskedWordPixels(text2Font(), box, text2_->text()));
    text2_->setFont(ScreenDesign::withPixelSize(text2Font(), pixels));
}

void GameWindow::setTabOrder(const GameWindowDesign &design)
{
    std::vector<QWidget *> order;
    if (design.tabOrder == GameWindowDesign::TabOrder::LettersFirst) {
        order.assign(letterKeys_.begin(), letterKeys_.end());
        order.push_back(command27_);
    } else {
        order.push_back(command27_);
        order.insert(order.end(), letterKeys_.rbegin(), letterKeys_.rend());
    }
    order.push_back(command28_);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // The focus starts on the first button of the tab order that can take it.
    for (QWidget *widget : order) {
        if (!widget->isHidden()) {
            widget->setFocus();
            break;
        }
    }
}
