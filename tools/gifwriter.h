// GIF89a files with one transparent colour, written with giflib.

#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <optional>

/// Writes the gallows pictures as GIF89a files with the web-safe colour table.
namespace GifWriter {

/// Index of \a colour in the web-safe table (r + 6 g + 36 b), or nothing when
/// the colour is not one of its 216 entries.
std::optional<int> webSafeIndex(QRgb colour);

/// The colour of entry \a index: web-safe below 216, black from 216 to 255.
QRgb paletteColour(int index);

/// Encodes \a picture (every pixel a web-safe colour, white transparent) as a
/// GIF89a file. Returns an empty array and sets \a error on failure.
QByteArray encode(const QImage &picture, QString *error);

} // namespace GifWriter
