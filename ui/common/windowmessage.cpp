// A message box that stays over its window, whole on the screen.
#include "windowmessage.h"

#include "screendesign.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

namespace {

// In the touch design a message is as wide as the screen, up to this: on a
// tablet, lines that still read at a glance.
constexpr int kTouchMessageWidth = 640;

// On X11 a window manager places a new window when it maps it, so where the
// window is becomes known only once it is exposed; without a window manager
// it is exposed at once, where the program put it. A Wayland compositor
// places a message by its transient parent itself, and the offscreen
// platform has no window manager.
bool placedWhenMapped()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

WindowMessage::WindowMessage(Icon icon, const QString &title, const QString &text, QWidget *window)
    : QMessageBox(icon, title, text, QMessageBox::Ok, window)
{
    // The text may quote a file: show it as it stands, never as markup.
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
}

void WindowMessage::showOverWindow()
{
    QWindow *owner = ownersWindow();
    if (!owner || owner->isExposed() || !placedWhenMapped()) {
        show();
        return;
    }
    // The message is a child of the window: closing the window before it is
    // exposed takes the message, and this filter, with it.
    owner->installEventFilter(this);
}

bool WindowMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == ownersWindow() && ownersWindow()->isExposed()) {
        watched->removeEventFilter(this);
        show();
    }
    return QMessageBox::eventFilter(watched, event);
}

void WindowMessage::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && !touch_ && parentWidget()
        && ScreenDesign::hasTouchDesign(parentWidget()->window()))
        takeTouchDesign();
    // The box takes its final size here, and Qt centres it by a guess at the
    // window's frame; the native window is not mapped yet, so the message
    // appears where it is moved now.
    QMessageBox::showEvent(event);
    if (!event->spontaneous()) {
        fitTouchDesign();
        setGeometry(centredGeometry());
    }
}

bool WindowMessage::event(QEvent *event)
{
    // QMessageBox sizes itself again for its design whenever its layout
    // asks: the touch design's width follows.
    const bool result = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible())
        fitTouchDesign();
    return result;
}

// The text and buttons of the touch design; the size follows in
// fitTouchDesign(), once QMessageBox has found its own.
void WindowMessage::takeTouchDesign()
{
    touch_ = true;
    setFont(ScreenDesign::withPixelSize(font(), ScreenDesign::kTouchBodyPixels));
    for (QAbstractButton *button : buttons())
        button->setMinimumSize(std::max(button->minimumWidth(), 2 * ScreenDesign::kTouchTarget),
                               ScreenDesign::kTouchTarget);
    // A turned device: as wide as the screen is now, and over the window
    // where it is laid out again.
    if (const QWindow *owner = ownersWindow()) {
        if (QScreen *screen = owner->screen())
            connect(screen, &QScreen::availableGeometryChanged, this, &WindowMessage::screenChanged);
    }
}

// In the touch design: as wide as the screen lets it, up to
// kTouchMessageWidth, and no higher than the screen, frames included.
void WindowMessage::fitTouchDesign()
{
    const QWindow *owner = ownersWindow();
    if (!touch_ || !owner || !owner->screen())
        return;
    const QMargins margins = owner->frameMargins();
    const QSize room = owner->screen()->availableGeometry().size().shrunkBy(margins);
    const int width = std::min(room.width(), std::max(this->width(), kTouchMessageWidth));
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                      : layout()->totalMinimumSize().height();
    setFixedSize(width, std::min(height, room.height()));
}

void WindowMessage::screenChanged()
{
    if (!isVisible())
        return;
    fitTouchDesign();
    setGeometry(centredGeometry());
}

QWindow *WindowMessage::ownersWindow() const
{
    return parentWidget() ? parentWidget()->window()->windowHandle() : nullptr;
}

// The message's geometry, frame excluded, with its frame centred on the
// window's frame and kept on the window's screen as far as it fits, so that
// its button stays in reach. The message's own frame is not known before it
// is mapped: it is taken to be like the window's.
QRect WindowMessage::centredGeometry() const
{
    const QWindow *owner = ownersWindow();
    if (!owner)
        return geometry();
    const QMargins margins = owner->frameMargins();
    QRect frame = QRect(QPoint(), size()).marginsAdded(margins);
    frame.moveCenter(owner->frameGeometry().center());
    if (const QScreen *screen = owner->screen()) {
        const QRect available = screen->availableGeometry();
        frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
        frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
    }
    return frame.marginsRemoved(margins);
}
