// The program icon: its three images in the ICO, the white window with the
// cyan title bar, as the program loads it, and the rendered PNG sizes.
#include "artworktesting.h"

#include <QIcon>
#include <QImage>
#include <QRgb>
#include <QTest>
#include <QtEndian>

#include <gif_lib.h>

#include <array>

using namespace ArtworkTesting;

// Looks at the icon on three levels: the raw directory and bitmap headers, pixels decoded by hand,
// and the image that QIcon delivers. For the PNG files only the header is read.
class TestProgramIcon final : public QObject
{
    Q_OBJECT
private slots:
    void iconHoldsThreeImages();
    void iconShowsWhiteWindowWithCyanTitleBar();
    void iconLoadsAsTheProgramLoadsIt_data();
    void iconLoadsAsTheProgramLoadsIt();
    void iconPngsHaveTheirSizes_data();
    void iconPngsHaveTheirSizes();
};

void TestProgramIcon::iconHoldsThreeImages()
{
    const QByteArray ico = readAsset(QStringLiteral("ombrastro.ico"));
    // The directory takes 6 bytes and 16 for each of three entries, 54 in all. Checked first, so
    // that the reads below stay inside the data.
    QVERIFY(ico.size() > 6 + 3 * 16);
    QCOMPARE(readLe16(ico, 0), 0);
    QCOMPARE(readLe16(ico, 2), 1);
    QCOMPARE(readLe16(ico, 4), 3);

    struct Expected
    {
        int size;
        int colours;
        int bitsPerPixel;
    };
    // The order matters, since entry i of the file is compared with element i.
    const std::array<Expected, 3> expected{Expected{32, 2, 1}, Expected{32, 16, 4},
                                           Expected{16, 16, 4}};
    for (int i = 0; i < 3; ++i) {
        const qsizetype entry = 6 + 16 * i;
        const Expected &want = expected[std::size_t(i)];
        QCOMPARE(int(quint8(ico[entry])), want.size);
        QCOMPARE(int(quint8(ico[entry + 1])), want.size);
        QCOMPARE(int(quint8(ico[entry + 2])), want.colours);
        QCOMPARE(readLe16(ico, entry + 6), want.bitsPerPixel);

        const qint64 length = readLe32(ico, entry + 8);
        const qint64 offset = readLe32(ico, entry + 12);
        // Rows are padded to whole groups of 4 bytes. At 32 pixels and 4 bits, (128 + 31) / 32 * 4
        // gives 16 bytes; the mask of the 16-pixel image needs 2 bytes a row and gets 4.
        const int colourStride = (want.size * want.bitsPerPixel + 31) / 32 * 4;
        const int maskStride = (want.size + 31) / 32 * 4;
        // Header, colour table of 4 bytes a colour, then colour bits and mask. The second image
        // comes to 40 + 64 + (16 + 4) * 32 = 744 bytes.
        QCOMPARE(length, 40 + 4 * want.colours + (colourStride + maskStride) * want.size);
        QVERIFY(offset + length <= ico.size());

        // The bitmap header inside: double height for colour bits and mask.
        QCOMPARE(readLe32(ico, offset), 40);
        QCOMPARE(readLe32(ico, offset + 4), want.size);
        QCOMPARE(readLe32(ico, offset + 8), 2 * want.size);
        QCOMPARE(readLe16(ico, offset + 12), 1);
        QCOMPARE(readLe16(ico, offset + 14), want.bitsPerPixel);
        QCOMPARE(readLe32(ico, offset + 16), 0);
    }
}

