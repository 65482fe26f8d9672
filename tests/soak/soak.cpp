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
#include "gallowsstages.h"
#include "game.h"
#include "gamewindow.h"
#include "navigator.h"
#include "windowtesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace std::chrono_literals;

namespace {

const QStringList kWindowNames{"Inizio", "Form1", "Form2", "Form3", "Inser"};

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::_Exit(1);
}

constexpr auto kLockUnit = 5ms;
constexpr int kLetterCount = GameWindow::kLetterCount;
using PressedKeys = std::bitset<kLetterCount>;

template<typename T>
T *control(QWidget *window, const QString &name)
{
    auto *found = window->findChild<T *>(name);
    if (!found)
        fail(QStringLiteral("%1 has no %2").arg(window->objectName(), name));
    return found;
}

QPushButton *letterKey(QWidget *window, int index)
{
    return control<QPushButton>(window, QStringLiteral("Command%1").arg(index + 1));
}

QString characterText(uint character)
{
    const auto code = char32_t(character);
    return QString::fromUcs4(&code, 1);
}

/// What is wrong with \a mask as the mask of \a secret after the keys in
/// \a pressed, or an empty text. Characters are code points, as in the game.
QString maskProblem(const QString &secret, const QString &mask, const PressedKeys &pressed)
{
    const QList<uint> word = secret.toUcs4();
    const QList<uint> shown = mask.toUcs4();
    const QString quoted = QStringLiteral("\"%1\" for \"%2\"").arg(mask, secret);
    if (shown.size() != word.size())
        return QStringLiteral("the mask %1 has another length").arg(quoted);
    if (shown.first() != word.first() || shown.last() != word.last())
        return QStringLiteral("the mask %1 lost the first or the last character").arg(quoted);
    const auto keyPressed = [&pressed](uint character) {
        return character >= 'A' && character <= 'Z' && pressed.test(character - 'A');
    };
    for (qsizetype i = 1; i + 1 < word.size(); ++i) {
        if (shown[i] != '-' && shown[i] != word[i])
            return QStringLiteral("the mask %1 shows a character of its own at %2").arg(quoted).arg(i + 1);
        if (shown[i] == word[i] && word[i] != '-' && !keyPressed(word[i]))
            return QStringLiteral("the mask %1 shows %2, whose key was not pressed")
                .arg(quoted, characterText(word[i]));
    }
    for (qsizetype i = 1; i + 1 < word.size(); ++i) {
        if (shown[i] == '-' && word[i] != '-' && keyPressed(word[i])) {
            const bool elsewhere = std::any_of(shown.begin() + 1, shown.end() - 1,
                                               [&](uint c) { return c == word[i]; });
            return QStringLiteral("the mask %1 hides the pressed %2 at %3%4")
                .arg(quoted, characterText(word[i]))
                .arg(i + 1)
                .arg(elsewhere ? QStringLiteral(" but shows it elsewhere") : QString());
        }
    }
    return {};
}

