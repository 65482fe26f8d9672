// What the tests of the game windows share: their controls by name, letters
// pressed with each check run to its end, and the pictures shown.

#pragma once

#include "gamewindow.h"
#include "windowtesting.h"

#include <QList>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>

namespace GameWindowTesting {

using namespace std::chrono_literals;
using namespace WindowTesting;

inline constexpr auto kShortLockUnit = 20ms;

template <typename T = QWidget>
inline T *control(QWidget *window, const QString &name)
{
    return window->findChild<T *>(name);
}

/// Waits until the key lock of \a window, with the messages after it, is over.
[[nodiscard]] inline bool waitForLockEnd(GameWindow *window)
{
    return QTest::qWaitFor([window] { return !window->isLocked(); });
}

/// Presses the letters of \a letters one after another, each check run to its end.
inline void press(GameWindow *window, const QString &letters)
{
    for (const QChar letter : letters) {
        QPushButton *key = letterKey(window, letter);
        QVERIFY(key);
        QVERIFY2(key->isVisible() && key->isEnabled(), qPrintable(QString(letter)));
        QTest::mouseClick(key, Qt::LeftButton);
        QVERIFY(waitForLockEnd(window));
    }
}

/// Lets the event loop run until twice the longest lock has passed, so that
/// anything an interrupted lock might still do would have happened.
[[nodiscard]] inline bool waitForTwoLockLengths()
{
    return letEventsRunFor(4 * kShortLockUnit);
}

/// The numbers of the pictures shown now.
inline QList<int> visibleStages(QWidget *window)
{
    QList<int> stages;
    for (int stage = 1; stage <= 7; ++stage) {
        if (control(window, QStringLiteral("Image%1").arg(stage))->isVisible())
            stages << stage;
    }
    return stages;
}

/// A game window of \a kind on \a word, shown and exposed.
inline std::unique_ptr<GameWindow> showWindow(GameWindow::Kind kind, const QString &word)
{
    auto window = createWindow(kind, word);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

} // namespace GameWindowTesting
