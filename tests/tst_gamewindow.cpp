// A game window played: guesses, the key lock, the pictures, "Ancora" and
// "Menu", the keyboard, and the word each window plays.
#include "builtinwords.h"
#include "gamewindow.h"
#include "gamewindowdesign.h"
#include "gamewindowtesting.h"
#include "windowtesting.h"
#include "wordfile.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace GameWindowTesting;

// Plays shown windows with simulated clicks and keys and reads the results off their controls and
// off game(). A click on a letter key runs in two halves: at once its letter appears and the
// letter keys lock; when the lock ends, the guess is judged, and mask, misses, picture and message
// follow. The tests either let press() wait for that end or click by hand and act during the lock,
// with Ancora, Menu, a close or a delete. The length of the lock is a static setting shared by all
// windows, so init() sets it again before each test.
class TestGameWindow final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void playing_data();
    void playing();
    void pressedKeyLocksAndPictureChangesAfterTheLock();
    void realLockLastsAtLeastOneSecond();
    void clickReturnsBeforeTheLockEnds();
    void ancoraStartsAFreshGame_data();
    void ancoraStartsAFreshGame();
    void ancoraDuringLockEndsTheInterruptedCheck();
    void ancoraOnForm3AsksForTheNextWord();
    void menuDuringLockLeavesTheWindowUntouched();
    void closeDuringLockEndsTheCheck();
    void deleteDuringLockIsSafe();

    void keyboardPressesOnlyTheFocusedButton_data();
    void keyboardPressesOnlyTheFocusedButton();
    void keyboardPlayerKeepsTheFocusOnTheLetters();
    void form1PlaysTheBuiltinTable();
    void form3PlaysTheEntryInCapitals();
    void wordTooShortIsNotPlayed();
};

void TestGameWindow::init()
{
    // Two tests raise the unit to a full second. Without this reset the setting would stay and
    // slow down the tests that run after them.
    GameWindow::setLockUnit(kShortLockUnit);
}

void TestGameWindow::playing_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("misses");
    // The stage is the misses plus one and stops at 7, so 2 misses show picture 3 and 24 misses
    // picture 7.
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("message"); // empty: the message box stays hidden
    QTest::addColumn<bool>("ancora");

    const QString win = QStringLiteral("BRAVISSIMO!!      HAI INDOVINATO!!");
    const QString lost = QStringLiteral("SEI STATO OMBRASTRO! LA PAROLA ERA : CANE");

    QTest::newRow("a miss") << "CANE" << "Z" << "C--E" << 1 << 2 << "" << false;
    QTest::newRow("a hit") << "CANE" << "A" << "CA-E" << 0 << 1 << "" << false;
    QTest::newRow("the last letter only is a miss") << "CANE" << "E" << "C--E" << 1 << 2 << "" << false;
    QTest::newRow("a win") << "CANE" << "AN" << "CANE" << 0 << 1 << win << true;
    QTest::newRow("a win after misses") << "CANE" << "BDAN" << "CANE" << 2 << 3 << win << true;
    QTest::newRow("a loss") << "CANE" << "BDFGHI" << "C--E" << 6 << 7 << lost << true;
    // B, D, F, G and H make five misses and picture 6, one short of the loss, so there is no
    // message and no Ancora yet.
    QTest::newRow("six misses in turn show pictures 2 to 7")
        << "CANE" << "BDFGH" << "C--E" << 5 << 6 << "" << false;
    // L is the seventh miss, where IsLost is false again and nothing new is written. The loss
    // message from the sixth stays.
    QTest::newRow("seventh miss keeps the last picture and the old message")
        << "CANE" << "BDFGHIL" << "C--E" << 7 << 7 << lost << true;
    QTest::newRow("a hit after a loss shows the loss again")
        << "CANE" << "BDFGHIA" << "CA-E" << 6 << 7 << lost << true;
    // After N both IsWon and IsLost hold. Both messages go to Text1, the win first, so the loss is
    // what remains.
    QTest::newRow("completing the word at six misses: win, then loss")
        << "CANE" << "BDFGHIAN" << "CANE" << 6 << 7 << lost << true;
    QTest::newRow("completing the word at seven misses is a win")
        << "CANE" << "BDFGHILAN" << "CANE" << 7 << 7 << win << true;
    QTest::newRow("after a win a miss counts and shows the win again")
        << "CANE" << "ANB" << "CANE" << 1 << 2 << win << true;
    QTest::newRow("sixth miss after a win ends with the loss message")
        << "CANE" << "ANBDFGHI" << "CANE" << 6 << 7 << lost << true;
    // The mask has no dash from the start, so the word is complete before C is pressed. The press
    // still counts as a miss, and the win is shown after it.
    QTest::newRow("two-letter word: first press is a miss and a win")
        << "AB" << "C" << "AB" << 1 << 2 << win << true;
    // A and N are the only hits, since C and E stand at the ends, so 24 keys miss. G brings the
    // sixth miss and the loss; by N the count has passed six, so the win replaces it and stays to
    // the end.
    QTest::newRow("all 26 keys in one game")
        << "CANE" << "ABCDEFGHIJKLMNOPQRSTUVWXYZ" << "CANE" << 24 << 7 << win << true;
}

