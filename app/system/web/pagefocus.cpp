// The page's focus, moved along with the game's: which element of the page
// stands for the focused control, and the windows that wait to close until
// the next window's control has the page's focus. pagefocus.js moves it.

#include "pagefocus.h"

#include "qtview.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <emscripten/bind.h>

#include <utility>

extern "C" {
void ombrastro_keepPicturesUneditable();
void ombrastro_focusViewElement(int number, const char *id, const char *classId, const char *name);
void ombrastro_placeTextInput(int number, const char *label, const char *description, const char *text,
                              const char *over);
void ombrastro_setWindowAside(int number);
void ombrastro_armCloseLeft();
}

namespace {

bool takesTyping(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_InputMethodEnabled) && widget->isEnabled();
}

// The windows that wait to close until the next window's control has the
// page's focus: the control that window chose (not one that the focus
// passes on its way there), any of its own when it chose none, or one of a
// message shown over it.
QList<QPointer<QWidget>> g_leaving;
QPointer<QWidget> g_awaited;

bool awaited(QWidget *now)
{
    QWidget *window = now->window();
    return !g_leaving.isEmpty() && g_awaited && !g_leaving.contains(window)
        && (now == g_awaited || window == g_awaited || window != g_awaited->window());
}

void closeLeftWindows()
{
    // In the program's own turn of events, not inside the page's call.
    QTimer::singleShot(0, qApp, [] {
        const QList<QPointer<QWidget>> leaving = std::exchange(g_leaving, {});
        for (const QPointer<QWidget> &window : leaving) {
            if (window)
                window->close();
        }
    });
}

void focusMoved(QWidget *now)
{
    if (!now)
        return;
    // A window that is closing hands its focus from control to control as
    // they go: nothing of it is shown any longer. A window about to be
    // shown (a message over another) may give its control the focus just
    // before: it is seen to once the window is there.
    if (!QtView::windowNumber(now->window())) {
        QTimer::singleShot(0, now, [now] {
            if (QApplication::focusWidget() == now && QtView::windowNumber(now->window()))
                focusMoved(now);
        });
        return;
    }
    if (awaited(now))
        ombrastro_armCloseLeft();
    if (!takesTyping(now)) {
        ombrastro_placeTextInput(0, "", "", "", "");
        const QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(now);
        ombrastro_focusViewElement(QtView::windowNumber(now->window()), QtView::elementId(now).toUtf8().constData(),
                                   QtView::elementId(now, true).toUtf8().constData(),
                                   iface ? iface->text(QAccessible::Name).toUtf8().constData() : "");
        return;
    }
    // A box in a titled frame is named as the player sees it, by the
    // frame's title; its own name then says what it is for.
    QString label = now->accessibleName();
    QString description = now->accessibleDescription();
    if (const auto *frame = qobject_cast<const QGroupBox *>(now->parentWidget()); frame && !frame->title().isEmpty()) {
        description = label;
        label = frame->title();
    }
    // What the box holds, for the screen reader to say with its name: the
    // input keeps what the last box held otherwise.
    const auto *line = qobject_cast<const QLineEdit *>(now);
    const QString text = line ? line->text() : QString();
    ombrastro_placeTextInput(QtView::windowNumber(now->window()), label.toUtf8().constData(),
                             description.toUtf8().constData(), text.toUtf8().constData(),
                             QtView::elementId(now).toUtf8().constData());
}

} // namespace

void PageFocus::awaitFocusOn(QWidget *control)
{
    g_awaited = control;
}

void PageFocus::closeAfterNextFocus(QWidget *window)
{
    g_leaving.append(window);
    ombrastro_setWindowAside(QtView::windowNumber(window));
    // The next window may have been shown first, its control focused.
    if (QWidget *now = QApplication::focusWidget(); now && awaited(now))
        focusMoved(now);
    // Should the page's focus never reach the next window, the window still
    // closes.
    QTimer::singleShot(3000, window, [] { closeLeftWindows(); });
}

void PageFocus::follow()
{
    ombrastro_keepPicturesUneditable();
    // Qt's text input is there from the start, unnamed: it waits aside
    // until a control that takes typing has the focus.
    ombrastro_placeTextInput(0, "", "", "", "");
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) { focusMoved(now); });
}

EMSCRIPTEN_BINDINGS(ombrastro_page_focus)
{
    emscripten::function("ombrastroCloseLeft", &closeLeftWindows);
}
