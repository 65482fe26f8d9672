// What the tests of the pictures and the icon share: the assets read as they
// are committed, GIF decoding and colour checks.

#pragma once

#include <QByteArray>
#include <QFile>
#include <QRect>
#include <QRgb>
#include <QSet>
#include <QtEndian>

#include <gif_lib.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace ArtworkTesting {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;
inline constexpr int kTransparent = 215;
inline constexpr int kStages = 7;
// How far a part may reach beyond its nominal region: outlines and the few
// edge pixels of earlier parts that a new part redraws.
inline constexpr int kTolerance = 6;

inline QByteArray readAsset(const QString &name)
{
    QFile file(QStringLiteral(ASSETS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QString pictureName(int stage)
{
    return QStringLiteral("gallows%1.gif").arg(stage);
}

// The colour of web-safe entry i, #RRGGBB.
inline QRgb webSafe(int index)
{
    return qRgb(index % 6 * 0x33, index / 6 % 6 * 0x33, index / 36 * 0x33);
}

inline int readLe16(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

inline qint64 readLe32(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

// A picture decoded with giflib: its pixels as colour-table indices and the
// structure giflib found.
struct Picture
{
    bool decoded = false;
    int imageCount = 0;
    int extensionsBeforeImage = 0;
    int extensionsAfterImage = 0;
    bool interlaced = true;
    bool localColourTable = true;
    QRect imageRect;
    std::vector<GifByteType> pixels;

    int at(int x, int y) const { return pixels[std::size_t(y) * kWidth + x]; }
    bool drawn(int x, int y) const { return at(x, y) != kTransparent; }
};

inline int readFromArray(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *source = static_cast<QByteArray *>(gif->UserData);
    const int count = int(qMin<qsizetype>(length, source->size()));
    std::copy_n(source->constData(), count, buffer);
    source->remove(0, count);
    return count;
}

inline Picture decode(QByteArray data)
{
    Picture picture;
    int error = 0;
    GifFileType *gif = DGifOpen(&data, readFromArray, &error);
    if (!gif)
        return picture;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
        const SavedImage &image = gif->SavedImages[0];
        picture.decoded = true;
        picture.imageCount = gif->ImageCount;
        picture.extensionsBeforeImage = image.ExtensionBlockCount;
        picture.extensionsAfterImage = gif->ExtensionBlockCount;
        picture.interlaced = image.ImageDesc.Interlace;
        picture.localColourTable = image.ImageDesc.ColorMap != nullptr;
        picture.imageRect = QRect(image.ImageDesc.Left, image.ImageDesc.Top,
                                  image.ImageDesc.Width, image.ImageDesc.Height);
        if (picture.imageRect == QRect(0, 0, kWidth, kHeight))
            picture.pixels.assign(image.RasterBits, image.RasterBits + kWidth * kHeight);
        else
            picture.decoded = false;
    }
    DGifCloseFile(gif, &error);
    return picture;
}

// Bounding box of the pixels for which keep(x, y) holds.
template<typename Keep>
inline QRect boundingBox(Keep keep)
{
    QRect box;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (keep(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

inline QSet<QRgb> colours(std::initializer_list<QRgb> list)
{
    return QSet<QRgb>(list.begin(), list.end());
}

inline const QSet<QRgb> kRopeColours = colours({0xffffcc, 0x666600, 0x666633, 0xcccc99, 0x999933});
inline const QSet<QRgb> kSkinColours = colours({0xff99cc, 0xff66cc, 0xcc9999, 0xff9999, 0xcc6699, 0x000000});
inline const QSet<QRgb> kLegColours = colours({0x003300, 0x663300, 0x993300, 0x000000});

} // namespace ArtworkTesting
