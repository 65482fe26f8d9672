// The controls of the windows that are the program's own ("Le tue parole",
// the link windows), in the face of the game's design.

#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace OwnWindowControls {

/// A push button at \a place in \a parent, named \a name, in the design's
/// bold face; Enter presses it while it has the focus.
QPushButton *button(const QString &caption, const QString &name, const QRect &place, QWidget *parent);

} // namespace OwnWindowControls
