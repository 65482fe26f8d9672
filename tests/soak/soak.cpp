// Soak run of the whole program on a real X server: thousands of random
// clicks and key presses over every window, with short key locks, checking
// after every step that the windows stay consistent, and ending through the
// close box. Not a QtTest program: it drives the navigation the way the
// executable does and reports the first broken rule.
//
// Usage: soak [SECONDS] [SEED]    (the seed is printed, to replay a run)
#include "gamewindow.h"
#include "navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QStringList kWindowNames{"Inizio", "Form1", "Form2", "Form3", "Inser"};

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::_Exit(1);
}

bool xSocketInUse(int number)
{
    QFile sockets(QStringLiteral("/proc/net/unix"));
    if (!sockets.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number) + '\n';
    const QByteArray all = sockets.readAll();
    return all.contains(name) || all.endsWith(name.chopped(1));
}

/// A private Xvfb on a free display number; ends with this process. The
/// number is chosen here, away from the low numbers that -displayfd hands
/// out: two servers that pick the same number at once can both come up on
/// it, and clients then reach the wrong one.
class XServer
{
public:
    XServer()
    {
        std::mt19937 random{std::random_device()()};
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int number = std::uniform_int_distribution<int>(100, 999)(random);
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) || xSocketInUse(number))
                continue;
            pid_ = fork();
            if (pid_ == 0) {
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                const std::string display = ':' + std::to_string(number);
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
                execlp("Xvfb", "Xvfb", display.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
                       "1024x768x24", static_cast<char *>(nullptr));
                _exit(127);
            }
            QElapsedTimer clock;
            clock.start();
            while (waitpid(pid_, nullptr, WNOHANG) == 0 && clock.elapsed() < 10000) {
                if (xSocketInUse(number)) {
                    display_ = QStringLiteral(":%1").arg(number);
                    return;
                }
                usleep(50000);
            }
            stop(); // taken meanwhile, or too slow: try another number
        }
        fail(QStringLiteral("Xvfb did not start (is it installed?)"));
    }
    ~XServer() { stop(); }
    QString display() const { return display_; }

private:
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    pid_t pid_ = -1;
    QString display_;
};

/// Counts the requests to end the program that reach the application: Qt
/// posts one when the last window closes and no other opens in its place.
class QuitCounter final : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Quit)
            ++count;
        return false;
    }
};

