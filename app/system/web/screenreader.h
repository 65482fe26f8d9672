#pragma once

/// The screen reader's view of the windows in a web page. Browser::announce()
/// reads the game's news through the page's live region.
namespace ScreenReader {

/// Names the boxes that only show a text as a listener needs them: with the
/// text they show, and again at each change. Called before the first window.
void installShownTexts();

/// Turns on Qt's view of the windows for the page's screen reader, once the
/// first window has been drawn; later calls do nothing.
void turnOnViewOnce();

} // namespace ScreenReader
