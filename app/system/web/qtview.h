// Where the program's widgets are in Qt's screen-reader view of the page.

#pragma once

#include <QString>

class QWidget;

/// Where the program's widgets are in Qt's screen-reader view of the page.
namespace QtView {

/// The id that Qt gives the element of \a widget in its view: the names of
/// the objects from the application down, a class name where there is none.
/// The view takes the id when it first hears of the widget, which may be
/// before the widget has its name; \a byClass gives the id it has then.
QString elementId(QWidget *widget, bool byClass = false);

/// The number of the page's element for \a window, a window that the page
/// shows; 0 for one that it does not (yet, or any longer).
int windowNumber(const QWidget *window);

} // namespace QtView
