// The game windows in the touch design: every control whole on a phone's
// or a tablet's screen, upright and on its side, large enough for a finger
// and to be read; the masked word large; turning the device mid-game keeps
// the game; and the design back to the pixel once the screen is not followed.
#include "builtinwords.h"
#include "fonts.h"
#include "game.h"
#include "gamewindow.h"
#include "gamewindowdesign.h"
#include "gamewindowtesting.h"
#include "screendesign.h"
#include "windowtesting.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace GameWindowTesting;

namespace {

// The title bar a phone's browser leaves the window.
constexpr int kTitleBar = 30;

// The order matters: rectanglesOf() lists the same seven names first, and
// windowTakesTheTouchDesign() compares the two lists pair by pair. Image1 stands here for the
// place shared by all seven pictures.
const QStringList kControlNames{"Text1", "Text2", "Text3", "Command27", "Command28", "Label1", "Image1"};

// Gives 33 names, the seven above and then Command1 to Command26, in the order rectanglesOf()
// uses. A change to one order must be made in the other as well.
QStringList allControlNames()
{
    QStringList names = kControlNames;
    for (int n = 1; n <= 26; ++n)
        names << QStringLiteral("Command%1").arg(n);
    return names;
}

// Fills the rows shared by the layout test and the message test. The height is cut by the title
// bar, so the 390x844 phone is tested as 390x814 and the page 680 wide as 680x284; the widths stay
// as they are.
void addSizes()
{
    QTest::addColumn<QSize>("size");
    const QList<std::pair<const char *, QSize>> screens{
        {"phone upright 390x844", {390, 844}},  {"phone upright 360x740", {360, 740}},
        {"phone on its side 844x390", {844, 390}}, {"tablet upright 810x1080", {810, 1080}},
        {"tablet on its side 1080x810", {1080, 810}}, {"small phone upright 375x667", {375, 667}},
        {"small phone on its side 667x375", {667, 375}},
        // A phone on its side showing a page laid out for its upright width.
        {"page 680 wide on its side", {680, 314}},
    };
    for (const auto &[name, screen] : screens)
        QTest::newRow(name) << QSize(screen.width(), screen.height() - kTitleBar);
}

// The rectangles of a touch layout by control name (the seven pictures share one).
QList<std::pair<QString, QRect>> rectanglesOf(const GameWindowDesign::TouchLayout &layout)
{
    QList<std::pair<QString, QRect>> rects{
        {"Text1", layout.text1},         {"Text2", layout.text2},         {"Text3", layout.text3},
        {"Command27", layout.command27}, {"Command28", layout.command28}, {"Label1", layout.label1},
        {"Image1", layout.images},
    };
    // The layout counts its keys from 0 and the control names count from 1: letterKeys[0] is
    // Command1, the letter A, and letterKeys[25] is Command26, the letter Z.
    for (int index = 0; index < 26; ++index)
        rects.append({QStringLiteral("Command%1").arg(index + 1), layout.letterKeys[std::size_t(index)]});
    return rects;
}

// Every rectangle inside the window, at least a finger's size, none over another.
bool checkPlaces(const QList<std::pair<QString, QRect>> &rects, QSize size)
{
    // The window starts at 0,0, since the places of the controls are relative to it. A rectangle
    // that ends exactly on the window's edge still counts as inside.
    const QRect window(QPoint(), size);
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const auto &[name, rect] = rects.at(i);
        if (!window.contains(rect)) {
            // The caller's QVERIFY sees just a false, so the control at fault and its rectangle
            // are written to the log here and in the two checks below.
            qWarning() << name << rect << "outside" << window;
            return false;
        }
        if (rect.width() < ScreenDesign::kTouchTarget || rect.height() < ScreenDesign::kTouchTarget) {
            qWarning() << name << rect << "smaller than a finger";
            return false;
        }
        // Overlap works both ways, so comparing each rectangle with the later ones is enough: 33
        // controls give 528 pairs. Rectangles that touch edge to edge do not intersect and pass.
        for (qsizetype j = i + 1; j < rects.size(); ++j) {
            if (rect.intersects(rects.at(j).second)) {
                qWarning() << name << rect << "over" << rects.at(j).first << rects.at(j).second;
                return false;
            }
        }
    }
    return true;
}

