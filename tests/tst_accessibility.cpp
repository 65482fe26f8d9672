/*
 * Drives GameWindow objects by keyboard and mouse and checks where the focus goes and which
 * accessible texts the widgets then carry. Each test shows a window, waits for it to become
 * active, presses letter keys and waits until the window is unlocked before it compares the
 * resulting news. The data functions supply the word, the guesses and the focus or texts to find
 * afterwards. The letter keys are told apart by object names such as "Command2".
 */
#include "gamewindow.h"
#include "wordfile.h"
#include "windowtesting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using namespace WindowTesting;

namespace {

constexpr auto kShortLockUnit = 20ms;

// Tells apart no focus at all, focus on the window itself, and focus on a child, given by its
// object name. The parentheses keep the two special results from being taken for object names.
QString focusName(GameWindow *window)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return QStringLiteral("(none)");
    return focused == window ? QStringLiteral("(window)") : focused->objectName();
}

/// One move of the keyboard focus: where it went, and whether a lock ran.
struct FocusMove
{
    QString to;
    bool duringLock;
};

} // namespace

/// What a player with a screen reader gets from a game window: the focus
/// stays put while the keys are locked, and the window's news are in the
/// accessible texts of what the screen reader reads.
class TestAccessibility final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void aGuessMovesTheFocusAtMostThreeTimes_data();
    void aGuessMovesTheFocusAtMostThreeTimes();
    void accessibleTexts_data();
    void accessibleTexts();
    void newsAreTakenBackWhenTheFocusLeaves();

private:
    std::unique_ptr<GameWindow> showActiveWindow(GameWindow::Kind kind, const QString &word);
    /// Guesses \a letters one after another with the space bar, each check to its end.
    void guessByKeyboard(GameWindow *window, const QString &letters);
};

// Qt Test calls this before every test function and every data row, so the short unit is in force
// before a window is created.
void TestAccessibility::init()
{
    GameWindow::setLockUnit(kShortLockUnit);
}

// The caller owns the window. Keyboard focus belongs to the active window, so the wait comes
// before a test touches any key. A timeout only prints a warning, and the test goes on to its own
// focus checks.
std::unique_ptr<GameWindow> TestAccessibility::showActiveWindow(GameWindow::Kind kind,
                                                                 const QString &word)
{
    auto window = createWindow(kind, word);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window not active");
    return window;
}

// An empty string presses nothing, which the rows without earlier guesses rely on. QVERIFY returns
// from this helper alone: the failure is recorded, but the calling test carries on with its next
// statement.
void TestAccessibility::guessByKeyboard(GameWindow *window, const QString &letters)
{
    for (const QChar letter : letters) {
        QPushButton *key = letterKey(window, letter);
        QVERIFY(key);
        key->setFocus();
        QTest::keyClick(key, Qt::Key_Space);
        QVERIFY(QTest::qWaitFor([window] { return !window->isLocked(); }));
    }
}

// The expected focus is the neighbour of the pressed key in its row. In Form3 the row runs from A
// to Z, so N, the fourteenth letter, leads to Command15; in Form2 it runs from Z to A, and the
// same N leads to Command13.
void TestAccessibility::aGuessMovesTheFocusAtMostThreeTimes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("before");   // letters guessed first
    QTest::addColumn<QChar>("letter");     // the guess whose focus moves are counted
    QTest::addColumn<bool>("byMouse");     // else the space bar on the focused key
    QTest::addColumn<int>("locks");
    QTest::addColumn<QString>("focusAfter");

    using K = GameWindow::Kind;
    QTest::newRow("hit, space bar") << int(K::Form3) << "CANE" << "" << QChar(u'A') << false << 1
                                    << "Command2";
    QTest::newRow("miss, space bar, Z to A") << int(K::Form2) << "CANE" << "" << QChar(u'Z') << false
                                             << 1 << "Command25";
    QTest::newRow("guess, mouse, Form1") << int(K::Form1) << "" << "" << QChar(u'Q') << true << 1
                                 << "Command18";
    QTest::newRow("winning guess, space bar") << int(K::Form3) << "CANE" << "A" << QChar(u'N') << false
                                              << 2 << "Command15";
    QTest::newRow("winning guess, mouse") << int(K::Form2) << "CANE" << "A" << QChar(u'N') << true << 2
                                          << "Command13";
    QTest::newRow("win and loss at once") << int(K::Form3) << "CANE" << "BDFGHIA" << QChar(u'N')
                                          << false << 3 << "Command15";
    QTest::newRow("losing guess, mouse") << int(K::Form3) << "CANE" << "BDFGH" << QChar(u'I') << true
                                         << 2 << "Command10";
    // Z is the last key of the row: the tab order goes on to "Menu", but
    // only once the lock is over.
    QTest::newRow("last key of the row") << int(K::Form3) << "CANE" << "" << QChar(u'Z') << false << 1
                                         << "Command28";
}

