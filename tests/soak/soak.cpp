// Soak run of the whole program on a real X server: thousands of random
// clicks and key presses over every window, with short key locks, checking
// after every step that the windows stay consistent and that the game in the
// open game window follows its rules, and ending through the close box. Not
// a QtTest program: it drives the navigation the way the executable does and
// reports the first broken rule.
//
// The rules checked after every step:
// - exactly one of the five windows is open (a message box is none of them);
// - a game window shows exactly one gallows picture, the stage that its miss
//   count names;
// - the mask shows the word's first and last characters, and at every inner
//   position a "-" or the word's own character; a letter is shown at every
//   inner position where the word has it once its key has been pressed in
//   this game, and nowhere before;
// - the 26 letter keys are all disabled while a key lock lasts, all enabled
//   otherwise;
// - a pressed key stays hidden until the next game, and the others show;
// - "Ancora" shows only with the win or the loss message, and appears no
//   sooner than that message's two-unit lock has passed.
//
// Usage: scripts/with-xserver -- soak [SECONDS] [SEED]
// (the seed is printed, to replay a run)
#include "gamewatcher.h"
#include "gamewindow.h"
#include "navigator.h"
#include "soakchecks.h"
#include "windowtesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace std::chrono_literals;
using namespace SoakChecks;

namespace {

class Soak final : public QObject
{
public:
    Soak(Navigator &navigator, std::chrono::seconds length, quint32 seed)
        : navigator_(navigator)
        , length_(length)
        , random_(seed)
    {
        clock_.start();
    }

    void scheduleNext() { QTimer::singleShot(1ms, this, &Soak::step); }

    int steps() const { return steps_; }
    int locksEntered() const { return locksEntered_; }
    int windowsOpened() const { return windowsOpened_; }
    int games() const { return watcher_.games(); }
    int messages() const { return watcher_.messages(); }
    int ancoraShown() const { return watcher_.ancoraShown(); }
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
        QWidget *window = open.first();
        if (navigator_.openWindow() != window)
            fail(QStringLiteral("step %1: the navigation lost track of %2")
                     .arg(steps_).arg(window->objectName()));
        if (window != lastWindow_) {
            lastWindow_ = window;
            ++windowsOpened_;
            ++openings_[window->objectName()];
            if (auto *game = qobject_cast<GameWindow *>(window))
                watcher_.watch(game);
        }
        if (auto *game = qobject_cast<GameWindow *>(window))
            watcher_.check(game, when);
    }


    void step()
    {
        if (finishing_)
            return; // the program is ending: windows are going away
        if (acting_ > 0 && !openGameLocked()) {
            // The events of a step's click or key handled by the test
            // library run this timer too: no player acts between pressing
            // and letting go, only during a lock.
            scheduleNext();
            return;
        }
        checkInvariants("before");
        if (clock_.elapsed() >= std::chrono::milliseconds(length_).count()) {
            finish();
            return;
        }
        ++steps_;
        // The next step is due whether or not this one ends in a key lock,
        // so that steps also run inside the locks.
        scheduleNext();
        ++acting_;
        const auto acted = qScopeGuard([this] { --acting_; });
        if (QWidget *box = activeMessageBox()) {
            box->close();
            return;
        }
        QWidget *window = openWindows().constFirst();
        auto *game = qobject_cast<GameWindow *>(window);
        // A step taken inside a lock may end it ("Ancora", "Menu"); the
        // next step's check looks at the result.
        const bool insideLock = game && game->isLocked();
        if (game) {
            if (insideLock) {
                ++locksEntered_;
                // Restart or leave while the letter check waits, but not so
                // often that games never reach their end.
                if (chance(0.15)) {
                    clickButton(window, "Command27");
                    return;
                }
                if (chance(0.03)) {
                    clickButton(window, "Command28");
                    return;
                }
            }
        }
        if (window->objectName() == QLatin1String("Inser") && chance(0.4)) {
            typeCompanionWord(window);
            return;
        }
        // In a game window, guesses come first, so that games are won and
        // lost; "Menu" comes seldom there.
        const int action = pick(100);
        if (game && action < 40)
            clickRandomLetterKey(window);
        else if (action < 60)
            clickAt(window, QPoint(pick(window->width()), pick(window->height())));
        else if (action < 80)
            clickRandomButton(window);
        else if (action < 97)
            pressRandomKey(window);
        else if (!game || action < 98)
            clickButton(window, "Command28");
        if (!finishing_ && !insideLock)
            checkInvariants("after");
    }

    bool openGameLocked() const
    {
        const QList<QWidget *> open = openWindows();
        auto *game = open.size() == 1 ? qobject_cast<GameWindow *>(open.first()) : nullptr;
        return game && game->isLocked();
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

    void clickRandomLetterKey(QWidget *game)
    {
        QList<int> shown;
        for (int index = 0; index < kLetterCount; ++index) {
            if (letterKey(game, index)->isVisible())
                shown << index;
        }
        if (!shown.isEmpty()) {
            const QByteArray name = "Command" + QByteArray::number(shown.at(pick(int(shown.size()))) + 1);
            clickButton(game, name.constData());
        }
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
        pressCloseBox(window);
        QTimer::singleShot(15s, this, [this] {
            QStringList open;
            for (QWidget *widget : openWindows())
                open << widget->objectName();
            fail(QStringLiteral("the program did not end after the close box; open: %1")
                     .arg(open.join(QLatin1Char(' '))));
        });
    }

    Navigator &navigator_;
    std::chrono::seconds length_;
    std::mt19937 random_;
    QElapsedTimer clock_;
    QPointer<QWidget> lastWindow_;
    int steps_ = 0;
    GameWatcher watcher_{steps_};
    /// Steps whose click or key is being handled now.
    int acting_ = 0;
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

    // Random clicks belong on a screen of our own, never on a desktop.
    if (qEnvironmentVariableIsEmpty("OMBRASTRO_XSERVER_PID") || qEnvironmentVariableIsEmpty("DISPLAY"))
        fail(QStringLiteral("run the soak on a private X server: scripts/with-xserver -- soak ..."));
    qputenv("QT_QPA_PLATFORM", "xcb");

    int code = 0;
    WindowTesting::QuitCounter ended;
    {
        QApplication app(argc, argv);
        app.installEventFilter(&ended);
        GameWindow::setLockUnit(kLockUnit);
        Navigator navigator({QStringLiteral(SOAK_WORD_FOLDER)});
        Soak soak(navigator, length, seed);
        navigator.start();
        soak.scheduleNext();
        code = QApplication::exec();
        std::printf("steps %d, steps inside a lock %d, windows opened %d (%s)\n", soak.steps(),
                    soak.locksEntered(), soak.windowsOpened(), qPrintable(soak.openingsByWindow()));
        std::printf("games %d, win or loss messages %d, \"Ancora\" appeared %d times\n", soak.games(),
                    soak.messages(), soak.ancoraShown());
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
