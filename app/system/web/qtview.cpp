// Where the program's widgets are in Qt's screen-reader view of the page:
// the ids of their elements and the numbers of their windows.

#include "qtview.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>
#include <QWindow>

QString QtView::elementId(QWidget *widget, bool byClass)
{
    QStringList names;
    for (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget); iface; iface = iface->parent()) {
        const QObject *object = iface->object();
        if (!object)
            continue;
        const bool useClass = object->objectName().isEmpty() || (byClass && object == widget);
        names.prepend(useClass ? QString::fromUtf8(object->metaObject()->className()) : object->objectName());
    }
    return names.join(u'.');
}

int QtView::windowNumber(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && handle->handle() && window->isVisible() ? int(handle->winId()) : 0;
}
