// The controls of the windows that are the program's own.
#include "ownwindowcontrols.h"

#include "fonts.h"

#include <QPushButton>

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
