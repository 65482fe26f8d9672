// The gallows pictures and the program icon, from the resources.

#pragma once

#include <QIcon>
#include <QPixmap>

/// The seven gallows pictures, decoded and scaled once per process and
/// shared by every game window.
namespace GallowsPictures {

/// Picture of \a stage (1 to 7) for a square of \a size logical pixels on a
/// screen of \a devicePixelRatio, from a per-process cache. The picture is
/// scaled from its original straight to the square's device pixels and
/// carries the ratio, so that it stays sharp on a high-density screen.
QPixmap scaled(int stage, QSize size, qreal devicePixelRatio);

/// Decodes and scales the pictures not yet in the cache, one at a time on
/// the event loop, starting a little after the call: the first game window
/// opens at once, and its first miss does not wait for a picture.
void prepareInBackground(QSize size, qreal devicePixelRatio);

/// The program icon, used by every window.
QIcon programIcon();

} // namespace GallowsPictures
