// The program icon, in every size the systems ask for.
#include "programicon.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

#include <array>
#include <vector>

namespace {

// The sixteen colours of the classic 4-bit display palette, in its order.
constexpr std::array<QRgb, 16> kSixteenColours{
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
    0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
    0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};
constexpr std::array<QRgb, 2> kTwoColours{0xff000000, 0xffffffff};

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xff, 0xff, 0xff);
const QColor kCyan(0x00, 0xff, 0xff);
const QColor kDarkCyan(0x00, 0x80, 0x80);
const QColor kSilver(0xc0, 0xc0, 0xc0);
const QColor kGrey(0x80, 0x80, 0x80);

// Rectangle given on a 32-unit grid, scaled to the icon size with edges
// rounded to whole pixels, so that every size stays crisp.
QRect gridRect(int size, double left, double top, double right, double bottom)
{
    const double scale = size / 32.0;
    const int x0 = qRound(left * scale);
    const int y0 = qRound(top * scale);
    const int x1 = qMax(x0 + 1, qRound(right * scale));
    const int y1 = qMax(y0 + 1, qRound(bottom * scale));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

void appendLe16(QByteArray &out, int value)
{
    const quint16 le = qToLittleEndian(static_cast<quint16>(value));
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void appendLe32(QByteArray &out, qint64 value)
{
    const quint32 le = qToLittleEndian(static_cast<quint32>(value));
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

template<std::size_t N>
int nearestIndex(const std::array<QRgb, N> &palette, QRgb colour)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (std::size_t i = 0; i < N; ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

// One BMP image of an ICO file: header, colour table, colour bits bottom-up,
// then the 1-bit transparency mask bottom-up, rows padded to 4 bytes.
template<std::size_t N>
QByteArray icoImage(const QImage &image, const std::array<QRgb, N> &palette, int bitsPerPixel)
{
    const int size = image.width();
    const int colourStride = (size * bitsPerPixel + 31) / 32 * 4;
    const int maskStride = (size + 31) / 32 * 4;

    QByteArray out;
    appendLe32(out, 40);
    appendLe32(out, size);
    appendLe32(out, size * 2); // colour bits and mask
    appendLe16(out, 1);
    appendLe16(out, bitsPerPixel);
    appendLe32(out, 0); // uncompressed
    appendLe32(out, qint64(colourStride + maskStride) * size);
    appendLe32(out, 0);
    appendLe32(out, 0);
    appendLe32(out, 0);
    appendLe32(out, 0);
    for (const QRgb colour : palette) {
        const char entry[4] = {char(qBlue(colour)), char(qGreen(colour)), char(qRed(colour)), 0};
        out.append(entry, 4);
    }

    std::vector<char> colourRows(std::size_t(colourStride) * size, 0);
    std::vector<char> maskRows(std::size_t(maskStride) * size, 0);
    for (int y = 0; y < size; ++y) {
        const int row = size - 1 - y;
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) < 128) {
                maskRows[std::size_t(row) * maskStride + x / 8] |= char(0x80 >> (x % 8));
                continue; // transparent: colour bits stay 0 (black)
            }
            const int index = nearestIndex(palette, pixel);
            const int bit = x * bitsPerPixel;
            const int shift = 8 - bitsPerPixel - bit % 8;
            colourRows[std::size_t(row) * colourStride + bit / 8] |= char(index << shift);
        }
    }
    out.append(colourRows.data(), qsizetype(colourRows.size()));
    out.append(maskRows.data(), qsizetype(maskRows.size()));
    return out;
}

} // namespace

QImage ProgramIcon::render(int size, bool twoColours)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);

    const QColor titleBar = twoColours ? kBlack : kCyan;

    // At 16 px a scaled drawing loses its lines, so that size is drawn pixel by pixel.
    if (size == 16) {
        painter.fillRect(QRect(2, 3, 14, 13), kGrey);
        painter.fillRect(QRect(0, 1, 15, 14), kBlack);
        painter.fillRect(QRect(1, 2, 13, 12), kWhite);
        painter.fillRect(QRect(1, 2, 13, 3), titleBar);
        painter.fillRect(QRect(1, 5, 13, 1), kBlack);
        painter.fillRect(QRect(10, 3, 3, 1), kBlack);
        painter.fillRect(QRect(3, 8, 8, 1), kDarkCyan);
        painter.fillRect(QRect(3, 10, 9, 1), kDarkCyan);
        return image;
    }
    const QColor buttonFace = twoColours ? kWhite : kSilver;

    // Drop shadow, then the frame, the white client area and the title bar.
    if (!twoColours) {
        painter.fillRect(gridRect(size, 3, 5, 32, 31), kGrey);
    }
    painter.fillRect(gridRect(size, 0, 2, 30, 29), kBlack);
    painter.fillRect(gridRect(size, 1, 3, 29, 28), kWhite);
    painter.fillRect(gridRect(size, 1, 3, 29, 9), titleBar);
    painter.fillRect(gridRect(size, 1, 9, 29, 10), kBlack);

    // Close box at the right of the title bar, menu box at the left.
    painter.fillRect(gridRect(size, 22, 4, 28, 8), kBlack);
    painter.fillRect(gridRect(size, 23, 5, 27, 7), buttonFace);
    painter.fillRect(gridRect(size, 2, 4, 6, 8), kBlack);
    painter.fillRect(gridRect(size, 3, 5, 5, 7), buttonFace);

    // A few text lines in the window, so that it reads as a window at once.
    if (size >= 32) {
        const QColor text = twoColours ? kBlack : kDarkCyan;
        painter.fillRect(gridRect(size, 4, 13, 22, 15), text);
        painter.fillRect(gridRect(size, 4, 18, 25, 20), text);
        painter.fillRect(gridRect(size, 4, 23, 16, 25), text);
    }
    return image;
}

QByteArray ProgramIcon::icoFile()
{
    struct Entry
    {
        int size;
        int colours;
        int bitsPerPixel;
        QByteArray data;
    };
    const std::array<Entry, 3> entries{
        Entry{32, 2, 1, icoImage(render(32, true), kTwoColours, 1)},
        Entry{32, 16, 4, icoImage(render(32), kSixteenColours, 4)},
        Entry{16, 16, 4, icoImage(render(16), kSixteenColours, 4)},
    };

    QByteArray out;
    appendLe16(out, 0);
    appendLe16(out, 1); // icon
    appendLe16(out, int(entries.size()));
    qint64 offset = 6 + 16 * qint64(entries.size());
    for (const Entry &entry : entries) {
        out.append(char(entry.size));
        out.append(char(entry.size));
        out.append(char(entry.colours));
        out.append(char(0));
        appendLe16(out, 1);
        appendLe16(out, entry.bitsPerPixel);
        appendLe32(out, entry.data.size());
        appendLe32(out, offset);
        offset += entry.data.size();
    }
    for (const Entry &entry : entries)
        out.append(entry.data);
    return out;
}

QByteArray ProgramIcon::png(int size)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    render(size).save(&buffer, "PNG");
    return out;
}