// The keys read A to Z as a page is read: row after row, left to right.
bool inReadingOrder(const QList<QRect> &keys)
{
    // Starts at 1 because each key is compared with the one before it. A list of one key or none
    // passes.
    for (qsizetype i = 1; i < keys.size(); ++i) {
        const QRect &before = keys.at(i - 1);
        const QRect &after = keys.at(i);
        // QRect::right() is left + width - 1, the last pixel inside, so a key that begins on the
        // very next pixel passes. Keys of one row must share exactly the same top.
        const bool sameRow = after.top() == before.top() && after.left() > before.right();
        // A new row has to start below the whole previous key, so rows that overlap in height are
        // refused. Where the row begins from the left is not looked at.
        const bool nextRow = after.top() > before.bottom();
        if (!sameRow && !nextRow) {
            qWarning() << "key" << i << before << after;
            return false;
        }
    }
    return true;
}

// The words of the built-in table with at least the given number of letters, in table order. The
// list is empty if no word is that long, so callers check it before taking first().
QStringList tableWordsOfLength(qsizetype from)
{
    QStringList words;
    for (const std::string_view entry : BuiltinWords::table) {
        // A string_view need not end in a null character, so its size is passed along. Decoding
        // comes before counting: an accented letter takes two bytes in UTF-8 but counts as one
        // letter here.
        const QString word = QString::fromUtf8(entry.data(), qsizetype(entry.size()));
        if (word.size() >= from)
            words << word;
    }
    return words;
}

int pixelsOf(QWidget *widget)
{
    // QFont::pixelSize() gives -1 for a font set in points. QFontInfo reports the pixels of the
    // font really used, so the check works however the size was set.
    return QFontInfo(widget->font()).pixelSize();
}

} // namespace

// The layout tests work on touchLayout() and the font functions with no window open; the others
// open a window and compare its controls with the same layout. init() and cleanup() run around
// each data row, so no row inherits the lock unit or the screen following of the one before.
class TestGameWindowTouch final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void touchLayoutFitsTheScreen_data();
    void touchLayoutFitsTheScreen();
    void maskedWordIsLargeAndFits_data();
    void maskedWordIsLargeAndFits();
    void windowTakesTheTouchDesign_data();
    void windowTakesTheTouchDesign();
    void messagesFitTheStrip_data();
    void messagesFitTheStrip();
    void turningKeepsTheGame();
    void turningDuringALockKeepsTheLock();
    void designComesBackToThePixel_data();
    void designComesBackToThePixel();
};

// The lock unit belongs to the class and not to one window, and turningDuringALockKeepsTheLock()
// lengthens it. Setting it here restores the short one even after a test that failed and returned
// early.
void TestGameWindowTouch::init()
{
    GameWindow::setLockUnit(kShortLockUnit);
}

// A failed QVERIFY or QCOMPARE leaves the test function at once, so following is stopped here and
// not at the end of each test. Otherwise the next window would open in the touch design.
void TestGameWindowTouch::cleanup()
{
    ScreenDesign::stopFollowing();
}

void TestGameWindowTouch::touchLayoutFitsTheScreen_data()
{
    addSizes();
}

// Tests the computed layout alone. First the places, then the order of the keys, then the sizes of
// the letters, and last the shape of the gallows and the number of key rows.
void TestGameWindowTouch::touchLayoutFitsTheScreen()
{
    QFETCH(QSize, size);
    const GameWindowDesign::TouchLayout layout = GameWindowDesign::touchLayout(size);
    QVERIFY(checkPlaces(rectanglesOf(layout), size));
    QVERIFY(inReadingOrder(QList<QRect>(layout.letterKeys.begin(), layout.letterKeys.end())));
    for (const int pixels : {layout.text1Pixels, layout.text3Pixels, layout.keyPixels, layout.buttonPixels,
                             layout.label1Pixels})
        QVERIFY(pixels >= ScreenDesign::kTouchBodyPixels);
    // The gallows square; the keys fill the width, in two to five rows.
    QCOMPARE(layout.images.width(), layout.images.height());
    // Rows are counted by their distinct top edges: 26 keys with two different tops make two rows.
    // This relies on inReadingOrder() having shown that keys of one row share the same top.
    QList<int> rowTops;
    for (const QRect &key : layout.letterKeys) {
        if (!rowTops.contains(key.top()))
            rowTops << key.top();
    }
    QVERIFY(rowTops.size() >= 2 && rowTops.size() <= 5);
    // On its side, two rows of 13 across the screen.
    if (size.width() > size.height())
        QCOMPARE(rowTops.size(), 2);
}