void TestGameWindow::playing()
{
    QFETCH(QString, word);
    QFETCH(QString, letters);
    QFETCH(QString, mask);
    QFETCH(int, misses);
    QFETCH(int, stage);
    QFETCH(QString, message);
    QFETCH(bool, ancora);

    // Form1 is left out because it draws its own word from the built-in table and could not be
    // held to CANE or AB.
    for (const auto kind : {GameWindow::Kind::Form2, GameWindow::Kind::Form3}) {
        auto window = showWindow(kind, word);
        press(window.get(), letters);

        QCOMPARE(control<QLineEdit>(window.get(), "Text2")->text(), mask);
        QCOMPARE(window->game().misses(), qint16(misses));
        QCOMPARE(visibleStages(window.get()), QList<int>{stage});
        // The picture shown is drawn, stretched to the whole square.
        const QPixmap picture = control<QLabel>(window.get(), QStringLiteral("Image%1").arg(stage))->pixmap();
        QCOMPARE(picture.size(), QSize(153, 153));
        auto *text1 = control<QLineEdit>(window.get(), "Text1");
        QCOMPARE(text1->isVisible(), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(text1->text(), message);
        QCOMPARE(control(window.get(), "Command27")->isVisible(), ancora);
        // Text3 holds the letter for the length of the lock and is emptied afterwards.
        QCOMPARE(control<QLineEdit>(window.get(), "Text3")->text(), QString());
        for (const QChar letter : letters)
            QVERIFY(letterKey(window.get(), letter)->isHidden());
        // Used keys are hidden, not kept disabled: the end of the lock enables all 26 again, those
        // out of sight included.
        for (int index = 0; index < 26; ++index)
            QVERIFY(letterKey(window.get(), QChar(u'A' + index))->isEnabled());
    }
}

void TestGameWindow::pressedKeyLocksAndPictureChangesAfterTheLock()
{
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    QTest::mouseClick(letterKey(window.get(), u'Z'), Qt::LeftButton);

    // During the lock: the letter shows, the mask is unchanged, the miss is
    // not counted yet and the picture has not moved on.
    QVERIFY(window->isLocked());
    QCOMPARE(control<QLineEdit>(window.get(), "Text3")->text(), QStringLiteral("Z"));
    QCOMPARE(control<QLineEdit>(window.get(), "Text2")->text(), QStringLiteral("C--E"));
    QCOMPARE(window->game().misses(), qint16(0));
    QCOMPARE(visibleStages(window.get()), QList<int>{1});
    for (int index = 0; index < 26; ++index)
        QVERIFY(!letterKey(window.get(), QChar(u'A' + index))->isEnabled());
    // Command28 is not part of the lock, so the player can leave during it.
    QVERIFY(control(window.get(), "Command28")->isEnabled());

    QVERIFY(waitForLockEnd(window.get()));
    QCOMPARE(visibleStages(window.get()), QList<int>{2});
}

void TestGameWindow::realLockLastsAtLeastOneSecond()
{
    GameWindow::setLockUnit(1000ms);
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    bool stillLocked = false;
    // The timer is started before press() and fires from the events handled while press() waits.
    // It writes to locals by reference, which holds because press() takes at least 1000 ms and the
    // timer fires at about 900.
    QTimer::singleShot(900, [&] { stillLocked = window->isLocked(); });
    QElapsedTimer clock;
    clock.start();
    press(window.get(), QStringLiteral("A"));
    QVERIFY(clock.elapsed() >= 1000);
    QVERIFY(stillLocked);
    QVERIFY(letterKey(window.get(), u'B')->isEnabled());
}

void TestGameWindow::clickReturnsBeforeTheLockEnds()
{
    // The click handler starts the lock and returns: the window never waits
    // inside one of its own handlers.
    GameWindow::setLockUnit(1000ms);
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(letterKey(window.get(), u'Z'), Qt::LeftButton);
    // A handler that sat out the lock would take the full 1000 ms, so returning sooner while
    // isLocked() is true shows that the lock runs on its own.
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(window->isLocked());
    QCOMPARE(control<QLineEdit>(window.get(), "Text3")->text(), QStringLiteral("Z"));
}

void TestGameWindow::ancoraStartsAFreshGame_data()
{
    QTest::addColumn<QString>("letters");
    QTest::newRow("after a win") << "BAN";
    QTest::newRow("after a loss") << "BDFGHI";
    QTest::newRow("after seven misses") << "BDFGHIL";
}

void TestGameWindow::ancoraStartsAFreshGame()
{
    QFETCH(QString, letters);
    auto window = showWindow(GameWindow::Kind::Form2, QStringLiteral("CANE"));
    press(window.get(), letters);
    QTest::mouseClick(control<QPushButton>(window.get(), "Command27"), Qt::LeftButton);

    QCOMPARE(window->game().misses(), qint16(0));
    QCOMPARE(visibleStages(window.get()), QList<int>{1});
    // After a win the box read CANE, so C--E shows that the mask was built anew and not left over.
    QCOMPARE(control<QLineEdit>(window.get(), "Text2")->text(), QStringLiteral("C--E"));
    QCOMPARE(control<QLineEdit>(window.get(), "Text3")->text(), QString());
    QVERIFY(!control(window.get(), "Text1")->isVisible());
    QVERIFY(!control(window.get(), "Command27")->isVisible());
    for (int index = 0; index < 26; ++index)
        QVERIFY(letterKey(window.get(), QChar(u'A' + index))->isVisible());
    // The new game counts from zero: its first miss shows the second picture.
    press(window.get(), QStringLiteral("Z"));
    QCOMPARE(visibleStages(window.get()), QList<int>{2});
}

void TestGameWindow::ancoraDuringLockEndsTheInterruptedCheck()
{
    auto window = showWindow(GameWindow::Kind::Form2, QStringLiteral("CANE"));
    press(window.get(), QStringLiteral("AN")); // won: "Ancora" is offered
    QTest::mouseClick(letterKey(window.get(), u'Z'), Qt::LeftButton); // a miss, interrupted by "Ancora"
    QVERIFY(window->isLocked());
    QTest::mouseClick(control<QPushButton>(window.get(), "Command27"), Qt::LeftButton);

    QCOMPARE(window->game().misses(), qint16(0));
    QCOMPARE(visibleStages(window.get()), QList<int>{1});
    QCOMPARE(control<QLineEdit>(window.get(), "Text3")->text(), QString());
    QVERIFY(!control(window.get(), "Command27")->isVisible());
    QVERIFY(!control(window.get(), "Text1")->isVisible());
    QVERIFY(letterKey(window.get(), u'Z')->isVisible());
    QVERIFY(letterKey(window.get(), u'Z')->isEnabled());
    QVERIFY(!window->isLocked());
    // Nothing of the interrupted check comes back later either.
    QVERIFY(waitForTwoLockLengths());
    QCOMPARE(window->game().misses(), qint16(0));
    QCOMPARE(visibleStages(window.get()), QList<int>{1});
}

void TestGameWindow::ancoraOnForm3AsksForTheNextWord()
{
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    // Form3 gets its word from outside, so Ancora has to ask for one by signal. The spy must exist
    // before the click to record it.
    QSignalSpy next(window.get(), &GameWindow::nextCompanionWordRequested);
    press(window.get(), QStringLiteral("BDFGHI"));
    QTest::mouseClick(control<QPushButton>(window.get(), "Command27"), Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    QCOMPARE(window->game().misses(), qint16(0));
}

void TestGameWindow::menuDuringLockLeavesTheWindowUntouched()
{
    auto window = showWindow(GameWindow::Kind::Form1, QString());
    QSignalSpy menu(window.get(), &GameWindow::menuRequested);
    // The connection closes the window from within the click on Command28, while the check of J is
    // still pending, so lock and window end in the same call.
    connect(window.get(), &GameWindow::menuRequested, window.get(), &QWidget::close);
    // Whatever the word, J is a miss, for no entry of the table holds J.
    QTest::mouseClick(letterKey(window.get(), u'J'), Qt::LeftButton);
    QVERIFY(window->isLocked());
    QTest::mouseClick(control<QPushButton>(window.get(), "Command28"), Qt::LeftButton);

    QCOMPARE(menu.count(), 1);
    QVERIFY(!window->isVisible());
    QVERIFY(!window->isLocked());
    // The interrupted check did not go on to count the miss.
    QVERIFY(waitForTwoLockLengths());
    QCOMPARE(window->game().misses(), qint16(0));
    QCOMPARE(visibleStages(window.get()), QList<int>{});
}

void TestGameWindow::closeDuringLockEndsTheCheck()
{
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    press(window.get(), QStringLiteral("AN"));
    QTest::mouseClick(letterKey(window.get(), u'Z'), Qt::LeftButton);
    window->close();
    QVERIFY(!window->isLocked());
    QVERIFY(waitForTwoLockLengths());
    QVERIFY(!window->isVisible());
    // A and N were hits, so the count would be 1 only if the closed window had gone on to judge
    // the Z.
    QCOMPARE(window->game().misses(), qint16(0));
}

void TestGameWindow::deleteDuringLockIsSafe()
{
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    // QPointer turns null when its object is destroyed, so this proves that reset() deletes the
    // window right there, with its lock still running, and not later from the event loop.
    QPointer<GameWindow> watch(window.get());
    QTest::mouseClick(letterKey(window.get(), u'Z'), Qt::LeftButton);
    QVERIFY(window->isLocked());
    window.reset();
    QVERIFY(watch.isNull());
    // Under the sanitizers, a lock that outlived its window would show here.
    QVERIFY(waitForTwoLockLengths());
}

void TestGameWindow::keyboardPressesOnlyTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("guesses");
    // A typed letter is no guess, whether it is that of the focused key (A) or of another (N). The
    // space bar and Enter press whichever key has the focus.
    QTest::newRow("typing the letter A") << int(Qt::Key_A) << false;
    QTest::newRow("typing the letter N") << int(Qt::Key_N) << false;
    QTest::newRow("space bar") << int(Qt::Key_Space) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
}

void TestGameWindow::keyboardPressesOnlyTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(bool, guesses);

    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    // There is no focus widget until the window is active, and activation comes asynchronously, so
    // both are waited for before a key is sent.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), letterKey(window.get(), u'A'));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(waitForLockEnd(window.get()));
    // The focused key is "A": only a press of it reveals the A of CANE.
    QCOMPARE(control<QLineEdit>(window.get(), "Text2")->text(),
             guesses ? QStringLiteral("CA-E") : QStringLiteral("C--E"));
    QCOMPARE(letterKey(window.get(), u'N')->isVisible(), true);
    // After a guess the focus stays among the letters, ready for the next one.
    if (guesses)
        QCOMPARE(QApplication::focusWidget(), letterKey(window.get(), u'B'));
}

