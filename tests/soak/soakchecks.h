// What the soak run checks with: the five windows' names, failing at once
// with the broken rule, the controls by name, the mask's rule and the close
// box pressed as the window manager presses it.

#pragma once

#include "gamewindow.h"

#include <QPushButton>
#include <QString>
#include <QStringList>

#include <bitset>
#include <chrono>

namespace SoakChecks {

using namespace std::chrono_literals;

inline const QStringList kWindowNames{"Inizio", "Form1", "Form2", "Form3", "Inser"};

inline constexpr auto kLockUnit = 5ms;
inline constexpr int kLetterCount = GameWindow::kLetterCount;
using PressedKeys = std::bitset<kLetterCount>;

/// Reports \a what as the broken rule and ends the run.
[[noreturn]] void fail(const QString &what);

template<typename T>
T *control(QWidget *window, const QString &name)
{
    auto *found = window->findChild<T *>(name);
    if (!found)
        fail(QStringLiteral("%1 has no %2").arg(window->objectName(), name));
    return found;
}

QPushButton *letterKey(QWidget *window, int index);

QString characterText(uint character);

/// What is wrong with \a mask as the mask of \a secret after the keys in
/// \a pressed, or an empty text. Characters are code points, as in the game.
QString maskProblem(const QString &secret, const QString &mask, const PressedKeys &pressed);

/// Asks the window manager's way for \a window to close: the WM_DELETE_WINDOW
/// message that a close box sends.
void pressCloseBox(QWidget *window);

} // namespace SoakChecks
