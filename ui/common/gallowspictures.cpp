// The gallows pictures and the program icon, from the resources.
#include "gallowspictures.h"

#include "gallowsstages.h"

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QTimer>

namespace {

// One entry per stage, size and pixel ratio: the three windows share the
// 153 x 153 square, so reopening a window never decodes or scales again.
struct CacheKey
{
    int stage = 0;
    QSize size;
    qreal devicePixelRatio = 1.0;

    friend bool operator==(const CacheKey &, const CacheKey &) = default;
    friend size_t qHash(const CacheKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.stage, key.size.width(), key.size.height(), key.devicePixelRatio);
    }
};

QHash<CacheKey, QPixmap> &cache()
{
    static QHash<CacheKey, QPixmap> pictures;
    return pictures;
}

void prepareFrom(int stage, QSize size, qreal devicePixelRatio)
{
    for (; stage <= GallowsStages::kStageCount; ++stage) {
        if (!cache().contains(CacheKey{stage, size, devicePixelRatio})) {
            GallowsPictures::scaled(stage, size, devicePixelRatio);
            // One picture per turn of the event loop, so that clicks and
            // painting never wait for more than one.
            QTimer::singleShot(0, [stage, size, devicePixelRatio] {
                prepareFrom(stage + 1, size, devicePixelRatio);
            });
            return;
        }
    }
}

} // namespace

void GallowsPictures::prepareInBackground(QSize size, qreal devicePixelRatio)
{
    // Once per size and ratio: a window opened on a screen of another
    // density gets its own set.
    static QList<CacheKey> started;
    const CacheKey key{0, size, devicePixelRatio};
    if (started.contains(key))
        return;
    started.append(key);
    constexpr auto kAfterFirstFrame = std::chrono::milliseconds(150);
    QTimer::singleShot(kAfterFirstFrame, [size, devicePixelRatio] { prepareFrom(1, size, devicePixelRatio); });
}

QPixmap GallowsPictures::scaled(int stage, QSize size, qreal devicePixelRatio)
{
    const CacheKey key{stage, size, devicePixelRatio};
    if (const auto found = cache().constFind(key); found != cache().constEnd())
        return found.value();

    const QImage image(QStringLiteral(":/gallows%1.gif").arg(stage));
    // Straight from the 640 x 480 original to the device pixels of the
    // square: scaling to the logical size first and letting the painter
    // enlarge that would blur the drawing at 200 %. Smooth scaling keeps the
    // thin outlines when the drawing is shrunk.
    const QSize devicePixels = (QSizeF(size) * devicePixelRatio).toSize();
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    cache().insert(key, pixmap);
    return pixmap;
}

QIcon GallowsPictures::programIcon()
{
    // The classic 16 and 32 px icon, and the rendered sizes for title and
    // task bars on a high-density screen (the build names them).
    static const QIcon icon = [] {
        QIcon made(QStringLiteral(":/ombrastro.ico"));
        for (const int size : {OMBRASTRO_WINDOW_ICON_SIZES})
            made.addFile(QStringLiteral(":/icons/ombrastro-%1.png").arg(size), QSize(size, size));
        return made;
    }();
    return icon;
}
