// A message box that stays over its window, whole on the screen.

#pragma once

#include <QMessageBox>

class QWindow;

/// A message about one window, shown over it.
///
/// The message leaves the window usable: its keys, "Menu" and its close box
/// act while the message is up, and closing the window takes the message
/// with it. It is a transient child of the window, and it appears centred
/// over the window's frame, already in place when it is first drawn. Over a
/// window in the touch design it takes that design too: larger text and
/// buttons, as wide as the screen allows.
class WindowMessage final : public QMessageBox
{
    Q_OBJECT

public:
    /// A message over \a window, a top-level window that has been shown.
    WindowMessage(Icon icon, const QString &title, const QString &text, QWidget *window);

    /// Shows the message once its window is in place: on X11, where a
    /// window manager may still be placing a window that has only just been
    /// opened, once the window is exposed; elsewhere at once.
    void showOverWindow();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWindow *ownersWindow() const;
    QRect centredGeometry() const;
    void takeTouchDesign();
    void fitTouchDesign();
    void screenChanged();

    bool touch_ = false;
};