void TestAccessibility::aGuessMovesTheFocusAtMostThreeTimes()
{
    QFETCH(int, kind);
    QFETCH(QString, word);
    QFETCH(QString, before);
    QFETCH(QChar, letter);
    QFETCH(bool, byMouse);
    QFETCH(int, locks);
    QFETCH(QString, focusAfter);

    auto window = showActiveWindow(GameWindow::Kind(kind), word);
    guessByKeyboard(window.get(), before);
    QPushButton *key = letterKey(window.get(), letter);
    QVERIFY(key->isVisible() && key->isEnabled());
    // The space bar presses the focused key; the mouse clicks a key
    // wherever the focus is (and so moves it first).
    if (!byMouse)
        key->setFocus();

    QList<FocusMove> moves;
    // Connected after setFocus, so focusing the key for the space bar is not counted, whereas the
    // move caused by a mouse click is. The signal's arguments are not needed because focusName
    // asks the application for the current focus.
    const auto connection = connect(qApp, &QApplication::focusChanged, this,
                                    [&moves, &window](QWidget *, QWidget *) {
                                        moves.append({focusName(window.get()), window->isLocked()});
                                    });
    int lockEnds = 0;
    connect(window.get(), &GameWindow::lockEnded, this, [&lockEnds] { ++lockEnds; });
    if (byMouse)
        QTest::mouseClick(key, Qt::LeftButton);
    else
        QTest::keyClick(key, Qt::Key_Space);
    // The wait stops as soon as the window is seen unlocked. The lock count below therefore
    // matches only if a win or a loss keeps isLocked true from one lock to the next.
    QVERIFY(QTest::qWaitFor([&window] { return !window->isLocked(); }));
    // The lambda writes to moves, which is destroyed before window at the end of the function, so
    // focus changes during the window's destruction must not reach it.
    disconnect(connection);

    QCOMPARE(lockEnds, locks);
    QStringList trail;
    for (const FocusMove &move : moves)
        trail << (move.duringLock ? QStringLiteral("locked:") : QString()) + move.to;
    QVERIFY2(moves.size() <= 3, qPrintable(trail.join(u' ')));
    // While a lock lasts the window alone holds the focus: no key hands it
    // along the row, and neither "Ancora" nor "Menu" is read out.
    for (const FocusMove &move : moves)
        QVERIFY2(!move.duringLock || move.to == QStringLiteral("(window)"), qPrintable(trail.join(u' ')));
    QCOMPARE(focusName(window.get()), focusAfter);
}

// After a guess the news give its result, the word letter by letter with "trattino" for each
// hidden one, and the error count. A win or a loss adds its message and the way to the button for
// another game.
void TestAccessibility::accessibleTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("guesses");  // by the space bar, one after another
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("news");     // the description of the focused button
    QTest::addColumn<QString>("gallows");

    using K = GameWindow::Kind;
    QTest::newRow("new window") << int(K::Form3) << "CANE" << "" << "Command1"
                                << "Parola di 4 lettere: inizia con C, finisce con E."
                                << "Forca: 0 errori su 6";
    QTest::newRow("new window, Z to A") << int(K::Form2) << QString::fromUtf8("PERCHÉ") << ""
                                        << "Command26"
                                        << QString::fromUtf8("Parola di 6 lettere: inizia con P, finisce con É.")
                                        << "Forca: 0 errori su 6";
    // U+1F600 takes two QChar units, so this word has a QString size of 8 but must be announced as
    // 6 letters: the outer two and C, A, N, E.
    QTest::newRow("new window, a character outside the first plane")
        << int(K::Form3) << QString::fromUtf8("\U0001F600CANE\U0001F600") << "" << "Command1"
        << QString::fromUtf8("Parola di 6 lettere: inizia con \U0001F600, finisce con \U0001F600.")
        << "Forca: 0 errori su 6";
    QTest::newRow("miss, a character outside the first plane")
        << int(K::Form3) << QString::fromUtf8("\U0001F600CANE\U0001F600") << "B" << "Command3"
        << QString::fromUtf8("B non c'è. Parola: \U0001F600, trattino, trattino, trattino, trattino, "
                             "\U0001F600. Errori: 1 su 6.")
        << "Forca: 1 errore su 6";
    QTest::newRow("hit") << int(K::Form3) << "CANE" << "A" << "Command2"
                         << "A c'è. Parola: C, A, trattino, E. Errori: 0 su 6." << "Forca: 0 errori su 6";
    // The first B and the last A are shown from the start. Only the inner A in the second and
    // fourth place count as found, hence 2 and not 3.
    QTest::newRow("hit of two letters") << int(K::Form3) << "BANANA" << "A" << "Command2"
                                          << "A c'è 2 volte. Parola: B, A, trattino, A, trattino, A. Errori: 0 su 6."
                                          << "Forca: 0 errori su 6";
    QTest::newRow("miss") << int(K::Form2) << "CANE" << "Z" << "Command25"
                          << "Z non c'è. Parola: C, trattino, trattino, E. Errori: 1 su 6."
                          << "Forca: 1 errore su 6";
    // Only the inner letters are guessed: the first one is a miss.
    QTest::newRow("first letter") << int(K::Form3) << "CANE" << "XC" << "Command4"
                                  << "C non c'è. Parola: C, trattino, trattino, E. Errori: 2 su 6."
                                  << "Forca: 2 errori su 6";
    QTest::newRow("win") << int(K::Form3) << "CANE" << "AN" << "Command15"
                         << "N c'è. Parola: C, A, N, E. Errori: 0 su 6. BRAVISSIMO!! HAI INDOVINATO!! "
                            "Per giocare ancora: il pulsante Ancora, dopo le lettere, prima di Menu."
                         << "Forca: 0 errori su 6";
    // Form2 has "Menu" ahead of the letters, so the way to "Ancora" is worded the other way round
    // than in Form3. The six misses from Z to U end the game.
    QTest::newRow("loss") << int(K::Form2) << "CANE" << "ZYXWVU" << "Command20"
                          << "U non c'è. Parola: C, trattino, trattino, E. Errori: 6 su 6. "
                             "SEI STATO OMBRASTRO! LA PAROLA ERA : CANE. "
                             "Per giocare ancora: il pulsante Ancora, dopo Menu, prima delle lettere."
                          << "Forca: 6 errori su 6";
    QTest::newRow("won and lost at once") << int(K::Form3) << "CANE" << "BDFGHIAN" << "Command15"
                                          << "N c'è. Parola: C, A, N, E. Errori: 6 su 6. "
                                             "BRAVISSIMO!! HAI INDOVINATO!! "
                                             "Per giocare ancora: il pulsante Ancora, dopo le lettere, prima di Menu. "
                                             "SEI STATO OMBRASTRO! LA PAROLA ERA : CANE. "
                                             "Per giocare ancora: il pulsante Ancora, dopo le lettere, prima di Menu."
                                          << "Forca: 6 errori su 6";
    // Guessing stays possible after the loss. With seven misses, as with ten below, the count is
    // no longer given as a number, the closing message is not repeated and the gallows text stays
    // at 6.
    QTest::newRow("seventh miss") << int(K::Form3) << "CANE" << "BDFGHIJ" << "Command11"
                                  << "J non c'è. Parola: C, trattino, trattino, E. Errori: più di 6, la partita è persa."
                                  << "Forca: 6 errori su 6";
    QTest::newRow("tenth miss") << int(K::Form3) << "CANE" << "BDFGHIJKLM" << "Command14"
                                << "M non c'è. Parola: C, trattino, trattino, E. Errori: più di 6, la partita è persa."
                                << "Forca: 6 errori su 6";
}

