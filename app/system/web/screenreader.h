#pragma once

class QWidget;

/// The screen reader's view of the windows in a web page. Browser::announce()
/// reads the game's news through the page's live region.
namespace ScreenReader {

/// Names the boxes that only show a text as a listener needs them: with the
/// text they show, and again at each change. Called before the first window.
void installShownTexts();

/// Turns on Qt's view of the windows for the page's screen reader, once the
/// first window has been drawn; later calls do nothing.
void turnOnViewOnce();

/// Moves the page's focus along with the game's, to the element of the
/// screen-reader view that stands for the focused control, so that the
/// page's screen reader says each control as the player reaches it; a
/// control that takes typing keeps the page's text input, named after it.
/// Called before the first window.
void followFocus();

/// Closes \a window, which the window shown next replaces, once the next
/// window's control has the page's focus; meanwhile it is not seen. A
/// screen reader then goes from the one window into the next, and says the
/// next one's title: had the window closed first, the screen reader would
/// have moved into the next window with it, unannounced.
void closeAfterNextFocus(QWidget *window);

/// The control that the window about to be shown gives the focus to, or
/// the window itself for its first control: the windows that it replaces
/// close once that has the page's focus.
void awaitFocusOn(QWidget *control);

/// Gets the screen-reader view of the page ready for \a window, just shown:
/// every window is named with its title and shows none of its frame, and
/// its own element becomes its heading.
void nameWindow(QWidget *window);

} // namespace ScreenReader
