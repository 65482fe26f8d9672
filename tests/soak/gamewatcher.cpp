// The rules of the game in the open game window, checked after every step.
#include "gamewatcher.h"

#include "gallowsstages.h"
#include "game.h"
#include "gamewindow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace SoakChecks;

void GameWatcher::watch(GameWindow *game)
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

void GameWatcher::newGame()
{
    pressed_.reset();
    wentDown_.reset();
    ++games_;
}

bool GameWatcher::isEndMessage(GameWindow *game, const QString &text)
{
    return text == Game::WinMessage() || text == game->game().LossMessage();
}

bool GameWatcher::eventFilter(QObject *watched, QEvent *event)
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

void GameWatcher::check(GameWindow *game, const char *when)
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
