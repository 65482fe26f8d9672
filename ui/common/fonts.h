// The faces of the game's design and their stand-ins on each system.

#pragma once

#include <QFont>

/// The faces the windows were designed with, at the design size in pixels
/// (points at 96 dpi): on Windows the faces themselves, elsewhere matched to
/// the installed Liberation and DejaVu fonts.
namespace DesignFonts {

QFont msSansSerif(double points, bool bold = false);
/// MS Sans Serif where its narrow letters matter: text laid out line by line
/// to fit a box, which Liberation Sans at the same size would overflow.
QFont msSansSerifNarrow(double points);
QFont tahoma(double points, bool bold = false);
QFont arial(double points, bool bold = false);

} // namespace DesignFonts
