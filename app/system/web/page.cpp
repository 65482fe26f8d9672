// The page around the program: what the game needs of it before the first
// window opens, each window shown with the page's focus on the control it
// chose, and the page's own buttons, "Gioca ancora", "Scrivi le tue parole"
// and "Sfida un amico", once the last window has closed or while the game
// runs.

#include "browser.h"

#include "focuskeeper.h"
#include "pagedevice.h"
#include "pagefocus.h"
#include "screendesign.h"
#include "screenreader.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QTimer>
#include <QWidget>

#include <emscripten/bind.h>

#include <algorithm>

// The page's side of these calls is dist/web/pagina.js.

extern "C" {
void ombrastro_tellPage(const char *event); // windowevents.js
void ombrastro_styleScreen();               // qtscreen.js
void ombrastro_sharpenTitleIcons();         // qtscreen.js
void ombrastro_passEmptyPastes();           // qtscreen.js
int ombrastro_followPointer();              // pointer.js
}

namespace {

// What the page's own buttons call, in the program's own turn of events.
Browser::PageButtons g_buttons;

void press(const std::function<void()> &button)
{
    if (button)
        QTimer::singleShot(0, qApp, button);
}

void playAgain()
{
    press(g_buttons.playAgain);
}

void writeOwnWords()
{
    press(g_buttons.writeOwnWords);
}

void challengeFriend()
{
    press(g_buttons.challengeFriend);
}

// The page's design, become the touch design or the design's own (its
// pointer, become coarse or fine, or its screen resized): every window takes the
// design that holds now.
void pointerChanged(bool touch)
{
    QTimer::singleShot(0, qApp, [touch] { ScreenDesign::follow(touch); });
}

// Whether any window of the game is on the screen.
bool anyWindowShown()
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget *window) { return window->isVisible(); });
}

// Tells the page when the game's last window has gone: a window that
// closes to open the next one is followed by that one within the same
// turn, so the page is told only once a turn has passed with no window
// left. Qt's own lastWindowClosed comes only from within its exec(), which
// a page never runs.
class LastWindowWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && object->isWidgetType() && static_cast<QWidget *>(object)->isWindow() &&
            !m_checking) {
            m_checking = true;
            QTimer::singleShot(0, this, [this] {
                m_checking = false;
                if (!anyWindowShown())
                    ombrastro_tellPage("ombrastro-fine");
            });
        }
        return false;
    }

private:
    bool m_checking = false;
};

} // namespace

EMSCRIPTEN_BINDINGS(ombrastro_page)
{
    emscripten::function("ombrastroPlayAgain", &playAgain);
    emscripten::function("ombrastroWriteOwnWords", &writeOwnWords);
    emscripten::function("ombrastroChallengeFriend", &challengeFriend);
    emscripten::function("ombrastroPointerChanged", &pointerChanged);
}

bool Browser::isBrowser()
{
    return true;
}

void Browser::leave(QWidget *window)
{
    PageFocus::closeAfterNextFocus(window);
}

void Browser::prepare(PageButtons buttons)
{
    // The faces the windows have on Linux: Qt for the web builds in none.
    // DejaVu Sans is the stand-in for Tahoma and, as Qt's font database
    // here names it, the default font and every face's fallback.
    for (const char *face : {":/web-fonts/LiberationSans-Regular.ttf", ":/web-fonts/LiberationSans-Bold.ttf",
                             ":/web-fonts/LiberationSansNarrow-Regular.ttf", ":/web-fonts/DejaVuSans.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(face));

    static PageDevice device;
    Device::install(&device);
    ScreenReader::installShownTexts();
    PageFocus::follow();
    ombrastro_passEmptyPastes();
    // Each window's design follows the page's pointer and screen, from the
    // first window on.
    ScreenDesign::follow(ombrastro_followPointer() != 0);

    // The page stays when the last window closes: it says that the game is
    // over and offers to play again.
    g_buttons = std::move(buttons);
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(new LastWindowWatcher(qApp));
    // What Qt's exec(), which a page never runs, does first: the application
    // becomes the root of the screen reader's view.
    QAccessible::setRootObject(qApp);
}

void Browser::show(QWidget *window)
{
    // The page activates a window while showing it, before its controls count
    // as shown: Qt then moves the focus on from the control the window chose
    // to the next one in the tab order. With no control chosen yet, it starts
    // from the first one, where every window puts its focus.
    QWidget *chosen = window->focusWidget();
    if (chosen)
        chosen->clearFocus();
    PageFocus::awaitFocusOn(chosen ? chosen : window);
    window->setVisible(true);

    ScreenReader::turnOnViewOnce();
    ScreenReader::nameWindow(window);
    ombrastro_styleScreen();
    ombrastro_sharpenTitleIcons();
    ombrastro_tellPage("ombrastro-finestra");

    if (chosen)
        new FocusKeeper(window, chosen);
}
