// The program icon, in every size the systems ask for.

#pragma once

#include <QByteArray>
#include <QImage>

/// The program icon: a white window with a cyan title bar.
namespace ProgramIcon {

/// The icon drawn at \a size x \a size pixels on a transparent ground.
/// With \a twoColours the title bar is black, for the two-colour form.
QImage render(int size, bool twoColours = false);

/// An ICO file with the 32 x 32 two-colour, 32 x 32 sixteen-colour and
/// 16 x 16 sixteen-colour images, in that order.
QByteArray icoFile();

/// A PNG rendering at \a size x \a size pixels.
QByteArray png(int size);

} // namespace ProgramIcon
