/*
 * Checks the picture files of the game byte by byte and pixel by pixel. The GIF pictures are
 * compared with fixed bytes at fixed offsets and decoded with giflib into Picture, whose colour
 * indices feed the tests on area, colours and the difference between one stage and the next. The
 * icon is taken apart by hand and then loaded through QIcon, while the PNG files are checked by
 * their header alone. File sizes are verified before fixed offsets are read, because the
 * little-endian readers do no range check.
 */
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRgb>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <gif_lib.h>

#include <array>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// An index, not a colour: as a web-safe entry it would be white, 5 + 6 * 5 + 36 * 5 = 215, but
// pixels with it count as not drawn.
constexpr int kTransparent = 215;
constexpr int kStages = 7;
// How far a part may reach beyond its nominal region: outlines and the few
// edge pixels of earlier parts that a new part redraws.
constexpr int kTolerance = 6;

// A file that cannot be opened gives an empty array, which the size checks and decode then turn
// into a test failure.
QByteArray readAsset(const QString &name)
{
    QFile file(QStringLiteral(ASSETS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString pictureName(int stage)
{
    return QStringLiteral("gallows%1.gif").arg(stage);
}

// The colour of web-safe entry i, #RRGGBB.
QRgb webSafe(int index)
{
    // Valid for 0 to 215. Index 37 is 1 + 6 * 0 + 36 * 1, which gives #330033. qRgb sets the alpha
    // byte to 0xff, so callers mask it off before comparing with the plain 0xRRGGBB sets.
    return qRgb(index % 6 * 0x33, index / 6 % 6 * 0x33, index / 36 * 0x33);
}

int readLe16(const QByteArray &data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

qint64 readLe32(const QByteArray &data, qsizetype at)
{
    // Widened to qint64 so that the sum of offset and length from the icon directory cannot
    // overflow or turn negative.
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
    // This and localColourTable start as true, the values the format test rejects, until giflib
    // has reported the real ones.
    bool interlaced = true;
    bool localColourTable = true;
    QRect imageRect;
    std::vector<GifByteType> pixels;

    int at(int x, int y) const { return pixels[std::size_t(y) * kWidth + x]; }
    bool drawn(int x, int y) const { return at(x, y) != kTransparent; }
};

// The read callback for giflib. Taking bytes off the front of the array serves as the read
// position; at the end it returns fewer bytes than asked, down to 0, which giflib treats as a read
// error.
int readFromArray(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *source = static_cast<QByteArray *>(gif->UserData);
    const int count = int(qMin<qsizetype>(length, source->size()));
    std::copy_n(source->constData(), count, buffer);
    source->remove(0, count);
    return count;
}

// Takes its own copy of the data because reading uses it up. Only the first image is kept, and
// everything needed is copied out before DGifCloseFile frees the giflib structures.
Picture decode(QByteArray data)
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
        // giflib attaches extension blocks to the image that follows them; those left on the file
        // itself come after the last image.
        picture.extensionsAfterImage = gif->ExtensionBlockCount;
        picture.interlaced = image.ImageDesc.Interlace;
        picture.localColourTable = image.ImageDesc.ColorMap != nullptr;
        picture.imageRect = QRect(image.ImageDesc.Left, image.ImageDesc.Top,
                                  image.ImageDesc.Width, image.ImageDesc.Height);
        // Checked before the copy: RasterBits holds only as many pixels as the image is wide times
        // high, so a smaller image would be read past its end.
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
QRect boundingBox(Keep keep)
{
    // Starts as a null rectangle, which uniting ignores, and stays null if no pixel is kept.
    QRect box;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (keep(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QSet<QRgb> colours(std::initializer_list<QRgb> list)
{
    return QSet<QRgb>(list.begin(), list.end());
}

const QSet<QRgb> kRopeColours = colours({0xffffcc, 0x666600, 0x666633, 0xcccc99, 0x999933});
const QSet<QRgb> kSkinColours = colours({0xff99cc, 0xff66cc, 0xcc9999, 0xff9999, 0xcc6699, 0x000000});
const QSet<QRgb> kLegColours = colours({0x003300, 0x663300, 0x993300, 0x000000});

} // namespace

Q_DECLARE_METATYPE(QSet<QRgb>)

class TestArtwork final : public QObject
{
    Q_OBJECT
private slots:
    void pictureHasTheFileFormat_data();
    void pictureHasTheFileFormat();
    void drawingStaysInsideItsBox_data();
    void drawingStaysInsideItsBox();
    void gallowsIsDrawnInWoodRopeAndIron();
    void eachStageAddsOnlyItsPart_data();
    void eachStageAddsOnlyItsPart();
    void iconHoldsThreeImages();
    void iconShowsWhiteWindowWithCyanTitleBar();
    void iconLoadsAsTheProgramLoadsIt_data();
    void iconLoadsAsTheProgramLoadsIt();
    void iconPngsHaveTheirSizes_data();
    void iconPngsHaveTheirSizes();
};

void TestArtwork::pictureHasTheFileFormat_data()
{
    QTest::addColumn<int>("stage");
    for (int stage = 1; stage <= kStages; ++stage)
        QTest::newRow(qPrintable(pictureName(stage))) << stage;
}

void TestArtwork::pictureHasTheFileFormat()
{
    QFETCH(int, stage);
    const QByteArray data = readAsset(pictureName(stage));
    // The fixed offsets below reach byte 798: 13 bytes of header, 768 of colour table, 8 of
    // control block and 10 of image descriptor.
    QVERIFY2(data.size() > 800, "picture missing or truncated");

    // Header and logical screen: 640 x 480, global table of 256 entries with
    // 8-bit colour resolution, not sorted, background 0, no aspect ratio.
    QCOMPARE(data.left(6), QByteArray("GIF89a"));
    QCOMPARE(readLe16(data, 6), kWidth);
    QCOMPARE(readLe16(data, 8), kHeight);
    QCOMPARE(quint8(data[10]), quint8(0xf7));
    QCOMPARE(quint8(data[11]), quint8(0));
    QCOMPARE(quint8(data[12]), quint8(0));

    // The web-safe table at r + 6 g + 36 b, then black up to 255.
    QByteArray palette;
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < 216 ? webSafe(i) : qRgb(0, 0, 0);
        palette.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
    }
    QCOMPARE(data.mid(13, 768), palette);

    // One graphic control block right before the image: transparency on,
    // index 215, delay 0, no disposal method.
    QCOMPARE(data.mid(781, 8), QByteArray::fromHex("21f904010000d700"));
    // Image at (0, 0), 640 x 480, no local table, not interlaced.
    QCOMPARE(data.mid(789, 10), QByteArray::fromHex("2c000000008002e00100"));
    QCOMPARE(data.back(), ';');

    // giflib walks the whole file, so this also shows that there is a single image with no
    // extension after it, which the fixed offsets cannot tell.
    const Picture picture = decode(data);
    QVERIFY(picture.decoded);
    QCOMPARE(picture.imageCount, 1);
    QCOMPARE(picture.extensionsBeforeImage, 1);
    QCOMPARE(picture.extensionsAfterImage, 0);
    QVERIFY(!picture.interlaced);
    QVERIFY(!picture.localColourTable);
    QCOMPARE(picture.imageRect, QRect(0, 0, kWidth, kHeight));
}

void TestArtwork::drawingStaysInsideItsBox_data()
{
    pictureHasTheFileFormat_data();
}

// A null box from an empty picture fails too, since QRect::contains is false for it. No check asks
// for the right edge to be reached, because the gallows alone ends near 277.
void TestArtwork::drawingStaysInsideItsBox()
{
    QFETCH(int, stage);
    const Picture picture = decode(readAsset(pictureName(stage)));
    QVERIFY(picture.decoded);

    int unusedEntries = 0;
    // Entries from 216 up are the black filler of the table; black in the drawing has to come from
    // entry 0.
    for (const GifByteType index : picture.pixels)
        unusedEntries += index >= 216;
    QCOMPARE(unusedEntries, 0);

    const QRect box = boundingBox([&](int x, int y) { return picture.drawn(x, y); });
    QVERIFY2(QRect(26, 33, 307 - 26 + 1, 479 - 33 + 1).contains(box),
             qPrintable(QStringLiteral("drawing spans (%1, %2)-(%3, %4)")
                            .arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())));
    // The gallows reaches the box's left, top and bottom edges.
    QVERIFY(box.left() <= 26 + kTolerance);
    QVERIFY(box.top() <= 33 + kTolerance);
    QVERIFY(box.bottom() >= 479 - kTolerance);
}

void TestArtwork::gallowsIsDrawnInWoodRopeAndIron()
{
    const Picture picture = decode(readAsset(pictureName(1)));
    QVERIFY(picture.decoded);
    QSet<QRgb> allowed = colours({0x663300, 0x993300, 0x330000, 0x663333, 0xff9966, 0xff6633,
                                  0xcc9966, 0x996633, 0x666633, 0x000000, 0xcccccc});
    allowed.unite(kRopeColours);
    QSet<QRgb> used;
    for (const GifByteType index : picture.pixels) {
        if (index != kTransparent)
            used.insert(webSafe(index) & 0xffffff);
    }
    QVERIFY2(allowed.contains(used), "the gallows uses a colour outside its own");
    // Wood, cut ends and rope are all there.
    for (const QRgb colour : {0x993300u, 0xff9966u, 0xffffccu, 0x996633u})
        QVERIFY(used.contains(colour));

    const QRect box = boundingBox([&](int x, int y) { return picture.drawn(x, y); });
    QVERIFY(box.right() <= 277 + kTolerance);
    // Nothing where the figure will hang below the noose.
    QCOMPARE(boundingBox([&](int x, int y) { return y > 215 && x > 215 && picture.drawn(x, y); }),
             QRect());
}

// Starts at stage 2, since each row is compared with the stage before. The regions are given by
// inclusive corners: the head, from 258 to 307 and from 145 to 216, is 50 wide and 72 high.
void TestArtwork::eachStageAddsOnlyItsPart_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QSet<QRgb>>("partColours");

    QSet<QRgb> head = kSkinColours;
    head.unite(kRopeColours).insert(0xcc0033);
    const auto region = [](int left, int right, int top, int bottom) {
        return QRect(QPoint(left, top), QPoint(right, bottom));
    };
    QTest::newRow("head") << 2 << region(258, 307, 145, 216) << head;
    QTest::newRow("trunk") << 3 << region(229, 282, 160, 244)
                           << colours({0x663333, 0x993333, 0x333333, 0x330000});
    QTest::newRow("arm on the left") << 4 << region(226, 245, 182, 263) << kSkinColours;
    QTest::newRow("arm on the right") << 5 << region(279, 295, 194, 258) << kSkinColours;
    QTest::newRow("leg on the left") << 6 << region(231, 263, 240, 374) << kLegColours;
    QTest::newRow("leg on the right") << 7 << region(260, 298, 237, 374) << kLegColours;
}

void TestArtwork::eachStageAddsOnlyItsPart()
{
    QFETCH(int, stage);
    QFETCH(QRect, region);
    QFETCH(QSet<QRgb>, partColours);

    const Picture before = decode(readAsset(pictureName(stage - 1)));
    const Picture after = decode(readAsset(pictureName(stage)));
    QVERIFY(before.decoded && after.decoded);

    int changed = 0;
    int erased = 0;
    QSet<QRgb> added;
    QRect box;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (before.at(x, y) == after.at(x, y))
                continue;
            ++changed;
            // A changed pixel that is now transparent was drawn in the earlier stage, so it counts
            // as lost. The other changed pixels must fit the colours and region of the new part,
            // even where they cover something older.
            if (!after.drawn(x, y)) {
                ++erased;
                continue;
            }
            added.insert(webSafe(after.at(x, y)) & 0xffffff);
            box |= QRect(x, y, 1, 1);
        }
    }
    // A whole body part, not a few pixels, and nothing of the earlier stage lost.
    QVERIFY2(changed > 150, qPrintable(QString::number(changed)));
    QCOMPARE(erased, 0);
    const QRect allowedBox = region.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    QVERIFY2(allowedBox.contains(box),
             qPrintable(QStringLiteral("changes span (%1, %2)-(%3, %4)")
                            .arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())));
    // The part fills a good share of its region, so it lies where it belongs.
    QVERIFY2(box.width() >= region.width() / 2 && box.height() >= region.height() / 2,
             qPrintable(QStringLiteral("changes span only %1 x %2").arg(box.width()).arg(box.height())));
    QVERIFY2(partColours.contains(added), "the part uses a colour outside its own");
}

