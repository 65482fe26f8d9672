// The seven gallows pictures: their GIF format, the drawing inside its box,
// the colours of wood, rope and iron, and the part each stage adds.
#include "artworktesting.h"

#include <QRect>
#include <QRgb>
#include <QSet>
#include <QTest>

#include <gif_lib.h>

using namespace ArtworkTesting;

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

// QPixmap needs a GUI application object, which this macro creates.
QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