void TestAccessibility::accessibleTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, word);
    QFETCH(QString, guesses);
    QFETCH(QString, focused);
    QFETCH(QString, news);
    QFETCH(QString, gallows);

    auto window = showActiveWindow(GameWindow::Kind(kind), word);
    guessByKeyboard(window.get(), guesses);

    QCOMPARE(focusName(window.get()), focused);
    QCOMPARE(QApplication::focusWidget()->accessibleDescription(), news);
    for (int stage = 1; stage <= 7; ++stage) {
        auto *image = window->findChild<QLabel *>(QStringLiteral("Image%1").arg(stage));
        QCOMPARE(image->accessibleName(), gallows);
        QCOMPARE(image->accessibleDescription(), QString());
    }
    QCOMPARE(window->findChild<QLineEdit *>("Text2")->accessibleName(),
             QStringLiteral("Parola da indovinare"));
}

// News stay on a button only until the focus leaves it or it is pressed; then it has to get back
// the description it had before. "Menu" has one of its own, a letter key has an empty one.
void TestAccessibility::newsAreTakenBackWhenTheFocusLeaves()
{
    auto window = showActiveWindow(GameWindow::Kind::Form3, QStringLiteral("CANE"));
    // Z is the last letter: the news land on "Menu", after the lock.
    guessByKeyboard(window.get(), QStringLiteral("Z"));
    auto *menu = window->findChild<QPushButton *>("Command28");
    QCOMPARE(QApplication::focusWidget(), menu);
    QCOMPARE(menu->accessibleDescription(),
             QStringLiteral("Z non c'è. Parola: C, trattino, trattino, E. Errori: 1 su 6."));
    // Tab goes from "Menu" to the key for A, which must stay without news: they are taken back,
    // not handed on.
    QTest::keyClick(menu, Qt::Key_Tab);
    QCOMPARE(focusName(window.get()), QStringLiteral("Command1"));
    QCOMPARE(menu->accessibleDescription(), QStringLiteral("Torna alla finestra iniziale"));
    QCOMPARE(letterKey(window.get(), u'A')->accessibleDescription(), QString());

    // A key that had the news and is pressed gives them back as well.
    guessByKeyboard(window.get(), QStringLiteral("A"));
    QCOMPARE(focusName(window.get()), QStringLiteral("Command2"));
    // The focused key is B, which carries the news about A. It has to lose them at the press, so
    // the next line looks before the lock is waited out.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(letterKey(window.get(), u'B')->accessibleDescription(), QString());
    QVERIFY(QTest::qWaitFor([&window] { return !window->isLocked(); }));
    QCOMPARE(letterKey(window.get(), u'C')->accessibleDescription(),
             QStringLiteral("B non c'è. Parola: C, A, trattino, E. Errori: 2 su 6."));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
