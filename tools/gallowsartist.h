// The painter of the seven gallows pictures.

#pragma once

#include <QImage>

/// Paints the seven gallows pictures: the empty gallows, then the hanged man
/// one body part at a time.
namespace GallowsArtist {

constexpr int kStageCount = 7;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

/// Picture \a stage (1 to 7) on a white 640 x 480 canvas. Painted without
/// antialiasing, so that every pixel is exactly one of the web-safe colours
/// the drawing names; white is the transparent ground.
QImage paint(int stage);

} // namespace GallowsArtist
