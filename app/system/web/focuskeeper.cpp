// Keeps the page's focus on the control that a window chose as it opens,
// until the player acts.

#include "focuskeeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FocusKeeper::FocusKeeper(QWidget *window, QWidget *chosen)
    : QObject(window)
    , window_(window)
    , chosen_(chosen)
{
    qApp->installEventFilter(this);
    // Given anew even where Qt left it: the page has put its own focus on
    // the window's canvas meanwhile, and a line edit's text input needs
    // the focus to come to it again.
    giveBackLater(Again::Always);
}

bool FocusKeeper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        // The player has taken over: a give-back after an activation
        // already on its way is dropped too, but not the first one,
        // which the text input needs.
        playerActed_ = true;
        qApp->removeEventFilter(this);
        if (!firstPending_)
            deleteLater();
        break;
    case QEvent::WindowActivate:
        if (watched == window_)
            giveBackLater(Again::OnlyIfMoved);
        break;
    default:
        break;
    }
    return false;
}

void FocusKeeper::giveBackLater(Again again)
{
    QTimer::singleShot(0, this, [this, again] {
        if (again == Again::Always) {
            firstPending_ = false;
            if (playerActed_)
                deleteLater();
        }
        // A message shown over the window meanwhile keeps the focus.
        const QWidget *active = QApplication::activeWindow();
        if (!chosen_ || !chosen_->isVisible() || !chosen_->isEnabled() || (active && active != window_)
            || (again == Again::OnlyIfMoved && (playerActed_ || QApplication::focusWidget() == chosen_)))
            return;
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        chosen_->setFocus(Qt::OtherFocusReason);
    });
}
