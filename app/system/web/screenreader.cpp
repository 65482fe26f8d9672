// The screen reader's view of the windows in a web page: shown texts named
// as a listener needs them, the view turned on for the player and tidied to
// be read in order, the page's focus moved along with the game's, and the
// live region that reads the game's news.

#include "screenreader.h"

#include "browser.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QList>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <utility>

namespace {

// Qt lets a screen reader see the windows only once the player has pressed
// a hidden button in each window's screen-reader view; the game presses it
// for them. It is pressed from the page's own turn of events, not from
// inside the program's call, once the first window has been drawn.
EM_JS(void, turnOnScreenReaderView, (), {
    requestAnimationFrame(() => setTimeout(() => {
        for (const host of document.querySelectorAll("#qt-shadow-container")) {
            if (!host.shadowRoot)
                continue;
            for (const button of host.shadowRoot.querySelectorAll(
                     "button.hidden-visually-read-by-screen-reader"))
                button.click();
        }
    }, 0));
});

// What Qt's view shows a screen reader, made fit to be read in order, by
// browse mode too: a text that a box shows is a paragraph in the box's
// place, not a text field with no name; Qt's own text fields stand aside
// for the page's text input, which takes the typing; a window's own element
// is the heading that gives its title, at the window's top. Kept up as Qt
// changes its view.
EM_JS(void, tidyViewOnce, (), {
    const host = document.querySelector("#qt-shadow-container");
    const root = host && host.shadowRoot;
    if (!root || root.ombrastroTidy)
        return;
    root.ombrastroTidy = true;
    const style = document.createElement("style");
    style.textContent = ".qt-window-a11y-container > .ombrastro-titolo { height: 1px !important; overflow: hidden; }";
    root.appendChild(style);
    const tidy = () => {
        // Every window, the game's and the messages, is a dialog named
        // with its title. Of its frame only the title is read, as the line
        // before the window's own: the title bar's pictures and buttons are
        // left out.
        for (const window of root.querySelectorAll(".qt-window")) {
            const bar = window.querySelector(".title-bar");
            for (const part of bar ? bar.children : []) {
                if (!part.classList.contains("window-name") && part.getAttribute("aria-hidden") !== "true")
                    part.setAttribute("aria-hidden", "true");
            }
        const view = window.querySelector(".qt-window-a11y-container");
            const title = bar && bar.querySelector(".window-name");
            if (!view || !title)
                continue;
            // A message is an alert, which the screen reader reads whole
            // as it opens: its title, then its text.
            const text = view.querySelector(':scope > [id$=".qt_msgbox_label"]');
            const role = text ? "alertdialog" : "dialog";
            if (view.getAttribute("role") !== role)
                view.setAttribute("role", role);
            if (title.textContent && view.getAttribute("aria-label") !== title.textContent)
                view.setAttribute("aria-label", title.textContent);
            if (text && view.getAttribute("aria-describedby") !== text.id + "-testo")
                view.setAttribute("aria-describedby", text.id + "-testo");
        }
        for (const view of root.querySelectorAll(".qt-window-a11y-container[data-titolo]")) {
            const own = root.getElementById(view.dataset.titolo);
            if (own && own.parentNode === view && !own.classList.contains("ombrastro-titolo")) {
                own.setAttribute("role", "heading");
                own.setAttribute("aria-level", "1");
                own.classList.add("ombrastro-titolo");
            }
        }
        for (const field of root.querySelectorAll(".qt-window-a11y-container > textarea, .qt-window-a11y-container > input[id]")) {
            field.inert = true;
            if (field.tagName !== "TEXTAREA")
                continue;
            let shown = field.ombrastroShown;
            if (!shown) {
                shown = field.ombrastroShown = document.createElement("p");
                shown.className = "ombrastro-testo";
                if (field.id)
                    shown.id = field.id + "-testo";
            }
            if (shown.previousSibling !== field)
                field.after(shown);
            if (shown.textContent !== field.value)
                shown.textContent = field.value;
            if (shown.style.cssText !== field.style.cssText)
                shown.style.cssText = field.style.cssText;
            const hidden = field.getAttribute("aria-hidden") === "true";
            if (shown.hidden !== hidden)
                shown.hidden = hidden;
        }
    };
    new MutationObserver(tidy).observe(root, { subtree: true, childList: true, characterData: true,
                                                attributes: true, attributeFilter: ["aria-hidden", "style", "data-titolo"] });
    tidy();
});

EM_JS(void, speak, (const char *text), {
    const region = document.getElementById("annuncio");
    if (!region)
        return;
    // Emptied first, so that the same news twice is read twice.
    region.textContent = "";
    const news = UTF8ToString(text);
    setTimeout(() => { region.textContent = news; }, 50);
});

// Where the page's focus waits in a window's part of the view while the
// window itself holds the game's focus: an empty element, of which the
// screen reader has nothing to say. And the call that the page makes each
// time it has placed its focus: once it is on the control that the next
// window chose (armCloseLeft()), the windows that it replaces close, two
// frames later, when the browser has told the screen reader of the focus
// (see ScreenReader::closeAfterNextFocus()).
EM_JS(void, installWaitingPlace, (), {
    Module.ombrastroFocusPlaced = () => {
        if (!Module.ombrastroLeaving)
            return;
        Module.ombrastroLeaving = false;
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => Module.ombrastroCloseLeft(), 0)));
    };
    Module.ombrastroWaitIn = (view) => {
        let place = view.querySelector(":scope > .ombrastro-attesa");
        if (!place) {
            place = document.createElement("div");
            place.className = "ombrastro-attesa";
            place.tabIndex = -1;
            view.appendChild(place);
        }
        return place;
    };
});