void TestGameWindowTouch::maskedWordIsLargeAndFits_data()
{
    QTest::addColumn<QSize>("size");
    // The phones and tablets of the targets; on smaller screens the word
    // only has to fit.
    QTest::newRow("390x844") << QSize(390, 844 - kTitleBar);
    QTest::newRow("360x740") << QSize(360, 740 - kTitleBar);
    QTest::newRow("844x390") << QSize(844, 390 - kTitleBar);
    QTest::newRow("810x1080") << QSize(810, 1080 - kTitleBar);
    QTest::newRow("1080x810") << QSize(1080, 810 - kTitleBar);
}

// Asks maskedWordPixels() for a size per word, then measures the word again in that size with its
// own metrics, so the answer is not taken on its word.
void TestGameWindowTouch::maskedWordIsLargeAndFits()
{
    QFETCH(QSize, size);
    const QRect box = GameWindowDesign::touchLayout(size).text2;
    const QFont font = DesignFonts::tahoma(14.25, true);
    // The box keeps the inset free on its left and on its right, hence twice.
    const int textWidth = box.width() - 2 * GameWindowDesign::kBoxTextInset;

    // Every word of the built-in table, up to its longest, in letters at
    // least 16 pixels tall.
    const QStringList longWords = tableWordsOfLength(12);
    // With an empty list the loop below would check nothing and pass, and first() further down
    // would have no element to return.
    QVERIFY(!longWords.isEmpty());
    for (const QString &word : longWords) {
        const int pixels = GameWindowDesign::maskedWordPixels(font, box, word);
        const QFontMetrics metrics(ScreenDesign::withPixelSize(font, pixels));
        // The height of a capital is what the reader sees. It is smaller than the font's pixel
        // size, which also covers the parts below the line, so comparing the pixel size would be
        // too mild a check.
        QVERIFY2(metrics.capHeight() >= ScreenDesign::kTouchBodyPixels, qPrintable(word));
        QVERIFY2(metrics.horizontalAdvance(word) <= textWidth, qPrintable(word));
    }
    // A short word no smaller than a long one.
    QVERIFY(GameWindowDesign::maskedWordPixels(font, box, "CANE")
            >= GameWindowDesign::maskedWordPixels(font, box, longWords.first()));
    // Thirty of the widest letters still fit.
    const QString widest(30, u'W');
    // Here the width alone is checked; a word this long may have letters below the size asked for
    // above.
    const int pixels = GameWindowDesign::maskedWordPixels(font, box, widest);
    QVERIFY(QFontMetrics(ScreenDesign::withPixelSize(font, pixels)).horizontalAdvance(widest) <= textWidth);
}

void TestGameWindowTouch::windowTakesTheTouchDesign_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    const QList<std::pair<const char *, GameWindow::Kind>> kinds{
        {"Form1", GameWindow::Kind::Form1}, {"Form2", GameWindow::Kind::Form2}, {"Form3", GameWindow::Kind::Form3}};
    // Three kinds of window in three sizes give nine rows. The sizes are screens already less the
    // title bar, for instance 844x390 as 844x360. The kind travels as an int, which needs no
    // registration as a test data type.
    for (const auto &[kindName, kind] : kinds) {
        for (const QSize size : {QSize(390, 814), QSize(844, 360), QSize(810, 1050)})
            QTest::addRow("%s %dx%d", kindName, size.width(), size.height()) << int(kind) << size;
    }
}

