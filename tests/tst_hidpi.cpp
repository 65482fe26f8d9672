#include "gamewindow.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr int kSquare = 153;

QImage comparable(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The original picture of \a stage scaled smoothly to \a pixels, as it
// should be shown: one scaling, straight from 640 x 480.
QImage directScaling(int stage, int pixels)
{
    const QImage original(QStringLiteral(":/gallows%1.gif").arg(stage));
    return comparable(original.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The blurred way: scaled to the logical square, then enlarged to \a pixels.
QImage enlargedCopy(int stage, int pixels)
{
    const QImage original(QStringLiteral(":/gallows%1.gif").arg(stage));
    const QImage small = original.scaled(kSquare, kSquare, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return comparable(small.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

/// Runs at a device pixel ratio of 2 (QT_SCALE_FACTOR=2, set by the test's
/// environment), as on a desktop scaled to 200 %.
class TestHiDpi final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesAreSharpAtTwiceTheDensity_data();
    void picturesAreSharpAtTwiceTheDensity();
    void windowIconIsSharpAtTwiceTheDensity_data();
    void windowIconIsSharpAtTwiceTheDensity();
};

void TestHiDpi::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    GameWindow::setLockUnit(20ms);
}

void TestHiDpi::picturesAreSharpAtTwiceTheDensity_data()
{
    QTest::addColumn<QString>("misses"); // letters pressed that miss "CANE"
    QTest::addColumn<int>("stage");

    QTest::newRow("fresh window, empty gallows") << QString() << 1;
    QTest::newRow("after a miss, the head") << QStringLiteral("B") << 2;
    QTest::newRow("after three misses") << QStringLiteral("BDF") << 4;
}

void TestHiDpi::picturesAreSharpAtTwiceTheDensity()
{
    QFETCH(QString, misses);
    QFETCH(int, stage);

    std::unique_ptr<GameWindow> window(GameWindow::createForm3(QStringLiteral("CANE")));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->devicePixelRatioF(), 2.0);
    for (const QChar letter : misses) {
        auto *key = window->findChild<QPushButton *>(QStringLiteral("Command%1").arg(letter.unicode() - u'A' + 1));
        QVERIFY(key);
        QTRY_VERIFY(key->isEnabled());
        key->click();
    }
    auto *image = window->findChild<QLabel *>(QStringLiteral("Image%1").arg(stage));
    QVERIFY(image);
    QTRY_VERIFY(image->isVisible());
    QCOMPARE(image->size(), QSize(kSquare, kSquare));

    const QPixmap pixmap = image->pixmap();
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(pixmap.size(), QSize(2 * kSquare, 2 * kSquare));
    const QImage shown = comparable(pixmap.toImage());
    QVERIFY(shown == directScaling(stage, 2 * kSquare));
    QVERIFY(shown != enlargedCopy(stage, 2 * kSquare));
}

void TestHiDpi::windowIconIsSharpAtTwiceTheDensity_data()
{
    QTest::addColumn<int>("logical"); // the icon's size in a title or task bar
    QTest::newRow("title bar") << 16;
    QTest::newRow("task bar") << 32;
}

void TestHiDpi::windowIconIsSharpAtTwiceTheDensity()
{
    // At ratio 2 the window icon has an image of its own for the device
    // pixels, not a smaller one blown up.
    QFETCH(int, logical);
    std::unique_ptr<GameWindow> window(GameWindow::createForm3(QStringLiteral("CANE")));
    const QIcon icon = window->windowIcon();
    const QSize device(2 * logical, 2 * logical);
    QVERIFY(icon.availableSizes().contains(device));
    const QPixmap pixmap = icon.pixmap(QSize(logical, logical), 2.0);
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(pixmap.size(), device);
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