// Qt makes a window's picture editable, for the clipboard's events, and
// gives it the page's focus as the window shows. It then had a text caret,
// which a screen reader followed into the new window before the focus
// reached a control, and so never said the window's title; or it said the
// picture itself. The game's typing and pasting go through the page's text
// input, and the page's focus to the controls' elements: the picture is
// neither editable nor focusable. Set before the first window is made.
EM_JS(void, keepPicturesUneditable, (), {
    const editable = Object.getOwnPropertyDescriptor(HTMLElement.prototype, "contentEditable");
    Object.defineProperty(HTMLCanvasElement.prototype, "contentEditable", {
        configurable: true,
        get() { return editable.get.call(this); },
        set(value) {
            if (!this.classList.contains("qt-window-content"))
                editable.set.call(this, value);
        },
    });
});

// The page's focus to the element of the view with this id, once it is
// there and shown: a window's elements come a moment after the window. Only
// the latest call counts.
EM_JS(void, focusViewElement, (int number, const char *id, const char *classId, const char *name), {
    const wanted = UTF8ToString(id);
    const byClass = UTF8ToString(classId);
    const named = UTF8ToString(name);
    const turn = (Module.ombrastroFocusTurn = (Module.ombrastroFocusTurn || 0) + 1);
    let tries = 0;
    const attempt = () => {
        if (turn !== Module.ombrastroFocusTurn)
            return;
        const host = document.querySelector("#qt-shadow-container");
        const root = host && host.shadowRoot;
        // A control named only after Qt's view made its element (it or a
        // window around it) has another id: it is then the element of its
        // window that bears its name.
        const window = root && root.getElementById("qt-window-" + number);
        const others = window ? [...window.querySelectorAll(".qt-window-a11y-container > *")] : [];
        const element = root && (root.getElementById(wanted) ||
            others.find((candidate) => candidate.id === byClass && candidate.textContent === named) ||
            (named && others.find((candidate) => candidate.textContent === named &&
                                                 candidate.getAttribute("aria-hidden") !== "true")));
        if (element && element.getAttribute("aria-hidden") !== "true") {
            // While the window itself holds the game's focus (during a key
            // lock) the page's waits in the window.
            const view = element.closest(".qt-window-a11y-container");
            const target = element.matches("button, input, textarea") ? element : view && Module.ombrastroWaitIn(view);
            if (target && target !== root.activeElement)
                target.focus({ preventScroll: true });
            Module.ombrastroFocusPlaced();
            return;
        }
        if (++tries < 30)
            requestAnimationFrame(attempt);
    };
    attempt();
});

