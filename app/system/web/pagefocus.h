// The page's focus, moved along with the game's.

#pragma once

class QWidget;

/// The page's focus, moved along with the game's, so that the page's screen
/// reader says each control as the player reaches it, and each window's
/// title as the window opens.
namespace PageFocus {

/// Moves the page's focus along with the game's, to the element of the
/// screen-reader view that stands for the focused control; a control that
/// takes typing keeps the page's text input, named after it. Called before
/// the first window.
void follow();

/// The control that the window about to be shown gives the focus to, or
/// the window itself for its first control: the windows that it replaces
/// close once that has the page's focus.
void awaitFocusOn(QWidget *control);

/// Closes \a window, which the window shown next replaces, once the next
/// window's control has the page's focus; meanwhile it is not seen. A
/// screen reader then goes from the one window into the next, and says the
/// next one's title: had the window closed first, the screen reader would
/// have moved into the next window with it, unannounced.
void closeAfterNextFocus(QWidget *window);

} // namespace PageFocus