// Opens a real window while the screen is followed, resizes it and expects its controls exactly
// where touchLayout() puts them for that size.
void TestGameWindowTouch::windowTakesTheTouchDesign()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    ScreenDesign::follow(true);
    // Form2 and Form3 on the longest word of the built-in table.
    const QStringList longest = tableWordsOfLength(18);
    // Guards first() below, which must not be called on an empty list.
    QVERIFY(!longest.isEmpty());
    auto window = showWindow(GameWindow::Kind(kind), longest.first());
    window->resize(size);
    // A window that kept a fixed or a larger minimum size would not take the new one, and the
    // comparisons with the layout below would then be made for the wrong size.
    QCOMPARE(window->size(), size);

    const GameWindowDesign::TouchLayout layout = GameWindowDesign::touchLayout(size);
    QList<std::pair<QString, QRect>> rects;
    for (const QString &name : allControlNames())
        rects.append({name, control(window.get(), name)->geometry()});
    QVERIFY(checkPlaces(rects, size));
    // Both parts of the layout's list together are the whole list again. Names and places are
    // compared in order, so a control in another's place shows up too.
    QCOMPARE(rects, rectanglesOf(layout).mid(0, 7) + rectanglesOf(layout).mid(7));
    // The other six pictures lie on the same square as Image1. They are checked here and left out
    // of the list above, where checkPlaces() would report them as overlapping.
    for (int stage = 2; stage <= 7; ++stage)
        QCOMPARE(control(window.get(), QStringLiteral("Image%1").arg(stage))->geometry(), layout.images);
    // The picture shown drawn for its square.
    const QPixmap picture = control<QLabel>(window.get(), "Image1")->pixmap();
    // The size is taken without the device pixel ratio, so the comparison also holds on a dense
    // screen, where the pixmap has more pixels than the label.
    QCOMPARE(picture.deviceIndependentSize().toSize(), layout.images.size());

    // Image1 is filtered out, since it shows a picture and has no letters to be read.
    for (const QString &name : allControlNames().filter(QRegularExpression("^(Text|Command|Label)")))
        QVERIFY2(pixelsOf(control(window.get(), name)) >= ScreenDesign::kTouchBodyPixels, qPrintable(name));
    auto *text2 = control<QLineEdit>(window.get(), "Text2");
    const QFontMetrics metrics(text2->font());
    QVERIFY(metrics.capHeight() >= ScreenDesign::kTouchBodyPixels);
    // The full secret word is measured and not the mask shown now, so the text still fits once the
    // dashes have given way to letters.
    QVERIFY(metrics.horizontalAdvance(window->game().secretWord())
            <= text2->width() - 2 * GameWindowDesign::kBoxTextInset);
    // Names, texts and the tab order as in the design.
    QCOMPARE(control<QPushButton>(window.get(), "Command1")->text(), QStringLiteral("A"));
    QCOMPARE(control(window.get(), "Command26")->accessibleName(), QStringLiteral("Lettera Z"));
    QCOMPARE(control<QPushButton>(window.get(), "Command28")->text(), QStringLiteral("Menu"));
}

void TestGameWindowTouch::messagesFitTheStrip_data()
{
    addSizes();
}

// Wraps each message to the width of the Text1 strip and checks that the lines fit its height,
// with the inset taken off on both sides in both directions.
void TestGameWindowTouch::messagesFitTheStrip()
{
    QFETCH(QSize, size);
    const GameWindowDesign::TouchLayout layout = GameWindowDesign::touchLayout(size);
    const QFont font = ScreenDesign::withPixelSize(DesignFonts::msSansSerif(12, true), layout.text1Pixels);
    const int inset = GameWindowDesign::kBoxTextInset;
    Game game;
    // The win message is asked of the class, but the loss message of a game, so one is started
    // here, on a word of thirty wide letters.
    QCOMPARE(game.StartGame(QString(30, u'W')), Game::StartResult::Started);
    const QStringList messages{QStringLiteral("PAROLA NON VALIDA: SERVONO ALMENO DUE LETTERE"), Game::WinMessage(),
                               game.LossMessage()};
    for (const QString &message : messages) {
        QVERIFY2(GameWindowDesign::wrappedHeight(font, layout.text1.width() - 2 * inset, message)
                     <= layout.text1.height() - 2 * inset,
                 qPrintable(message));
    }
}

// Plays one hit and one miss, then turns the window three times and expects the same mask, miss
// count, picture and hidden keys after each turn.
void TestGameWindowTouch::turningKeepsTheGame()
{
    ScreenDesign::follow(true);
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("ANANAS"));
    window->resize(390, 814);
    press(window.get(), QStringLiteral("NX"));
    const QString mask = window->game().maskedWord();
    // ANANAS starts as A----S. N fills the second and fourth places, giving AN-N-S; the inner A's
    // stay hidden although the word begins with A. X is not in the word and counts as the one
    // miss, so picture 2 shows.
    QCOMPARE(mask, QStringLiteral("AN-N-S"));
    QCOMPARE(window->game().misses(), qint16(1));
    QCOMPARE(visibleStages(window.get()), QList<int>{2});

    for (const QSize size : {QSize(844, 360), QSize(390, 814), QSize(1080, 780)}) {
        window->resize(size);
        QCOMPARE(window->game().maskedWord(), mask);
        QCOMPARE(control<QLineEdit>(window.get(), "Text2")->text(), mask);
        QCOMPARE(window->game().misses(), qint16(1));
        QCOMPARE(visibleStages(window.get()), QList<int>{2});
        // The key of a pressed letter disappears, whether it hit (N) or missed (X). Laying the
        // keys out again must not bring it back, while B, not yet pressed, has to stay.
        QVERIFY(!letterKey(window.get(), u'N')->isVisible());
        QVERIFY(!letterKey(window.get(), u'X')->isVisible());
        QVERIFY(letterKey(window.get(), u'B')->isVisible());
        const auto *image = control<QLabel>(window.get(), "Image2");
        QCOMPARE(image->geometry(), GameWindowDesign::touchLayout(size).images);
        // The picture must be drawn anew for the new square; a pixmap kept from the last size
        // would differ from the label.
        QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), image->size());
    }
    // The game goes on where it was.
    press(window.get(), QStringLiteral("A"));
    // A was the last letter missing from AN-N-S, so one press wins.
    QVERIFY(window->game().IsWon());
}