/// Asks the window manager's way for \a window to close: the WM_DELETE_WINDOW
/// message that a close box sends.
void pressCloseBox(QWidget *window, const QString &display)
{
    xcb_connection_t *connection = xcb_connect(display.toLatin1().constData(), nullptr);
    const auto atom = [connection](const char *name) {
        auto *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_generic_error_t *error = xcb_request_check(connection, cookie);
    xcb_disconnect(connection);
    if (error) {
        std::free(error);
        fail(QStringLiteral("the server refused the close message for %1").arg(window->objectName()));
    }
}

class Soak final : public QObject
{
public:
    Soak(Navigator &navigator, QString display, std::chrono::seconds length, quint32 seed)
        : navigator_(navigator)
        , display_(std::move(display))
        , length_(length)
        , random_(seed)
    {
        clock_.start();
    }

    void scheduleNext() { QTimer::singleShot(1ms, this, &Soak::step); }

    int steps() const { return steps_; }
    int locksEntered() const { return locksEntered_; }
    int windowsOpened() const { return windowsOpened_; }
    QString openingsByWindow() const
    {
        QStringList parts;
        for (const QString &name : kWindowNames)
            parts << QStringLiteral("%1 %2").arg(name).arg(openings_.value(name));
        return parts.join(QStringLiteral(", "));
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

    /// The five windows that are open; message boxes are not among them.
    QList<QWidget *> openWindows() const
    {
        QList<QWidget *> open;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && kWindowNames.contains(widget->objectName()))
                open << widget;
        }
        return open;
    }

    void checkInvariants(const char *when)
    {
        const QList<QWidget *> open = openWindows();
        if (open.size() != 1)
            fail(QStringLiteral("step %1 (%2): %3 windows open").arg(steps_).arg(when).arg(open.size()));
        if (navigator_.openWindow() != open.first())
            fail(QStringLiteral("step %1: the navigation lost track of %2")
                     .arg(steps_).arg(open.first()->objectName()));
        if (auto *game = qobject_cast<GameWindow *>(open.first())) {
            int pictures = 0;
            for (int stage = 1; stage <= 7; ++stage) {
                QWidget *image = game->findChild<QWidget *>(QStringLiteral("Image%1").arg(stage));
                pictures += image && image->isVisibleTo(game);
            }
            if (pictures != 1)
                fail(QStringLiteral("step %1 (%2): %3 shows %4 pictures")
                         .arg(steps_).arg(when).arg(game->objectName()).arg(pictures));
        }
        if (open.first() != lastWindow_) {
            lastWindow_ = open.first();
            ++windowsOpened_;
            ++openings_[open.first()->objectName()];
        }
    }

    void step()
    {
        if (finishing_)
            return; // the program is ending: windows are going away
        checkInvariants("before");
        if (clock_.elapsed() >= std::chrono::milliseconds(length_).count()) {
            finish();
            return;
        }
        ++steps_;
        // The next step is due whether or not this one ends in a key lock,
        // so that steps also run inside the locks.
        scheduleNext();
        if (QWidget *box = activeMessageBox()) {
            box->close();
            return;
        }
        QWidget *window = openWindows().constFirst();
        if (auto *game = qobject_cast<GameWindow *>(window)) {
            if (game->isLocked()) {
                ++locksEntered_;
                if (chance(0.3)) {
                    // Leave or restart while the letter check waits.
                    clickButton(window, chance(0.5) ? "Command28" : "Command27");
                    return;
                }
            }
        }
        if (window->objectName() == QLatin1String("Inser") && chance(0.4)) {
            typeCompanionWord(window);
            return;
        }
        const int action = pick(100);
        if (action < 35)
            clickAt(window, QPoint(pick(window->width()), pick(window->height())));
        else if (action < 75)
            clickRandomButton(window);
        else if (action < 95)
            pressRandomKey(window);
        else
            clickButton(window, "Command28");
        if (!finishing_)
            checkInvariants("after");
    }

    QWidget *activeMessageBox() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    void clickAt(QWidget *window, QPoint point)
    {
        // Through the window, as the server's events arrive: the widget
        // under the point gets the click.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    }

    void clickButton(QWidget *window, const char *name)
    {
        auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        if (button && button->isVisible())
            clickAt(window, button->mapTo(window, QPoint(pick(button->width()), pick(button->height()))));
    }

    void clickRandomButton(QWidget *window)
    {
        QList<QPushButton *> buttons;
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->isVisible())
                buttons << button;
        }
        if (!buttons.isEmpty())
            clickButton(window, buttons.at(pick(int(buttons.size())))->objectName().toLatin1().constData());
    }

    void pressRandomKey(QWidget *window)
    {
        // Letters, Tab, the space bar and Enter.
        static const char others[] = {'\t', ' ', '\r'};
        const int which = pick(29);
        QTest::keyClick(window->windowHandle(), which < 26 ? char('a' + which) : others[which - 26]);
    }

    void typeCompanionWord(QWidget *inser)
    {
        static const char *const words[] = {"cane", "Gatto", "  topo ", "perché", "a", "",
                                            "due parole", "l'ora", "c4ne", "zz", "xylofono"};
        auto *entry = inser->findChild<QLineEdit *>(QStringLiteral("Text1"));
        if (!entry)
            fail(QStringLiteral("Inser has no entry box"));
        entry->clear();
        const QByteArray word(words[pick(int(std::size(words)))]);
        if (std::all_of(word.begin(), word.end(), [](char c) { return uchar(c) < 0x80; }))
            QTest::keyClicks(entry, QString::fromLatin1(word));
        else
            entry->insert(QString::fromUtf8(word)); // as an input method would

        if (chance(0.8))
            clickButton(inser, "Command1");
    }

    void finish()
    {
        if (finishing_)
            return;
        finishing_ = true;
        QWidget *window = openWindows().constFirst();
        // A close box belongs to a window on the screen: wait until the
        // server knows the window that opened last.
        if (!QTest::qWaitForWindowExposed(window->windowHandle(), 5000))
            fail(window->objectName() + QStringLiteral(" never showed on the screen"));
        auto *game = qobject_cast<GameWindow *>(window);
        std::printf("closing %s%s with its close box after %d steps\n", qPrintable(window->objectName()),
                    game && game->isLocked() ? " during a key lock" : "", steps_);
        pressCloseBox(window, display_);
        QTimer::singleShot(15s, this, [this] {
            QStringList open;
            for (QWidget *widget : openWindows())
                open << widget->objectName();
            fail(QStringLiteral("the program did not end after the close box; open: %1")
                     .arg(open.join(QLatin1Char(' '))));
        });
    }

    Navigator &navigator_;
    QString display_;
    std::chrono::seconds length_;
    std::mt19937 random_;
    QElapsedTimer clock_;
    QWidget *lastWindow_ = nullptr;
    int steps_ = 0;
    int locksEntered_ = 0;
    int windowsOpened_ = 0;
    QHash<QString, int> openings_;
    bool finishing_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const std::chrono::seconds length(argc > 1 ? std::atoi(argv[1]) : 35);
    const quint32 seed = argc > 2 ? quint32(std::strtoul(argv[2], nullptr, 10))
                                  : quint32(std::random_device()());
    setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("soak: seed %u, %lld s\n", seed, static_cast<long long>(length.count()));
    std::fflush(stdout);

    XServer server;
    qputenv("DISPLAY", server.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");

    int code = 0;
    QuitCounter ended;
    {
        QApplication app(argc, argv);
        app.installEventFilter(&ended);
        GameWindow::setLockUnit(5ms);
        Navigator navigator({QStringLiteral(SOAK_WORD_FOLDER)});
        Soak soak(navigator, server.display(), length, seed);
        navigator.start();
        soak.scheduleNext();
        code = QApplication::exec();
        std::printf("steps %d, steps inside a lock %d, windows opened %d (%s)\n", soak.steps(),
                    soak.locksEntered(), soak.windowsOpened(), qPrintable(soak.openingsByWindow()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && kWindowNames.contains(widget->objectName()))
                fail(widget->objectName() + QStringLiteral(" still open at the end"));
        }
    }
    if (code != 0)
        fail(QStringLiteral("the event loop returned %1").arg(code));
    if (ended.count != 1)
        fail(QStringLiteral("the program ended %1 times").arg(ended.count));
    std::printf("soak: ended cleanly\n");
    return 0;
}
