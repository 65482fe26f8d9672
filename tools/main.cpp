// Draws the gallows pictures and the program icon and writes them into the
// assets folder: ombrastro-artwork <folder> [--contact-sheet <file.png>]
// The output depends on nothing but this code, so a rerun gives the same bytes.

#include "gallowsartist.h"
#include "gifwriter.h"
#include "programicon.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextStream>

#include <array>
#include <span>

namespace {

// The sizes of the icon for the desktop, from the build (OMBRASTRO_ICON_SIZES),
// and those only the web page has (OMBRASTRO_WEB_ICON_SIZES).
constexpr std::array kPngSizes{OMBRASTRO_ICON_SIZES};
constexpr std::array kWebPngSizes{OMBRASTRO_WEB_ICON_SIZES};

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()
        || !file.flush()) {
        QTextStream(stderr) << "cannot write " << path << ": " << file.errorString() << '\n';
        return false;
    }
    return true;
}

// White is transparent in the game; show it on the window grey, scaled
// smoothly to the game's 153 x 153 squares, then picture 7 at full size.
QImage contactSheet(const std::array<QImage, GallowsArtist::kStageCount> &pictures)
{
    constexpr int thumb = 153;
    constexpr int gap = 12;
    const QColor windowGrey(0xef, 0xef, 0xef);
    const auto transparentWhite = [](const QImage &picture) {
        QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] & 0xffffff) == 0xffffff)
                    line[x] = 0;
            }
        }
        return image;
    };

    const int width = gap + int(pictures.size()) * (thumb + gap);
    const int height = gap + thumb + gap + 480 + gap;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(windowGrey);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage image = transparentWhite(pictures[i]);
        painter.drawImage(gap + int(i) * (thumb + gap), gap,
                          image.scaled(thumb, thumb, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation));
    }
    painter.drawImage(gap, 2 * gap + thumb, transparentWhite(pictures.back()));
    // The icon sizes beside it: the small ones in a row, the largest below.
    int x = gap + 640 + gap;
    const int iconTop = 2 * gap + thumb;
    for (const int size : kPngSizes) {
        if (size == kPngSizes.back()) {
            painter.drawImage(gap + 640 + gap, iconTop + 128 + gap, ProgramIcon::render(size));
        } else {
            painter.drawImage(x, iconTop, ProgramIcon::render(size));
            x += size + gap;
        }
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    QString folder;
    QString sheetPath;
    bool usageError = false;
    for (int i = 1; i < argc && !usageError; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--contact-sheet") && i + 1 < argc)
            sheetPath = QString::fromLocal8Bit(argv[++i]);
        else if (folder.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            folder = argument;
        else
            usageError = true;
    }
    if (usageError || folder.isEmpty()) {
        QTextStream(stderr) << "usage: ombrastro-artwork <folder> [--contact-sheet <file.png>]\n";
        return 2;
    }

    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("icons"))) {
        QTextStream(stderr) << "cannot create " << dir.filePath(QStringLiteral("icons")) << '\n';
        return 1;
    }

    std::array<QImage, GallowsArtist::kStageCount> pictures;
    for (int stage = 1; stage <= GallowsArtist::kStageCount; ++stage) {
        pictures[std::size_t(stage - 1)] = GallowsArtist::paint(stage);
        QString error;
        const QByteArray gif = GifWriter::encode(pictures[std::size_t(stage - 1)], &error);
        if (gif.isEmpty()) {
            QTextStream(stderr) << "picture " << stage << ": " << error << '\n';
            return 1;
        }
        if (!writeFile(dir.filePath(QStringLiteral("gallows%1.gif").arg(stage)), gif))
            return 1;
    }

    if (!writeFile(dir.filePath(QStringLiteral("ombrastro.ico")), ProgramIcon::icoFile()))
        return 1;
    const std::array<std::span<const int>, 2> allSizes{kPngSizes, kWebPngSizes};
    for (const auto sizes : allSizes) {
        for (const int size : sizes) {
            const QString path = dir.filePath(QStringLiteral("icons/ombrastro-%1.png").arg(size));
            if (!writeFile(path, ProgramIcon::png(size)))
                return 1;
        }
    }

    if (!sheetPath.isEmpty() && !contactSheet(pictures).save(sheetPath, "PNG")) {
        QTextStream(stderr) << "cannot write " << sheetPath << '\n';
        return 1;
    }
    return 0;
}
