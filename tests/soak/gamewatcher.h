// The rules of the game in the open game window, as the soak run checks them
// after every step: its pictures, keys, mask and "Ancora".

#pragma once

#include "soakchecks.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

class GameWindow;

/// Follows the games of the game windows that open one after another: the
/// keys pressed in each game, its message and the moment "Ancora" appears.
/// A broken rule ends the run with the step it was seen at.
class GameWatcher final : public QObject
{
public:
    /// \a steps is the run's step count, named in every failure.
    explicit GameWatcher(const int &steps)
        : steps_(steps)
    {
    }

    /// A game window has just opened, with a new game: follow its keys,
    /// its message box and "Ancora".
    void watch(GameWindow *game);
    /// The rules of the game in \a game, as far as the window shows them.
    void check(GameWindow *game, const char *when);

    int games() const { return games_; }
    int messages() const { return messages_; }
    int ancoraShown() const { return ancoraShown_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void newGame();
    static bool isEndMessage(GameWindow *game, const QString &text);

    const int &steps_;
    QList<QMetaObject::Connection> watching_;
    /// The letter keys pressed in the game of the open game window.
    SoakChecks::PressedKeys pressed_;
    /// The letter keys that went down in this game.
    SoakChecks::PressedKeys wentDown_;
    /// Since when the game window's message box shows the win or the loss message.
    QElapsedTimer messageShown_;
    int games_ = 0;
    int messages_ = 0;
    int ancoraShown_ = 0;
};
