#pragma once

#include <QIcon>
#include <QPixmap>

/// The seven gallows pictures, decoded and scaled once per process and
/// shared by every game window.
namespace GallowsPictures {

/// Picture of \a stage (1 to 7) scaled to \a size, from a per-process cache.
QPixmap scaled(int stage, QSize size);

/// Decodes and scales the pictures not yet in the cache, one at a time on
/// the event loop, starting a little after the call: the first game window
/// opens at once, and its first miss does not wait for a picture.
void prepareInBackground(QSize size);

/// The program icon, used by every window.
QIcon programIcon();

} // namespace GallowsPictures