void TestGameWindow::keyboardPlayerKeepsTheFocusOnTheLetters()
{
    auto window = showWindow(GameWindow::Kind::Form2, QStringLiteral("CANE"));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), letterKey(window.get(), u'Z'));
    // Z, Y, X, W, V, U: six misses by the space bar alone, never reaching "Menu".
    for (int press = 0; press < 6; ++press) {
        // The focus is read again on each turn, because the pressed key is hidden and the focus
        // moves on to its neighbour.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(waitForLockEnd(window.get()));
    }
    // None of Z to U is in CANE, so six presses make the loss. Ancora appears then, but the focus
    // goes to T and not to it.
    QCOMPARE(window->game().misses(), qint16(6));
    QVERIFY(window->isVisible());
    QVERIFY(control(window.get(), "Command27")->isVisible());
    QCOMPARE(QApplication::focusWidget(), letterKey(window.get(), u'T'));
}

void TestGameWindow::form1PlaysTheBuiltinTable()
{
    auto window = showWindow(GameWindow::Kind::Form1, QString());
    QCOMPARE(window->wordList().wordCount(), BuiltinWords::kWordCount);
    // The list counts from 1: word(1) is the first entry and word(kWordCount) the last.
    QCOMPARE(window->wordList().word(1), QStringLiteral("MOTORINO"));
    QCOMPARE(window->wordList().word(BuiltinWords::kWordCount), QStringLiteral("PERCUSSORE"));
    const QString word = window->game().secretWord();
    // The test does not know which word was drawn, so it asks just that it is in the table.
    QVERIFY(std::find(BuiltinWords::table.begin(), BuiltinWords::table.end(), word.toStdString())
            != BuiltinWords::table.end());
}

void TestGameWindow::form3PlaysTheEntryInCapitals()
{
    // Capitals go beyond A to Z: the é at the end becomes É, which is shown from the start and
    // needs no key.
    auto window = showWindow(GameWindow::Kind::Form3, QString::fromUtf8("perché"));
    QCOMPARE(window->game().secretWord(), QString::fromUtf8("PERCHÉ"));
    QCOMPARE(control<QLineEdit>(window.get(), "Text2")->text(), QString::fromUtf8("P----É"));
}

void TestGameWindow::wordTooShortIsNotPlayed()
{
    // The entry window refuses such words; a window handed one anyway says
    // so instead of offering keys that cannot win.
    auto window = showWindow(GameWindow::Kind::Form3, QStringLiteral("a"));
    QVERIFY(control(window.get(), "Text1")->isVisible());
    QVERIFY(!control<QLineEdit>(window.get(), "Text1")->text().isEmpty());
    QVERIFY(control(window.get(), "Command27")->isVisible());
    for (int index = 0; index < 26; ++index)
        QVERIFY(letterKey(window.get(), QChar(u'A' + index))->isHidden());
}

QTEST_MAIN(TestGameWindow)
#include "tst_gamewindow.moc"