void TestGameWindowTouch::turningDuringALockKeepsTheLock()
{
    ScreenDesign::follow(true);
    // Longer than the short unit of the other tests, so that the resize and the checks after it
    // still happen while the lock runs.
    GameWindow::setLockUnit(std::chrono::milliseconds(400));
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("ANANAS"));
    window->resize(390, 814);
    QTest::mouseClick(letterKey(window.get(), u'Z'), Qt::LeftButton);
    QVERIFY(window->isLocked());

    window->resize(844, 360);
    QVERIFY(window->isLocked());
    QVERIFY(!letterKey(window.get(), u'Z')->isVisible());
    // One letter not in the word and the three that are: while the lock runs, none of them can be
    // pressed.
    for (const QChar letter : QStringLiteral("ABNS"))
        QVERIFY(!letterKey(window.get(), letter)->isEnabled());
    // The miss is counted when the lock ends and not at the click, so it is still 0 here and
    // becomes 1 after the wait.
    QCOMPARE(window->game().misses(), qint16(0));

    // The lock runs its length and counts the miss, as without the turn.
    QVERIFY(waitForLockEnd(window.get()));
    GameWindow::setLockUnit(kShortLockUnit);
    QCOMPARE(window->game().misses(), qint16(1));
    QCOMPARE(visibleStages(window.get()), QList<int>{2});
    QVERIFY(letterKey(window.get(), u'A')->isEnabled());
    // Picture 2 first appears after the turn, so its place must come from the new size and not
    // from the size at the click.
    QCOMPARE(control(window.get(), "Image2")->geometry(), GameWindowDesign::touchLayout({844, 360}).images);
}

void TestGameWindowTouch::designComesBackToThePixel_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Form1") << int(GameWindow::Kind::Form1);
    QTest::newRow("Form2") << int(GameWindow::Kind::Form2);
    QTest::newRow("Form3") << int(GameWindow::Kind::Form3);
}

// Notes place and font of each control before the screen is followed, goes through the touch
// design, and compares with the notes once following stops.
void TestGameWindowTouch::designComesBackToThePixel()
{
    QFETCH(int, kind);
    auto window = showWindow(GameWindow::Kind(kind), QStringLiteral("CANE"));
    const QSize designSize = window->size();
    QHash<QString, std::pair<QRect, QFont>> design;
    for (const QString &name : allControlNames()) {
        QWidget *widget = control(window.get(), name);
        design.insert(name, {widget->geometry(), widget->font()});
    }

    ScreenDesign::follow(true);
    window->resize(390, 814);
    // Shows that the touch design really took hold. Without this the comparisons at the end would
    // also pass if nothing had ever moved.
    QVERIFY(control(window.get(), "Command28")->geometry() != design.value("Command28").first);
    press(window.get(), QStringLiteral("X"));

    ScreenDesign::stopFollowing();
    // The test does not resize the window back itself; stopFollowing() alone has to restore its
    // size.
    QCOMPARE(window->size(), designSize);
    for (const QString &name : allControlNames()) {
        QWidget *widget = control(window.get(), name);
        QCOMPARE(widget->geometry(), design.value(name).first);
        QCOMPARE(widget->font(), design.value(name).second);
    }
    const auto *image = control<QLabel>(window.get(), "Image2");
    // In the design the pictures are 153 pixels square. Image2 must have its picture drawn back to
    // that size too, not just its label moved.
    QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), QSize(153, 153));
}

// QTEST_MAIN supplies main() and the application object. The class is declared in this source, so
// its generated meta-object code has to be included after it.
QTEST_MAIN(TestGameWindowTouch)
#include "tst_gamewindowtouch.moc"
