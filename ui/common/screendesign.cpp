// Which of its two designs a window has, and the window laid out again
// whenever that may change.
#include "screendesign.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

namespace {

bool g_following = false;
bool g_touchScreen = false;

QMargins frameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect availableArea(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

/// Keeps one window in the design that holds for it: laid out when shown,
/// when resized, when the screen changes and when the page reports another
/// pointer.
class DesignKeeper final : public QObject
{
public:
    DesignKeeper(QWidget *window, QSize designSize, std::function<void(bool)> layOut)
        : QObject(window)
        , window_(window)
        , designSize_(designSize)
        , layOut_(std::move(layOut))
    {
        window->installEventFilter(this);
        for (QScreen *screen : QGuiApplication::screens())
            watch(screen);
        connect(qApp, &QGuiApplication::screenAdded, this, &DesignKeeper::watch);
        keepers().push_back(this);
        layOut_(false);
    }

    ~DesignKeeper() override { std::erase(keepers(), this); }

    static std::vector<DesignKeeper *> &keepers()
    {
        static std::vector<DesignKeeper *> all;
        return all;
    }

    // Puts the window in the design that holds now and lays it out.
    void apply()
    {
        if (applying_)
            return;
        applying_ = true;
        touch_ = ScreenDesign::isTouch(window_, designSize_);
        if (touch_) {
            const QRect area = ScreenDesign::touchArea(window_);
            if (area.isValid() && window_->geometry() != area)
                window_->setGeometry(area);
        } else if (window_->size() != designSize_) {
            window_->resize(designSize_);
            if (window_->isVisible()) {
                QRect frame(window_->frameGeometry().topLeft(), designSize_.grownBy(frameMargins(window_)));
                frame.moveCenter(availableArea(window_).center());
                window_->move(frame.topLeft());
            }
        }
        applying_ = false;
        layOut_(touch_);
    }

    const QWidget *window() const { return window_; }
    bool touch() const { return touch_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_) {
            if (event->type() == QEvent::Show) {
                apply();
                // A window system may know the frame only once the window
                // is on the screen (a web page's title bar): fitted again
                // then, so that the title stays on the screen.
                QTimer::singleShot(0, this, [this] {
                    if (window_->isVisible())
                        apply();
                });
            }
            else if (event->type() == QEvent::Resize && !applying_)
                layOut_(touch_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QScreen *screen)
    {
        connect(screen, &QScreen::availableGeometryChanged, this, [this] {
            if (window_->isVisible())
                apply();
        });
    }

    QWidget *window_;
    QSize designSize_;
    std::function<void(bool)> layOut_;
    bool touch_ = false;
    bool applying_ = false;
};

void applyToAll()
{
    for (DesignKeeper *keeper : DesignKeeper::keepers())
        keeper->apply();
}

} // namespace

namespace ScreenDesign {

void follow(bool touchScreen)
{
    g_following = true;
    g_touchScreen = touchScreen;
    applyToAll();
}

void stopFollowing()
{
    g_following = false;
    g_touchScreen = false;
    applyToAll();
}

bool isTouch(const QWidget *window, QSize designSize)
{
    if (!g_following)
        return false;
    if (g_touchScreen)
        return true;
    const QRect available = availableArea(window);
    const QSize frame = designSize.grownBy(frameMargins(window));
    return available.isValid() && (frame.width() > available.width() || frame.height() > available.height());
}

bool hasTouchDesign(const QWidget *window)
{
    for (const DesignKeeper *keeper : DesignKeeper::keepers()) {
        if (keeper->window() == window)
            return keeper->touch();
    }
    return false;
}

QRect touchArea(const QWidget *window)
{
    return availableArea(window).marginsRemoved(frameMargins(window));
}

void manage(QWidget *window, QSize designSize, std::function<void(bool touch)> layOut)
{
    new DesignKeeper(window, designSize, std::move(layOut));
}

QFont withPixelSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

} // namespace ScreenDesign
