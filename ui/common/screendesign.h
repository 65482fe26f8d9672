// Which of its two designs a window has: the design's own table of
// rectangles, for a mouse, or the touch design, which fills the screen and
// is laid out for a finger.

#pragma once

#include <QRect>
#include <QSize>

#include <functional>

class QFont;
class QWidget;

/// Which design every window has. On the desktop, the design's, always. A
/// web page turns the choice on (follow()): there a window takes the touch
/// design where the page has it (a touch screen, a screen too small for the
/// design's windows), and wherever its own design, frame included, does not
/// fit the screen.
///
/// A window lays itself out with layOut() in whichever design it has, and
/// again whenever that may change: when it is shown, when it is resized (the
/// touch design follows the screen as it turns) and when the page reports
/// another pointer. Nothing else in a window knows which design it has.
namespace ScreenDesign {

/// The smallest side of a control in the touch design, in the page's
/// pixels (a point on a phone): Apple's 44 points, WCAG 2.5.5's 44 pixels.
inline constexpr int kTouchTarget = 44;
/// The smallest body text of the touch design, in pixels: read without zooming.
inline constexpr int kTouchBodyPixels = 16;
/// The space between and around the touch design's controls, in pixels.
inline constexpr int kTouchSpacing = 8;

/// Turns the choice by the device on: a page calls it before its first
/// window, with whether it has the touch design itself (its primary pointer
/// is coarse, or its screen is too small for the design's windows), and
/// again whenever that changes. Windows already shown take the new choice at
/// once.
void follow(bool touchScreen);

/// Back to the desktop's choice: the design, always (for tests).
void stopFollowing();

/// Whether \a window, whose design makes it \a designSize (the client
/// area), is laid out in the touch design now.
bool isTouch(const QWidget *window, QSize designSize);

/// Whether \a window, kept by manage(), was last laid out in the touch
/// design; false for a window that manage() does not keep. For what
/// belongs to a window, such as its messages, to take the same design.
bool hasTouchDesign(const QWidget *window);

/// The client area that a window in the touch design fills: the screen's
/// available area less the window's frame (its title stays visible).
QRect touchArea(const QWidget *window);

/// Makes \a window lay itself out with \a layOut now and whenever its
/// design may change, as the class comment says; \a designSize is the
/// design's client size. In the touch design the window first takes
/// touchArea(); in the design it goes back to \a designSize. \a layOut
/// is given whether the touch design holds and lays the controls out for
/// the window's size as it is.
void manage(QWidget *window, QSize designSize, std::function<void(bool touch)> layOut);

/// \a font at \a pixels pixels high, for the touch design's controls.
QFont withPixelSize(QFont font, int pixels);

} // namespace ScreenDesign