void TestProgramIcon::iconShowsWhiteWindowWithCyanTitleBar()
{
    // The 32 x 32 sixteen-colour image: its title rows hold cyan, the rows
    // below hold white, as read through the image's own colour table.
    const QByteArray ico = readAsset(QStringLiteral("ombrastro.ico"));
    QVERIFY(ico.size() > 6 + 3 * 16);
    // Skips the 6-byte header and the first entry, then takes the offset field at byte 12 of the
    // second entry, the sixteen-colour image of 32 pixels.
    const qint64 offset = readLe32(ico, 6 + 16 + 12);
    QVERIFY(offset + 40 + 64 + 16 * 32 <= ico.size());
    const qint64 table = offset + 40;
    const qint64 bits = table + 16 * 4;
    const auto colourAt = [&](int x, int y) {
        // Rows are stored from the bottom up, so y = 0 is the last of 32 rows, 31 * 16 = 496 bytes
        // in. Each byte holds two pixels, the left one in the high half: x = 5 is the low half of
        // byte 2.
        const quint8 byte = quint8(ico[bits + (31 - y) * 16 + x / 2]);
        const int index = x % 2 ? byte & 0x0f : byte >> 4;
        const qint64 entry = table + 4 * index;
        // Table entries are stored as blue, green, red.
        return qRgb(quint8(ico[entry + 2]), quint8(ico[entry + 1]), quint8(ico[entry]));
    };
    int cyanInTitle = 0;
    int whiteInBody = 0;
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 10; ++y)
            cyanInTitle += colourAt(x, y) == qRgb(0, 255, 255);
        for (int y = 10; y < 29; ++y)
            whiteInBody += colourAt(x, y) == qRgb(255, 255, 255);
    }
    // The limits leave room for the frame and anything drawn on the window: 60 of 320 title
    // pixels, 300 of 608 body pixels.
    QVERIFY2(cyanInTitle >= 60, qPrintable(QString::number(cyanInTitle)));
    QVERIFY2(whiteInBody >= 300, qPrintable(QString::number(whiteInBody)));
}

void TestProgramIcon::iconLoadsAsTheProgramLoadsIt_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("titleRows"); // rows of cyan title bar below the frame
    QTest::newRow("title bar size") << 16 << 5;
    QTest::newRow("task bar size") << 32 << 10;
}

void TestProgramIcon::iconLoadsAsTheProgramLoadsIt()
{
    // Read back through Qt's own ICO reader, as the program's QIcon reads it:
    // the image of that size is chosen, with a cyan title over a white window.
    QFETCH(int, size);
    QFETCH(int, titleRows);
    const QIcon icon(QStringLiteral(ASSETS_DIR "/ombrastro.ico"));
    // pixmap() can scale a larger image down, so the picture alone would not reveal that the
    // 16-pixel image is missing.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // In this format every pixel is opaque, as the values from qRgb() are, so the two can be
    // compared directly.
    const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(size, size));

    int cyan = 0;
    int white = 0;
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const QRgb pixel = image.pixel(x, y);
            cyan += y < titleRows && pixel == qRgb(0, 255, 255);
            white += y >= titleRows && pixel == qRgb(255, 255, 255);
        }
    }
    // A third of each area must have its colour. At size 16 that is 26 of 80 title pixels and,
    // below them, 58 of 176.
    QVERIFY2(cyan >= size * titleRows / 3, qPrintable(QString::number(cyan)));
    QVERIFY2(white >= size * (size - titleRows) / 3, qPrintable(QString::number(white)));
}

void TestProgramIcon::iconPngsHaveTheirSizes_data()
{
    QTest::addColumn<int>("size");
    // The macro expands to a list of sizes separated by commas, and each size gets a row of its
    // own.
    for (const int size : {OMBRASTRO_ICON_SIZES})
        QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
}

void TestProgramIcon::iconPngsHaveTheirSizes()
{
    QFETCH(int, size);
    const QByteArray png = readAsset(QStringLiteral("icons/ombrastro-%1.png").arg(size));
    // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then two big-endian numbers of 4 bytes.
    QVERIFY(png.size() > 24);
    QCOMPARE(png.left(8), QByteArray::fromHex("89504e470d0a1a0a"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 16), quint32(size));
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 20), quint32(size));
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