// Qt's hidden text input, which takes what the player types. While a control
// that takes typing has the focus it stands in that control's window, in
// the window's part of the view, named after the control, so that the
// screen reader hears it there; its keys then go no further than Qt's own
// handling of the input, as they do from the page. Otherwise it waits in
// the page, hidden from the screen reader.
EM_JS(void, placeTextInput, (int number, const char *label, const char *description), {
    Module.ombrastroFocusTurn = (Module.ombrastroFocusTurn || 0) + 1;
    let input = Module.ombrastroTextInput;
    if (!input) {
        input = [...document.body.children].find(
            (element) => element.tagName === "INPUT" && element["data-qinputcontext"] !== undefined);
        if (!input)
            return;
        Module.ombrastroTextInput = input;
        const keepKeys = (event) => event.stopPropagation();
        input.addEventListener("keydown", keepKeys);
        input.addEventListener("keyup", keepKeys);
        // Qt gives it the focus at each move of the game's focus. Unless a
        // control that takes typing has it, the page's focus stays where it
        // is while that is an element of a window shown, on its way to the
        // control's element: a screen reader hears no text input on the
        // way. With no such element it does take the focus, and the keys.
        input.focus = function (options) {
            const screen = document.querySelector("#qt-shadow-container");
            const active = screen && screen.shadowRoot && screen.shadowRoot.activeElement;
            if (Module.ombrastroTyping || !active || !active.isConnected || active === input)
                HTMLElement.prototype.focus.call(this, options);
        };
    }
    const host = document.querySelector("#qt-shadow-container");
    const window = number && host && host.shadowRoot && host.shadowRoot.getElementById("qt-window-" + number);
    const view = window && window.querySelector(".qt-window-a11y-container");
    const place = view || document.body;
    if (input.parentNode !== place) {
        const focused = document.activeElement === input || (host && host.shadowRoot && host.shadowRoot.activeElement === input);
        place.appendChild(input);
        if (view || focused)
            HTMLElement.prototype.focus.call(input, { preventScroll: true });
    }
    Module.ombrastroTyping = Boolean(view);
    if (view) {
        input.setAttribute("aria-label", UTF8ToString(label));
        const more = UTF8ToString(description);
        if (more)
            input.setAttribute("aria-description", more);
        else
            input.removeAttribute("aria-description");
        input.removeAttribute("aria-hidden");
        input.removeAttribute("tabindex");
        Module.ombrastroFocusPlaced();
    } else {
        input.removeAttribute("aria-label");
        input.removeAttribute("aria-description");
        input.setAttribute("aria-hidden", "true");
        input.setAttribute("tabindex", "-1");
    }
});

// A window that the next one replaces, while it waits to close: unseen,
// and out of the way of the pointer; the page's focus leaves it for the
// next window's control.
EM_JS(void, setWindowAside, (int number), {
    const host = document.querySelector("#qt-shadow-container");
    const window = host && host.shadowRoot && host.shadowRoot.getElementById("qt-window-" + number);
    if (window) {
        window.style.opacity = "0";
        window.style.pointerEvents = "none";
    }
});

EM_JS(void, armCloseLeft, (), {
    Module.ombrastroLeaving = true;
});

// The game as one application in the page, which keeps a screen reader in
// its focus mode, where the keys go to the game; and the element of a
// window of the game that becomes the window's heading (see tidyViewOnce()).
EM_JS(void, markViewWindow, (int number, const char *id), {
    const host = document.querySelector("#qt-shadow-container");
    const window = host && host.shadowRoot && host.shadowRoot.getElementById("qt-window-" + number);
    if (!window)
        return;
    host.setAttribute("role", "application");
    host.setAttribute("aria-roledescription", "gioco");
    host.setAttribute("aria-label", document.title);
    const view = window.querySelector(".qt-window-a11y-container");
    if (view)
        view.dataset.titolo = UTF8ToString(id);
});

