// GIF89a files with one transparent colour, written with giflib.
#include "gifwriter.h"

#include <gif_lib.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Turns a QImage into the bytes of a single-image GIF held in memory. encode first maps the whole
// picture to table indices through webSafeIndex, then builds the colour table from paletteColour,
// and only then opens giflib, which sends its output through appendToBuffer into a QByteArray. The
// two colour functions must stay inverses for indices 0 to 215, or pixels would point at the wrong
// table entries.
constexpr int kPaletteSize = 256;
constexpr int kWebSafeCount = 216;
// White has step 5 in each channel: 5 + 6 * 5 + 36 * 5 = 215.
constexpr int kTransparentIndex = 215; // white
constexpr int kChannelStep = 0x33;

// giflib takes a returned count other than length as a failed write.
int appendToBuffer(GifFileType *gif, const GifByteType *data, int length)
{
    auto *buffer = static_cast<QByteArray *>(gif->UserData);
    buffer->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Closes the encoder on the early returns of encode, where an error is already reported, so the
// one from closing is dropped.
struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer
{
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

} // namespace

std::optional<int> GifWriter::webSafeIndex(QRgb colour)
{
    const std::array<int, 3> channels{qRed(colour), qGreen(colour), qBlue(colour)};
    std::array<int, 3> steps{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // Channels must be exact multiples of 0x33, as nothing is rounded; alpha is ignored.
        if (channels[i] % kChannelStep != 0)
            return std::nullopt;
        steps[i] = channels[i] / kChannelStep;
    }
    // For example #336699 has steps 1, 2 and 3, giving 1 + 12 + 108 = 121.
    return steps[0] + 6 * steps[1] + 36 * steps[2];
}

QRgb GifWriter::paletteColour(int index)
{
    if (index < 0 || index >= kWebSafeCount)
        return qRgb(0, 0, 0);
    // Undoes webSafeIndex: 121 gives 121 % 6 = 1, 20 % 6 = 2 and 121 / 36 = 3, so #336699.
    return qRgb(index % 6 * kChannelStep, index / 6 % 6 * kChannelStep,
                index / 36 * kChannelStep);
}

// error must not be null: it is written through on failure, and left untouched on success.
QByteArray GifWriter::encode(const QImage &picture, QString *error)
{
    // RGB32 stores one QRgb per pixel, which the cast of the scan lines below relies on.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();

    // Map every pixel first, so that a stray colour is reported before any
    // byte is written.
    std::vector<GifPixelType> indices(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::optional<int> index = webSafeIndex(line[x]);
            if (!index) {
                *error = QStringLiteral("colour #%1 at (%2, %3) is not in the web-safe table")
                             .arg(line[x] & 0xffffff, 6, 16, QLatin1Char('0'))
                             .arg(x)
                             .arg(y);
                return {};
            }
            indices[static_cast<std::size_t>(y) * width + x] = static_cast<GifPixelType>(*index);
        }
    }

    std::array<GifColorType, kPaletteSize> colours{};
    for (int i = 0; i < kPaletteSize; ++i) {
        const QRgb rgb = paletteColour(i);
        colours[i] = GifColorType{static_cast<GifByteType>(qRed(rgb)),
                                  static_cast<GifByteType>(qGreen(rgb)),
                                  static_cast<GifByteType>(qBlue(rgb))};
    }
    // GifMakeMapObject accepts only powers of two, hence 256 entries for 216 colours.
    const std::unique_ptr<ColorMapObject, MapFreer> map(
        GifMakeMapObject(kPaletteSize, colours.data()));
    if (!map) {
        *error = QStringLiteral("out of memory for the colour table");
        return {};
    }

    // Declared before gif, so that it outlives the encoder, which still writes when it is closed.
    QByteArray buffer;
    int gifError = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&buffer, appendToBuffer, &gifError));
    if (!gif) {
        *error = QString::fromLatin1(GifErrorString(gifError));
        return {};
    }
    // Must precede EGifPutScreenDesc, which writes the version into the header.
    EGifSetGifVersion(gif.get(), true);

    // Graphic control block: transparency on, no disposal method, delay 0.
    GraphicsControlBlock controlBlock{};
    controlBlock.DisposalMode = DISPOSAL_UNSPECIFIED;
    controlBlock.UserInputFlag = false;
    controlBlock.DelayTime = 0;
    controlBlock.TransparentColor = kTransparentIndex;
    std::array<GifByteType, 4> control{};
    EGifGCBToExtension(&controlBlock, control.data());
    // The control block has to come directly before the image it applies to; the null map makes
    // that image use the global table.
    const bool written =
        EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_OK
        && EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(control.size()),
                            control.data()) == GIF_OK
        && EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_OK;
    if (!written) {
        *error = QString::fromLatin1(GifErrorString(gif->Error));
        return {};
    }
    for (int y = 0; y < height; ++y) {
        if (EGifPutLine(gif.get(), indices.data() + static_cast<std::size_t>(y) * width, width)
            != GIF_OK) {
            *error = QString::fromLatin1(GifErrorString(gif->Error));
            return {};
        }
    }
    // EGifCloseFile frees the handle, so ownership is given up first to avoid a second close.
    // Closing here, not in the deleter, lets a failure be reported and completes buffer before it
    // is returned.
    GifFileType *raw = gif.release();
    if (EGifCloseFile(raw, &gifError) != GIF_OK) {
        *error = QString::fromLatin1(GifErrorString(gifError));
        return {};
    }
    return buffer;
}