void TestArtwork::iconHoldsThreeImages()
{
    const QByteArray ico = readAsset(QStringLiteral("ombrastro.ico"));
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
    // The order counts: iconShowsWhiteWindowWithCyanTitleBar takes the second entry to be the 32 x
    // 32 image with 16 colours.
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
        // Rows are padded to whole 32-bit words. 32 pixels at 4 bits are 128 bits or 16 bytes; a
        // mask row of 16 pixels still takes 4 bytes.
        const int colourStride = (want.size * want.bitsPerPixel + 31) / 32 * 4;
        const int maskStride = (want.size + 31) / 32 * 4;
        // Header, four bytes per colour, then the colour rows and the mask rows. For 32 x 32 with
        // 16 colours that is 40 + 64 + (16 + 4) * 32 = 744 bytes.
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

void TestArtwork::iconShowsWhiteWindowWithCyanTitleBar()
{
    // The 32 x 32 sixteen-colour image: its title rows hold cyan, the rows
    // below hold white, as read through the image's own colour table.
    const QByteArray ico = readAsset(QStringLiteral("ombrastro.ico"));
    QVERIFY(ico.size() > 6 + 3 * 16);
    // The offset field of the second entry: past 6 bytes of header and 16 of the first entry, then
    // 12 into the second.
    const qint64 offset = readLe32(ico, 6 + 16 + 12);
    // 40 bytes of header, 64 of colour table and 512 of pixels; the mask behind them is not read
    // here.
    QVERIFY(offset + 40 + 64 + 16 * 32 <= ico.size());
    const qint64 table = offset + 40;
    const qint64 bits = table + 16 * 4;
    const auto colourAt = [&](int x, int y) {
        // Bitmap rows run from the bottom up, 16 bytes each, two pixels to a byte with the left
        // one in the high half. Pixel (5, 31) is in byte 2 of the first stored row, low half.
        const quint8 byte = quint8(ico[bits + (31 - y) * 16 + x / 2]);
        const int index = x % 2 ? byte & 0x0f : byte >> 4;
        const qint64 entry = table + 4 * index;
        // Table entries are stored as blue, green, red and a spare byte.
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
    QVERIFY2(cyanInTitle >= 60, qPrintable(QString::number(cyanInTitle)));
    QVERIFY2(whiteInBody >= 300, qPrintable(QString::number(whiteInBody)));
}

void TestArtwork::iconLoadsAsTheProgramLoadsIt_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("titleRows"); // rows of cyan title bar below the frame
    QTest::newRow("title bar size") << 16 << 5;
    QTest::newRow("task bar size") << 32 << 10;
}

void TestArtwork::iconLoadsAsTheProgramLoadsIt()
{
    // Read back through Qt's own ICO reader, as the program's QIcon reads it:
    // the image of that size is chosen, with a cyan title over a white window.
    QFETCH(int, size);
    QFETCH(int, titleRows);
    const QIcon icon(QStringLiteral(ASSETS_DIR "/ombrastro.ico"));
    // Without an image of exactly this size QIcon would pick another one, and the test would judge
    // the wrong picture.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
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
    // At least a third of each area: for 16 pixels and 5 title rows that is 80 / 3 = 26 cyan and
    // 176 / 3 = 58 white.
    QVERIFY2(cyan >= size * titleRows / 3, qPrintable(QString::number(cyan)));
    QVERIFY2(white >= size * (size - titleRows) / 3, qPrintable(QString::number(white)));
}

void TestArtwork::iconPngsHaveTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {OMBRASTRO_ICON_SIZES})
        QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
}

// A PNG starts with an 8-byte signature and the IHDR chunk, whose width and height are at bytes 16
// and 20 in big-endian order, so the first 24 bytes are enough. The image data is not decoded.
void TestArtwork::iconPngsHaveTheirSizes()
{
    QFETCH(int, size);
    const QByteArray png = readAsset(QStringLiteral("icons/ombrastro-%1.png").arg(size));
    QVERIFY(png.size() > 24);
    QCOMPARE(png.left(8), QByteArray::fromHex("89504e470d0a1a0a"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 16), quint32(size));
    QCOMPARE(qFromBigEndian<quint32>(png.constData() + 20), quint32(size));
}

// QPixmap needs a GUI application object, which this macro creates.
QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