// The id that Qt gives the element of a control in its view: the names of
// the objects from the application down, a class name where there is none.
// The view takes the id when it first hears of the control, which may be
// before the control has its name; \a byClass gives the id it has then.
QString viewId(QWidget *widget, bool byClass = false)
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

bool takesTyping(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_InputMethodEnabled) && widget->isEnabled();
}

// The number of the page's element for a window that the page shows; 0
// for one that it does not (yet, or any longer).
int windowNumber(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && handle->handle() && window->isVisible() ? int(handle->winId()) : 0;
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
    if (!windowNumber(now->window())) {
        QTimer::singleShot(0, now, [now] {
            if (QApplication::focusWidget() == now && windowNumber(now->window()))
                focusMoved(now);
        });
        return;
    }
    if (awaited(now))
        armCloseLeft();
    if (!takesTyping(now)) {
        placeTextInput(0, "", "");
        const QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(now);
        focusViewElement(windowNumber(now->window()), viewId(now).toUtf8().constData(),
                         viewId(now, true).toUtf8().constData(),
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
    placeTextInput(windowNumber(now->window()), label.toUtf8().constData(), description.toUtf8().constData());
}

// A box that only shows a text, as the screen reader in the page sees it:
// Qt turns a read-only text into a read-only text area that holds it, and an
// editable one into an input field that stays empty. The text is given with
// the box's name in front, and each change is passed on.
class ShownText final : public QAccessibleWidget
{
public:
    explicit ShownText(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString shown = content();
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? shown : name + QStringLiteral(": ") + shown;
    }

private:
    QString content() const
    {
        if (const auto *line = qobject_cast<const QLineEdit *>(widget()))
            return line->text();
        if (const auto *box = qobject_cast<const QPlainTextEdit *>(widget()))
            return box->toPlainText();
        return {};
    }
};

void nameChanged(QObject *object)
{
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface *shownTextFactory(const QString &, QObject *object)
{
    if (auto *line = qobject_cast<QLineEdit *>(object); line && !line->isEnabled()) {
        QObject::connect(line, &QLineEdit::textChanged, line, [line] { nameChanged(line); });
        return new ShownText(line);
    }
    // The player's list box too, which is editable: as a text that holds its
    // words a screen reader reads the list, where the empty input field
    // would give nothing; typing still goes to the focused box.
    if (auto *box = qobject_cast<QPlainTextEdit *>(object)) {
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] { nameChanged(box); });
        return new ShownText(box);
    }
    return nullptr;
}

} // namespace

void ScreenReader::installShownTexts()
{
    // Qt asks the factory installed last first, before its own for widgets.
    QAccessible::installFactory(shownTextFactory);
}

void ScreenReader::turnOnViewOnce()
{
    static bool on = false;
    if (on)
        return;
    on = true;
    turnOnScreenReaderView();
}

void ScreenReader::awaitFocusOn(QWidget *control)
{
    g_awaited = control;
}

void ScreenReader::closeAfterNextFocus(QWidget *window)
{
    g_leaving.append(window);
    setWindowAside(windowNumber(window));
    // The next window may have been shown first, its control focused.
    if (QWidget *now = QApplication::focusWidget(); now && awaited(now))
        focusMoved(now);
    // Should the page's focus never reach the next window, the window still
    // closes.
    QTimer::singleShot(3000, window, [] { closeLeftWindows(); });
}

void ScreenReader::followFocus()
{
    keepPicturesUneditable();
    installWaitingPlace();
    // Qt's text input is there from the start, unnamed: it waits aside
    // until a control that takes typing has the focus.
    placeTextInput(0, "", "");
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) { focusMoved(now); });
}

void ScreenReader::nameWindow(QWidget *window)
{
    tidyViewOnce();
    markViewWindow(windowNumber(window), viewId(window).toUtf8().constData());
}

void Browser::announce(const QString &text)
{
    speak(text.toUtf8().constData());
}

EMSCRIPTEN_BINDINGS(ombrastro_screenreader)
{
    emscripten::function("ombrastroCloseLeft", &closeLeftWindows);
}
