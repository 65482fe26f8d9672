#include "gallowspictures.h"

#include "gallowsstages.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QTimer>

#include <utility>

namespace {

using CacheKey = std::pair<int, std::pair<int, int>>;

// One entry per (stage, size): the three windows share the 153 x 153 size,
// so reopening a window never decodes or scales again.
QHash<CacheKey, QPixmap> &cache()
{
    static QHash<CacheKey, QPixmap> pictures;
    return pictures;
}

CacheKey keyOf(int stage, QSize size)
{
    return std::make_pair(stage, std::make_pair(size.width(), size.height()));
}

void prepareFrom(int stage, QSize size)
{
    for (; stage <= GallowsStages::kStageCount; ++stage) {
        if (!cache().contains(keyOf(stage, size))) {
            GallowsPictures::scaled(stage, size);
            // One picture per turn of the event loop, so that clicks and
            // painting never wait for more than one.
            QTimer::singleShot(0, [stage, size] { prepareFrom(stage + 1, size); });
            return;
        }
    }
}

} // namespace

void GallowsPictures::prepareInBackground(QSize size)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    constexpr auto kAfterFirstFrame = std::chrono::milliseconds(150);
    QTimer::singleShot(kAfterFirstFrame, [size] { prepareFrom(1, size); });
}

QPixmap GallowsPictures::scaled(int stage, QSize size)
{
    const CacheKey key = keyOf(stage, size);
    if (const auto found = cache().constFind(key); found != cache().constEnd())
        return found.value();

    const QImage image(QStringLiteral(":/gallows%1.gif").arg(stage));
    // Smooth scaling keeps the thin outlines of the drawing when it is shrunk.
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    cache().insert(key, pixmap);
    return pixmap;
}

QIcon GallowsPictures::programIcon()
{
    // The small classic icon for title bars and task bars, and the rendered
    // sizes for everything larger (a switcher, a high-density screen).
    static const QIcon icon = [] {
        QIcon made(QStringLiteral(":/ombrastro.ico"));
        for (const int size : {OMBRASTRO_ICON_SIZES}) {
            if (size > 32)
                made.addFile(QStringLiteral(":/icons/ombrastro-%1.png").arg(size), QSize(size, size));
        }
        return made;
    }();
    return icon;
}
