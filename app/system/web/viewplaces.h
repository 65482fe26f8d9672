// Where the elements of the screen reader's view lie in the page.

#pragma once

/// Where the elements of the screen reader's view lie in the page: each
/// over its control, where a screen reader explored by touch (TalkBack,
/// VoiceOver) finds it under the finger.
///
/// Qt's view places an element once, as its control is shown, at the
/// control's place on the screen as the control then knows it, less the
/// window's place as the page has it. A window that the page has just put
/// elsewhere (Qt centres a window as it shows it, and tells its widgets so
/// only later) leaves its controls' elements at their places within the
/// window counted from the page's corner; a control that moves later (the
/// touch design lays a window out again as the screen turns) leaves its
/// element behind. Here each element takes its control's place within its
/// window, which is all that its container needs, whenever a control of a
/// shown window moves, changes size or is shown.
namespace ViewPlaces {

/// Keeps every element of the view over its control from now on.
void follow();

/// Places the elements of every window shown now, as after Qt's view has
/// made them.
void placeShownWindows();

} // namespace ViewPlaces
