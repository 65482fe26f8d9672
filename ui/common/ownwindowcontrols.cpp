// The controls of the windows that are the program's own.
#include "ownwindowcontrols.h"

#include "fonts.h"
#include "screendesign.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// A window at least this wide and high is on a tablet.
constexpr int kTabletSide = 600;

bool onTablet(QSize size)
{
    // The shorter side decides, so turning the device keeps the answer: 1024 x 600 is a tablet
    // either way up, 900 x 420 is not.
    return std::min(size.width(), size.height()) >= kTabletSide;
}

} // namespace

QPushButton *OwnWindowControls::button(const QString &caption, const QString &name, const QRect &place,
                                       QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(DesignFonts::msSansSerif(8.25, true));
    button->setAutoDefault(true);
    return button;
}

int OwnWindowControls::touchPixels(QSize size)
{
    return onTablet(size) ? 20 : ScreenDesign::kTouchBodyPixels;
}

int OwnWindowControls::touchHeight(QSize size)
{
    return onTablet(size) ? 56 : ScreenDesign::kTouchTarget;
}

int OwnWindowControls::touchWidth(const QPushButton *button, int height)
{
    const int caption = button->fontMetrics().horizontalAdvance(button->text());
    // Measured in the button's current font, so set the font first. The height as a minimum keeps
    // a short caption's button from being narrower than it is high. With height 44 and a caption
    // of 60, the result is 60 + 3 * 8 = 84, unless the style's hint is wider.
    return std::max({height, caption + 3 * ScreenDesign::kTouchSpacing, button->sizeHint().width()});
}

int OwnWindowControls::textHeight(const QLabel *label, int width)
{
    if (label->text().isEmpty())
        return 0;
    const int wrapped = label->heightForWidth(width);
    // heightForWidth() is negative for a label that does not wrap; the size hint stands in then.
    return std::max(wrapped > 0 ? wrapped : label->sizeHint().height(), label->fontMetrics().height());
}
