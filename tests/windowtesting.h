#pragma once

// What the tests of the windows share: finding the open windows and their
// controls by objectName, clicking as a player, and telling whether the
// program ends by itself. Header only; every function is inline.

#include "builtinwords.h"
#include "gamewindow.h"
#include "wordfile.h"
#include "wordlist.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace WindowTesting {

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

/// A game window of \a kind, loaded and not yet shown; Form2 and Form3 play
/// \a word, Form1 a word of the built-in table.
inline std::unique_ptr<GameWindow> createWindow(GameWindow::Kind kind, const QString &word)
{
    switch (kind) {
    case GameWindow::Kind::Form1: {
        WordList table;
        BuiltinWords::loadInto(table);
        return std::unique_ptr<GameWindow>(GameWindow::createForm1(std::move(table)));
    }
    case GameWindow::Kind::Form2: {
        WordFileResult file;
        file.status = WordFileResult::Status::Ok;
        file.words = QStringList{word};
        WordList words;
        WordFile::fillWordList(file, words);
        return std::unique_ptr<GameWindow>(GameWindow::createForm2(std::move(words)));
    }
    case GameWindow::Kind::Form3:
        return std::unique_ptr<GameWindow>(GameWindow::createForm3(word));
    }
    return nullptr;
}

/// The letter key of a game window for \a letter, "A" to "Z".
inline QPushButton *letterKey(QWidget *window, QChar letter)
{
    return window->findChild<QPushButton *>(QStringLiteral("Command%1").arg(letter.unicode() - u'A' + 1));
}

/// The visible top-level window with this objectName, if any.
inline QWidget *window(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

/// Names of the visible top-level windows, message boxes left aside.
inline QStringList openWindows()
{
    QStringList names;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMessageBox *>(widget))
            names << widget->objectName();
    }
    names.sort();
    return names;
}

/// The visible message boxes, all of them or those with this objectName.
inline QList<QMessageBox *> messageBoxes(const QString &name = QString())
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && (name.isEmpty() || box->objectName() == name))
            boxes << box;
    }
    return boxes;
}

template <typename T = QWidget>
T *control(const QString &windowName, const QString &name)
{
    QWidget *top = window(windowName);
    return top ? top->findChild<T *>(name) : nullptr;
}

/// Clicks a button of an open window, as the player does.
inline void click(const QString &windowName, const QString &button)
{
    auto *target = control<QPushButton>(windowName, button);
    QVERIFY2(target, qPrintable(windowName + QLatin1Char('.') + button));
    QTest::mouseClick(target, Qt::LeftButton);
    // Closed windows go away for real, as they would in the running program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Runs \a steps as a handler of the event loop, the way the program runs its
/// handlers, and tells whether the program then ends by itself: Qt quits once
/// the last window has closed, unless the same handler opened another.
inline bool programEndsAfter(const std::function<void()> &steps)
{
    QuitCounter quits;
    qApp->installEventFilter(&quits);
    QTimer::singleShot(0, qApp, [&steps] {
        steps();
        // The quit is a posted event: deliver it before leaving the loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    qApp->removeEventFilter(&quits);
    return quits.count > 0;
}

/// Empty when \a message is centred over the frame of \a window, or as near
/// its centre as the screen lets it (on the screen, against the edge that
/// kept it from the centre); otherwise what is wrong.
inline QString placementFault(const QWidget *message, const QWidget *window)
{
    const QRect frame = message->frameGeometry();
    const QRect screen = message->screen()->availableGeometry();
    const QPoint offset = frame.center() - window->frameGeometry().center();
    const auto describe = [&](const char *fault) {
        return QStringLiteral("%1: message %2,%3 %4x%5, off the centre by %6,%7")
            .arg(QLatin1String(fault))
            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
            .arg(offset.x()).arg(offset.y());
    };
    if (!screen.contains(frame))
        return describe("not on the screen");
    if ((offset.x() > 1 && frame.left() != screen.left()) || (offset.x() < -1 && frame.right() != screen.right()))
        return describe("not centred across");
    if ((offset.y() > 1 && frame.top() != screen.top()) || (offset.y() < -1 && frame.bottom() != screen.bottom()))
        return describe("not centred down");
    return {};
}

/// Lets the event loop run for \a time, so that anything a stopped timer
/// might still have done would have happened by then.
[[nodiscard]] inline bool letEventsRunFor(std::chrono::milliseconds time)
{
    bool passed = false;
    QTimer::singleShot(time, [&passed] { passed = true; });
    return QTest::qWaitFor([&passed] { return passed; });
}

} // namespace WindowTesting