/// Asks the window manager's way for \a window to close: the WM_DELETE_WINDOW
/// message that a close box sends.
void pressCloseBox(QWidget *window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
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
    int games() const { return games_; }
    int messages() const { return messages_; }
    int ancoraShown() const { return ancoraShown_; }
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
                watchNewWindow(game);
        }
        if (auto *game = qobject_cast<GameWindow *>(window))
            checkGame(game, when);
    }

    /// A game window has just opened, with a new game: follow its keys,
    /// its message box and "Ancora".
    void watchNewWindow(GameWindow *game)
    {
        for (const QMetaObject::Connection &connection : std::as_const(watching_))
            disconnect(connection);
        watching_.clear();
        messageShown_.invalidate();
        newGame();
        for (int index = 0; index < kLetterCount; ++index) {
            // A key may go down and come up without a click, and a check
            // may come while the window still handles a click. So a key
            // counts as pressed once a check finds it hidden after it went
            // down in this game.
            watching_ << connect(letterKey(game, index), &QAbstractButton::pressed, this,
                                 [this, index] { wentDown_.set(std::size_t(index)); });
        }
        auto *ancora = control<QPushButton>(game, QStringLiteral("Command27"));
        if (game->objectName() != QLatin1String("Form3")) {
            // On Form1 and Form2 "Ancora" starts the next game in the same
            // window; the window's own handler has run by now.
            watching_ << connect(ancora, &QAbstractButton::clicked, this, [this] { newGame(); });
        }
        ancora->installEventFilter(this); // once: the window is new
        auto *message = control<QLineEdit>(game, QStringLiteral("Text1"));
        watching_ << connect(message, &QLineEdit::textChanged, this, [this, game](const QString &text) {
            if (isEndMessage(game, text)) {
                messageShown_.start();
                ++messages_;
            } else {
                messageShown_.invalidate();
            }
        });
    }

    void newGame()
    {
        pressed_.reset();
        wentDown_.reset();
        ++games_;
    }

    static bool isEndMessage(GameWindow *game, const QString &text)
    {
        return text == Game::WinMessage() || text == game->game().LossMessage();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The moment "Ancora" appears: only after a message, once the
        // message's lock of two units is over.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("Command27")) {
            auto *game = qobject_cast<GameWindow *>(static_cast<QWidget *>(watched)->window());
            if (game && game->game().secretWord().size() >= 2) {
                auto *message = control<QLineEdit>(game, QStringLiteral("Text1"));
                if (!message->isVisibleTo(game) || !isEndMessage(game, message->text()))
                    fail(QStringLiteral("step %1: \"Ancora\" appeared on %2 without a message (\"%3\")")
                             .arg(steps_).arg(game->objectName(), message->text()));
                const std::chrono::nanoseconds lock = 2 * kLockUnit;
                if (!messageShown_.isValid() || messageShown_.nsecsElapsed() < lock.count())
                    fail(QStringLiteral("step %1: \"Ancora\" appeared on %2 %3 ms after the message, "
                                        "before the message's lock was over")
                             .arg(steps_).arg(game->objectName())
                             .arg(messageShown_.isValid() ? messageShown_.elapsed() : -1));
                ++ancoraShown_;
            }
        }
        return QObject::eventFilter(watched, event);
    }

    /// The rules of the game in \a game, as far as the window shows them.
    void checkGame(GameWindow *game, const char *when)
    {
        const auto broken = [this, game, when](const QString &what) {
            fail(QStringLiteral("step %1 (%2), %3: %4").arg(steps_).arg(when).arg(game->objectName(), what));
        };
        const Game &state = game->game();

        int pictures = 0;
        int shownStage = 0;
        for (int stage = 1; stage <= GallowsStages::kStageCount; ++stage) {
            if (control<QWidget>(game, QStringLiteral("Image%1").arg(stage))->isVisibleTo(game)) {
                ++pictures;
                shownStage = stage;
            }
        }
        if (pictures != 1)
            broken(QStringLiteral("%1 pictures show").arg(pictures));
        if (state.misses() < 0)
            broken(QStringLiteral("%1 misses").arg(state.misses()));
        if (shownStage != GallowsStages::stageForMisses(state.misses()))
            broken(QStringLiteral("Image%1 shows after %2 misses").arg(shownStage).arg(state.misses()));

        const bool locked = game->isLocked();
        int enabledKeys = 0;
        for (int index = 0; index < kLetterCount; ++index)
            enabledKeys += letterKey(game, index)->isEnabled();
        if (enabledKeys != (locked ? 0 : kLetterCount))
            broken(QStringLiteral("%1 letter keys enabled %2 a lock")
                       .arg(enabledKeys).arg(locked ? QStringLiteral("during") : QStringLiteral("outside")));

        // A word too short to play has no game: the window says so instead.
        if (state.secretWord().toUcs4().size() < 2)
            return;

        for (int index = 0; index < kLetterCount; ++index) {
            const auto bit = std::size_t(index);
            const bool hidden = letterKey(game, index)->isHidden();
            if (hidden && !pressed_.test(bit) && wentDown_.test(bit))
                pressed_.set(bit);
            if (hidden != pressed_.test(bit))
                broken(QStringLiteral("key %1 %2").arg(QChar(u'A' + index))
                           .arg(hidden ? QStringLiteral("is hidden but was not pressed in this game")
                                       : QStringLiteral("shows again after it was pressed")));
        }

        const QString mask = control<QLineEdit>(game, QStringLiteral("Text2"))->text();
        if (mask != state.maskedWord())
            broken(QStringLiteral("Text2 shows \"%1\", the game's mask is \"%2\"").arg(mask, state.maskedWord()));
        if (const QString problem = maskProblem(state.secretWord(), mask, pressed_); !problem.isEmpty())
            broken(problem);

        auto *ancora = control<QPushButton>(game, QStringLiteral("Command27"));
        auto *message = control<QLineEdit>(game, QStringLiteral("Text1"));
        if (ancora->isVisibleTo(game)
            && (!message->isVisibleTo(game) || !isEndMessage(game, message->text())))
            broken(QStringLiteral("\"Ancora\" shows without a message (\"%1\")").arg(message->text()));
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
    QList<QMetaObject::Connection> watching_;
    /// The letter keys pressed in the game of the open game window.
    PressedKeys pressed_;
    /// The letter keys that went down in this game.
    PressedKeys wentDown_;
    /// Since when the game window's message box shows the win or the loss message.
    QElapsedTimer messageShown_;
    int steps_ = 0;
    /// Steps whose click or key is being handled now.
    int acting_ = 0;
    int games_ = 0;
    int messages_ = 0;
    int ancoraShown_ = 0;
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
