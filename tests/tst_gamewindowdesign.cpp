// A game window as its design draws it: its caption, size and controls, the
// letter keys' grid, the state of a new window, the tab order and the
// message's colours.
#include "builtinwords.h"
#include "gamewindow.h"
#include "gamewindowdesign.h"
#include "gamewindowtesting.h"
#include "windowtesting.h"
#include "wordfile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace GameWindowTesting;

// Checks windows that have not been played: it makes them for the three kinds and compares
// captions, rectangles, visibility, focus and colours with fixed expected values. The tables carry
// the kind as an int and the tests cast it back. Positions are fixed per kind and must not follow
// the window's size. No letter key is pressed here; the one input sent is Tab, to walk the focus
// round.
class TestGameWindowDesign final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void layoutFollowsTheDesign_data();
    void layoutFollowsTheDesign();
    void letterKeysStandInTheirGrid();
    void newWindowIsInItsDesignState_data();
    void newWindowIsInItsDesignState();
    void tabOrderAndFirstFocus_data();
    void tabOrderAndFirstFocus();
    void messageStaysRedAndReadable();
};

void TestGameWindowDesign::init()
{
    GameWindow::setLockUnit(kShortLockUnit);
}

void TestGameWindowDesign::layoutFollowsTheDesign_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    // The rectangles are matched by index with the names list in the test, so the order named here
    // has to be kept in both places. Image1 must stay last, as rects.last() serves for the other
    // pictures too.
    QTest::addColumn<QList<QRect>>("rects"); // Text1, Text2, Text3, Command27, Command28, Label1, Image1

    // The controls of Form1 stand 8 further right and 16 further down than those of Form2, except
    // Command28, which is only lower: 264, 224 there and 264, 240 here.
    QTest::newRow("Form1") << int(GameWindow::Kind::Form1)
                           << "Il Gioco dell' Ombrastro (Con parole del programma)" << QSize(590, 297)
                           << QList<QRect>{{8, 16, 569, 28}, {88, 80, 321, 25}, {232, 120, 57, 25},
                                           {144, 240, 89, 25}, {264, 240, 89, 25}, {8, 272, 97, 17},
                                           {432, 80, 153, 153}};
    QTest::newRow("Form2") << int(GameWindow::Kind::Form2)
                           << "Gioco dell'Ombrastro (con parole da file \"parole.txt\")" << QSize(576, 289)
                           << QList<QRect>{{0, 0, 569, 28}, {80, 64, 321, 25}, {224, 104, 57, 25},
                                           {136, 224, 89, 25}, {264, 224, 89, 25}, {0, 256, 97, 17},
                                           {424, 64, 153, 153}};
    // Apart from the caption, Form3 differs from Form2 by a client 2 wider and by its two buttons,
    // at x 144 and 280 instead of 136 and 264.
    QTest::newRow("Form3") << int(GameWindow::Kind::Form3)
                           << "Gioco dell'Ombrastro (Parola inserita dal compagno)" << QSize(578, 289)
                           << QList<QRect>{{0, 0, 569, 28}, {80, 64, 321, 25}, {224, 104, 57, 25},
                                           {144, 224, 89, 25}, {280, 224, 89, 25}, {0, 256, 97, 17},
                                           {424, 64, 153, 153}};
}

void TestGameWindowDesign::layoutFollowsTheDesign()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QList<QRect>, rects);

    auto window = showWindow(GameWindow::Kind(kind), QStringLiteral("CANE"));
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->size(), client);
    QVERIFY(!window->windowIcon().isNull());

    const QStringList names{"Text1", "Text2", "Text3", "Command27", "Command28", "Label1", "Image1"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(control(window.get(), names.at(i))->geometry(), rects.at(i));
    // The seven pictures lie on one square, so moving on a stage means showing one and hiding the
    // other.
    for (int stage = 2; stage <= 7; ++stage)
        QCOMPARE(control(window.get(), QStringLiteral("Image%1").arg(stage))->geometry(), rects.last());

    // Resizing lays nothing out again.
    window->resize(300, 150);
    // At 300 by 150 Command28 lies wholly below the window, its top being at 224 or more, and must
    // not be pulled in.
    QCOMPARE(control(window.get(), "Command28")->geometry(), rects.at(4));
    window->resize(1000, 800);
    QCOMPARE(control(window.get(), "Image1")->geometry(), rects.last());
}

