// The game window's controls, made from the design of the window and put in
// its tab order; the behaviour around them is in gamewindow.cpp.
#include "gamewindow.h"

#include "fonts.h"
#include "gallowspictures.h"
#include "gallowsstages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit *createDisplayBox(QWidget *parent, const QString &name, const QRect &rect,
                            const QFont &font, const QColor &textColor)
{
    auto *box = new QLineEdit(parent);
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

    text1_ = createDisplayBox(this, QStringLiteral("Text1"), design.text1,
                              DesignFonts::msSansSerif(12, true), QColor(255, 0, 0));
    text1_->hide();
    text2_ = createDisplayBox(this, QStringLiteral("Text2"), design.text2,
                              DesignFonts::tahoma(14.25, true), palette().color(QPalette::Text));
    text3_ = createDisplayBox(this, QStringLiteral("Text3"), design.text3,
                              DesignFonts::arial(9.75, true), palette().color(QPalette::Text));
    text2_->setAccessibleName(QStringLiteral("Parola da indovinare"));
    text3_->setAccessibleName(QStringLiteral("Lettera premuta"));
    text1_->setAccessibleName(QStringLiteral("Messaggio"));

    const QFont keyFont = DesignFonts::arial(8.25, true);
    for (int index = 0; index < kLetterCount; ++index) {
        QPushButton *key = createButton(this, QStringLiteral("Command%1").arg(index + 1),
                                        letterOf(index), design.letterKey(index), keyFont);
        key->setAccessibleName(QStringLiteral("Lettera %1").arg(letterOf(index)));
        connect(key, &QPushButton::clicked, this, [this, index] { letterKeyClicked(index); });
        letterKeys_[static_cast<std::size_t>(index)] = key;
    }

    const QFont buttonFont = DesignFonts::tahoma(12, true);
    command27_ = createButton(this, QStringLiteral("Command27"), QStringLiteral("Ancora"),
                              design.command27, buttonFont);
    command27_->setAccessibleDescription(QStringLiteral("Gioca ancora"));
    command27_->hide();
    connect(command27_, &QPushButton::clicked, this, &GameWindow::Command27_Click);
    command28_ = createButton(this, QStringLiteral("Command28"), QStringLiteral("Menu"),
                              design.command28, buttonFont);
    command28_->setAccessibleDescription(QStringLiteral("Torna alla finestra iniziale"));
    connect(command28_, &QPushButton::clicked, this, &GameWindow::Command28_Click);

    label1_ = new QLabel(QStringLiteral("Ombrastro 1.0"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(design.label1);
    label1_->setFont(DesignFonts::tahoma(8.25, true));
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
