// The screen reader's view of the windows in a web page.

#pragma once

class QWidget;

/// The screen reader's view of the windows in a web page. PageDevice::announce()
/// reads the game's news through the page's live region; pagefocus.h moves
/// the page's focus along with the game's.
namespace ScreenReader {

/// Names the boxes that only show a text as a listener needs them: with the
/// text they show, and again at each change. Called before the first window.
void installShownTexts();

/// Turns on Qt's view of the windows for the page's screen reader, once the
/// first window has been drawn; later calls do nothing.
void turnOnViewOnce();

/// Gets the screen-reader view of the page ready for \a window, just shown:
/// every window is named with its title and shows none of its frame, and
/// its own element becomes its heading.
void nameWindow(QWidget *window);

} // namespace ScreenReader
