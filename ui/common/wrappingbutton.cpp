// A push button whose caption wraps, as the start window's do.
#include "wrappingbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WrappingButton::WrappingButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style would draw the caption on a single line, so it gets an option without text and
    // paints only the button itself.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this)
                               .adjusted(2, 0, -2, 0);
    // Drawn after the control, which would otherwise paint over it; TextWordWrap breaks the
    // caption at the width of textRect.
    painter.drawItemText(textRect, Qt::AlignCenter | Qt::TextWordWrap, option.palette,
                         isEnabled(), caption, QPalette::ButtonText);
}
