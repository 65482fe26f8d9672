// What the tests of the navigation share: a navigation started on a folder
// of the test's own, the word file written there, and steps through the
// windows as a player clicks them.

#pragma once

#include "gamewindow.h"
#include "navigator.h"
#include "windowtesting.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

namespace NavigationTesting {

using namespace std::chrono_literals;
using namespace WindowTesting;

inline constexpr auto kShortLockUnit = 20ms;

/// Clicks "Window.Button" for each step; the entry window gets the word "cane" first.
inline void clickSteps(const QStringList &steps)
{
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char('.'));
        if (parts.first() == QLatin1String("Inser"))
            control<QLineEdit>("Inser", "Text1")->setText(QStringLiteral("cane"));
        click(parts.first(), parts.last());
        QCOMPARE(openWindows().size(), 1);
    }
}

GameWindow *gameWindow(const QString &name)
{
    return qobject_cast<GameWindow *>(window(name));
}

/// Presses each letter and waits until its check, messages included, is over.
inline void pressLetters(const QString &windowName, const QString &letters)
{
    for (const QChar letter : letters) {
        click(windowName, QStringLiteral("Command%1").arg(letter.unicode() - u'A' + 1));
        GameWindow *game = gameWindow(windowName);
        QVERIFY(game);
        QVERIFY(QTest::qWaitFor([game] { return !game->isLocked(); }));
    }
}

/// Lets the event loop run until twice the longest key lock has passed, so
/// that anything an interrupted lock might still do would have happened.
[[nodiscard]] inline bool waitForTwoLockLengths()
{
    return letEventsRunFor(4 * kShortLockUnit);
}

QMessageBox *messageBox()
{
    const QList<QMessageBox *> boxes = messageBoxes();
    return boxes.isEmpty() ? nullptr : boxes.first();
}

/// A navigation on a folder of its own, started and ended around each test.
class NavigationFixture
{
public:
    void start()
    {
        GameWindow::setLockUnit(kShortLockUnit);
        folder_ = std::make_unique<QTemporaryDir>();
        navigator_ = std::make_unique<Navigator>(QStringList{folder_->path()});
        navigator_->start();
    }

    void finish()
    {
        navigator_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(openWindows().isEmpty());
        folder_.reset();
    }

    void writeWordFile(const QByteArray &bytes)
    {
        QFile file(folder_->filePath(QStringLiteral("Parole.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The word-file message that the start window's second button brings
    // up: over Inizio without a word file, over Form2 with one that has lines
    // left out.
    QMessageBox *messageAfterSecondButton(const QByteArray &file)
    {
        if (!file.isEmpty())
            writeWordFile(file);
        click("Inizio", "Command2");
        return messageBox();
    }

    Navigator &navigator() { return *navigator_; }
    QString folder() const { return folder_->path(); }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Navigator> navigator_;
};

} // namespace NavigationTesting
