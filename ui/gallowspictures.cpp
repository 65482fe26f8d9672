#include "gallowspictures.h"

#include "gallowsstages.h"

#include <QHash>
#include <QIcon>
#include <QImage>

#include <utility>

QPixmap GallowsPictures::scaled(int stage, QSize size)
{
    // One entry per (stage, size): the three windows share the 153 x 153 size,
    // so reopening a window never decodes or scales again.
    static QHash<std::pair<int, std::pair<int, int>>, QPixmap> cache;
    const auto key = std::make_pair(stage, std::make_pair(size.width(), size.height()));
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();

    const QImage image(QStringLiteral(":/gallows%1.gif").arg(stage));
    // Smooth scaling keeps the thin outlines of the drawing when it is shrunk.
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    cache.insert(key, pixmap);
    return pixmap;
}

QIcon GallowsPictures::programIcon()
{
    static const QIcon icon(QStringLiteral(":/ombrastro.ico"));
    return icon;
}