void TestGameWindowDesign::letterKeysStandInTheirGrid()
{
    struct Case { GameWindow::Kind kind; QPoint a, m, n, z; };
    const Case cases[] = {
        {GameWindow::Kind::Form1, {96, 168}, {384, 168}, {96, 200}, {384, 200}},
        {GameWindow::Kind::Form2, {88, 152}, {376, 152}, {88, 184}, {376, 184}},
        {GameWindow::Kind::Form3, {88, 152}, {376, 152}, {88, 184}, {376, 184}},
    };
    for (const Case &c : cases) {
        auto window = createWindow(c.kind, QStringLiteral("CANE"));
        const QList<std::pair<QChar, QPoint>> corners{{u'A', c.a}, {u'M', c.m}, {u'N', c.n}, {u'Z', c.z}};
        for (const auto &[letter, topLeft] : corners) {
            QPushButton *key = letterKey(window.get(), letter);
            QCOMPARE(key->text(), QString(letter));
            QCOMPARE(key->geometry(), QRect(topLeft, QSize(17, 17)));
        }
        for (int index = 0; index < 26; ++index) {
            const QRect rect = letterKey(window.get(), QChar(u'A' + index))->geometry();
            // 13 keys a row, 24 apart across and 32 down. On Form1, M has index 12 and x 96 + 24 *
            // 12 = 384; N has index 13 and starts the second row at y 168 + 32 = 200.
            QCOMPARE(rect.x(), c.a.x() + 24 * (index % 13));
            QCOMPARE(rect.y(), c.a.y() + 32 * (index / 13));
        }
    }
}

void TestGameWindowDesign::newWindowIsInItsDesignState_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Form1") << int(GameWindow::Kind::Form1);
    QTest::newRow("Form2") << int(GameWindow::Kind::Form2);
    QTest::newRow("Form3") << int(GameWindow::Kind::Form3);
}

void TestGameWindowDesign::newWindowIsInItsDesignState()
{
    QFETCH(int, kind);
    auto window = showWindow(GameWindow::Kind(kind), QStringLiteral("ANANAS"));

    for (int index = 0; index < 26; ++index) {
        QPushButton *key = letterKey(window.get(), QChar(u'A' + index));
        QVERIFY(key->isVisible());
        QVERIFY(key->isEnabled());
    }
    QCOMPARE(visibleStages(window.get()), QList<int>{1});
    QVERIFY(!control(window.get(), "Text1")->isVisible());
    QVERIFY(!control(window.get(), "Command27")->isVisible());
    QVERIFY(control(window.get(), "Command28")->isVisible());
    QVERIFY(control(window.get(), "Label1")->isVisible());
    QCOMPARE(control<QLineEdit>(window.get(), "Text3")->text(), QString());
    // The mask is compared with the game's own and not with a fixed text, since Form1 plays a word
    // from its table and not the ANANAS passed in.
    QCOMPARE(control<QLineEdit>(window.get(), "Text2")->text(), window->game().maskedWord());
    QCOMPARE(window->game().misses(), qint16(0));
    for (const char *name : {"Text1", "Text2", "Text3"}) {
        auto *box = control<QLineEdit>(window.get(), name);
        // The boxes are for display: disabled and without focus, they take no typing and Tab
        // passes them by.
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        QCOMPARE(box->alignment(), Qt::AlignCenter);
    }
}

void TestGameWindowDesign::tabOrderAndFirstFocus_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("order"); // visible buttons from the first focus on

    QStringList atoZ;
    for (int n = 1; n <= 26; ++n)
        atoZ << QStringLiteral("Command%1").arg(n);
    // Form2 walks the letter keys backwards, so its first focus is Command26, the Z, while the
    // other two begin at Command1.
    QStringList zToA(atoZ.crbegin(), atoZ.crend());

    // Command27 is missing from the order because it is hidden in a new window and Tab skips
    // hidden buttons.
    QTest::newRow("Form1") << int(GameWindow::Kind::Form1) << (atoZ + QStringList{"Command28"});
    QTest::newRow("Form2") << int(GameWindow::Kind::Form2) << (zToA + QStringList{"Command28"});
    QTest::newRow("Form3") << int(GameWindow::Kind::Form3) << (atoZ + QStringList{"Command28"});
}

void TestGameWindowDesign::tabOrderAndFirstFocus()
{
    QFETCH(int, kind);
    QFETCH(QStringList, order);

    auto window = showWindow(GameWindow::Kind(kind), QStringLiteral("CANE"));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), order.first());
    // One step more than there are buttons: with 27 in the order, i = 27 gives 27 % 27 = 0, so the
    // last Tab has to come back to the first.
    for (int i = 1; i < order.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i % order.size()));
    }
}

void TestGameWindowDesign::messageStaysRedAndReadable()
{
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    auto *text1 = control<QLineEdit>(window.get(), "Text1");
    // The box is disabled, so Qt paints it with the Disabled colour group, which is normally grey.
    // Red has to be set there or the message would lose its colour.
    QCOMPARE(text1->palette().color(QPalette::Disabled, QPalette::Text), QColor(255, 0, 0));
    auto *text2 = control<QLineEdit>(window.get(), "Text2");
    QCOMPARE(text2->palette().color(QPalette::Disabled, QPalette::Text),
             text2->palette().color(QPalette::Active, QPalette::Text));
}

QTEST_MAIN(TestGameWindowDesign)
#include "tst_gamewindowdesign.moc"
