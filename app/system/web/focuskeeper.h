// Keeps the page's focus on the control that a window chose as it opens.

#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

/// Keeps the page's focus on the control a window chose as it opens.
///
/// Should the page's activation of a window still leave the focus elsewhere
/// than on the control the window chose (a window that opens while another is
/// still closing is activated once more later), each activation, until the
/// player first presses a key, clicks or touches, gives the chosen control its
/// focus back once the page is done: at once, the page's text input would be
/// left with nothing to type into. The keeper belongs to the window.
class FocusKeeper final : public QObject
{
public:
    FocusKeeper(QWidget *window, QWidget *chosen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Again { Always, OnlyIfMoved };

    void giveBackLater(Again again);

    QWidget *window_;
    QPointer<QWidget> chosen_;
    bool playerActed_ = false;
    bool firstPending_ = true;
};
