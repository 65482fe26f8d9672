// Each element of the screen reader's view kept over its control: placed
// again, in its window's own coordinates, in the turn after a control of a
// shown window moved, changed size or was shown (screenreaderview.js moves
// the elements).

#include "viewplaces.h"

#include "qtview.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

extern "C" {
void ombrastro_placeViewElement(int number, const char *id, const char *classId, const char *name, int x, int y,
                                int width, int height);
}

namespace {

void place(QWidget *widget, int number, QWidget *window)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return;
    // The offset adds up through all parents: a button at (10, 20) in a panel at (30, 40) gives
    // (40, 60), and the window itself gives (0, 0). mapTo() needs `window` to be the widget itself
    // or one of its ancestors.
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    ombrastro_placeViewElement(number, QtView::elementId(widget).toUtf8().constData(),
                               QtView::elementId(widget, true).toUtf8().constData(),
                               iface->text(QAccessible::Name).toUtf8().constData(), at.x(), at.y(), widget->width(),
                               widget->height());
}

void placeWindow(QWidget *window)
{
    const int number = QtView::windowNumber(window);
    if (!number)
        return;
    place(window, number, window);
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // findChildren() goes down through every level and also returns dialogs owned by this
        // window, with their controls. Those belong to another window number, so the window() test
        // leaves them out.
        if (control->isVisible() && control->window() == window)
            place(control, number, window);
    }
}

/// Watches every widget's moves, sizes and shows, and places the elements
/// of their windows once a turn.
class Placer final : public QObject
{
public:
    using QObject::QObject;

    // Gathers a burst of events into one pass: a layout that moves twenty controls queues their
    // window once.
    void schedule(QWidget *window)
    {
        for (const QPointer<QWidget> &waiting : std::as_const(waiting_)) {
            if (waiting == window)
                return;
        }
        waiting_.append(window);
        // Only the first entry starts the timer; windows added before it fires share that pass.
        if (waiting_.size() == 1)
            QTimer::singleShot(0, this, [this] {
                // Emptied before placing, so that a window scheduled meanwhile finds an empty list
                // and starts a new timer.
                const QList<QPointer<QWidget>> windows = std::exchange(waiting_, {});
                for (const QPointer<QWidget> &window : windows) {
                    // The window may have been destroyed or hidden since it was queued.
                    if (window && window->isVisible())
                        placeWindow(window);
                }
            });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && watched->isWidgetType())
            schedule(static_cast<QWidget *>(watched)->window());
        // The event is only observed and still reaches its widget.
        return QObject::eventFilter(watched, event);
    }

private:
    // Not empty exactly while a timer is pending.
    QList<QPointer<QWidget>> waiting_;
};

} // namespace

void ViewPlaces::follow()
{
    static Placer *placer = nullptr;
    if (placer)
        return;
    placer = new Placer(qApp);
    // A filter on the application sees the events of widgets created later too.
    qApp->installEventFilter(placer);
}

void ViewPlaces::placeShownWindows()
{
    // Windows already at rest send no event that would schedule them, so they are placed here
    // directly.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            placeWindow(window);
    }
}
