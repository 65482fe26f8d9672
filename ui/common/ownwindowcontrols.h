// The controls of the windows that are the program's own ("Le tue parole",
// the link windows), in the face of the game's design.

#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace OwnWindowControls {

/// A push button at \a place in \a parent, named \a name, in the design's
/// bold face; Enter presses it while it has the focus.
QPushButton *button(const QString &caption, const QString &name, const QRect &place, QWidget *parent);

/// The text size of the touch design in a window of \a size: the body size
/// on a phone, larger on a tablet.
int touchPixels(QSize size);

/// The height of a button or a field of the touch design in a window of
/// \a size: a finger's target, larger on a tablet.
int touchHeight(QSize size);

/// The width that \a button needs for its caption, and a finger.
int touchWidth(const QPushButton *button, int height);

/// The height that \a label's text takes, wrapped to \a width.
int textHeight(const QLabel *label, int width);

} // namespace OwnWindowControls
