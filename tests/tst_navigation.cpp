// The navigation between the windows: the start window, the transitions,
// the companion's entry, and the close boxes.
#include "gamewindow.h"
#include "inizio.h"
#include "navigationtesting.h"
#include "navigator.h"
#include "windowtesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace NavigationTesting;

// Each test begins with the start window Inizio open and goes on by clicking buttons, naming
// windows and controls by their object names. Windows are looked up again after each transition,
// because a pointer to one that has closed is no longer good. What is open is then compared as a
// list of names, so a window left over fails the test as much as a missing one.
class TestNavigation final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, with cleanup() after it, so every row sets out from
    // a newly started program.
    void init() { fixture_.start(); }
    void cleanup() { fixture_.finish(); }

    void startOpensOnlyInizio();
    void inizioFollowsTheDesign();
    void inizioTabOrder();
    void editedHelpTextIsForgotten();
    void transitions_data();
    void transitions();
    void vaiOpensForm3BeforeClosingInser();
    void companionEntries_data();
    void companionEntries();
    void brokenEntryIsRefusedWithItsOwnMessage_data();
    void brokenEntryIsRefusedWithItsOwnMessage();
    void enterInTheEntryBoxDoesNothing();
    void form3AncoraOpensAnEmptyInser();
    void reopenedGameStartsFresh();
    void menuDuringLockOpensInizioAtOnce();
    void closeBoxEndsTheProgram_data();
    void closeBoxEndsTheProgram();
    void closeBoxDuringLockEndsTheProgram();

private:
    // One fixture serves the whole class, so each start() has to be matched by a finish() before
    // the next test.
    NavigationFixture fixture_;
};

void TestNavigation::startOpensOnlyInizio()
{
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    // The focus widget is known to the application only while its window is active, so the test
    // waits for that before asking.
    QVERIFY(QTest::qWaitForWindowActive(window("Inizio")));
    QCOMPARE(QApplication::focusWidget(), control("Inizio", "Command1"));
}

void TestNavigation::inizioFollowsTheDesign()
{
    QWidget *inizio = window("Inizio");
    QCOMPARE(inizio->windowTitle(), QStringLiteral("Gioco dell'Ombrastro (Impostazioni)"));
    QCOMPARE(inizio->size(), QSize(366, 341));

    // The rectangles are left, top, width and height within the window.
    struct Expected { const char *name; QRect rect; QString text; };
    const Expected buttons[] = {
        {"Command1", {16, 32, 113, 57}, "Gioca con le Parole interne al programma"},
        {"Command2", {16, 136, 113, 57}, "Gioca con le Parole che vuoi inserire tu"},
        {"Command3", {16, 240, 113, 65}, "Gioca con una  una parola proposta da un compagno"},
    };
    for (const Expected &e : buttons) {
        auto *button = control<QPushButton>("Inizio", e.name);
        QCOMPARE(button->geometry(), e.rect);
        QCOMPARE(button->text(), e.text);
    }
    auto *label = control<QLabel>("Inizio", "Label1");
    QCOMPARE(label->geometry(), QRect(144, 40, 185, 33));
    QCOMPARE(label->text(), QStringLiteral("In questo caso utilizzi le parole contenute nel database interno."));

    auto *text1 = control<QPlainTextEdit>("Inizio", "Text1");
    QCOMPARE(text1->geometry(), QRect(144, 112, 209, 113));
    const QStringList lines{
        "Devi solo tenere aggiornato il file ",
        "di testo \"parole.txt\" allegato con alcune ",
        "parole di esempio. (usa Blocco Note) .Puoi ",
        "scrivere,una per riga, in stampatello tutte le ",
        "parole che vuoi.Il file deve trovarsi ",
        "nella stessa cartella in cui si trova il ",
        "programma.Fai in modo che non ci siano ",
        "righe vuote alla fine.",
    };
    // A text box gives its lines back with a single \n, while the help text itself holds \r\n.
    // Hence the two forms of the same eight lines, each ending with a line break, the last one
    // included.
    QCOMPARE(text1->toPlainText(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(Inizio::wordFileHelpText(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    auto *text2 = control<QPlainTextEdit>("Inizio", "Text2");
    QCOMPARE(text2->geometry(), QRect(144, 256, 153, 41));
    QCOMPARE(text2->toPlainText(),
             QStringLiteral("Il compagno inserirà una parola che tu dovrai indovinare.\n"));
    // Both boxes can be written in, show no vertical scroll bar and stand out from the window by
    // their background colour.
    for (QPlainTextEdit *box : {text1, text2}) {
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(box->palette().color(QPalette::Base) != inizio->palette().color(QPalette::Base));
    }
}

// Walks the whole ring with the Tab key. The last entry is Command1 again: from the third button
// the focus must return to the first and not stop in one of the text boxes.
void TestNavigation::inizioTabOrder()
{
    QVERIFY(QTest::qWaitForWindowActive(window("Inizio")));
    const QStringList order{"Command1", "Command2", "Command3", "Command1"};
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
    }
    // The focused button is pressed with the space bar.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // A window given up with deleteLater() goes away only when its deferred deletion is handled,
    // and no event loop runs between the key and the check. Handling these events here lets the
    // list show just what stays open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openWindows(), QStringList{"Form1"});
}

// Writes over the help text, goes to Form1 and comes back by the menu button. The Inizio that
// opens then must show the original text.
void TestNavigation::editedHelpTextIsForgotten()
{
    auto *text1 = control<QPlainTextEdit>("Inizio", "Text1");
    text1->setPlainText(QStringLiteral("scritto dal giocatore"));
    click("Inizio", "Command1");
    click("Form1", "Command28");
    // The control is looked up again, since text1 belonged to the window that was left. The line
    // breaks are turned into the single \n the box returns.
    QCOMPARE(control<QPlainTextEdit>("Inizio", "Text1")->toPlainText(),
             QString(Inizio::wordFileHelpText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// A step is written as window, dot, button. Each row gives the clicks in order and the single
// window expected to be open after the last one.
void TestNavigation::transitions_data()
{
    QTest::addColumn<QStringList>("steps"); // window.button, in order
    QTest::addColumn<QString>("open");

    QTest::newRow("Inizio, first button") << QStringList{"Inizio.Command1"} << "Form1";
    QTest::newRow("Inizio, second button") << QStringList{"Inizio.Command2"} << "Form2";
    QTest::newRow("Inizio, third button") << QStringList{"Inizio.Command3"} << "Inser";
    QTest::newRow("Form1 Menu") << QStringList{"Inizio.Command1", "Form1.Command28"} << "Inizio";
    QTest::newRow("Form2 Menu") << QStringList{"Inizio.Command2", "Form2.Command28"} << "Inizio";
    QTest::newRow("Form3 Menu")
        << QStringList{"Inizio.Command3", "Inser.Command1", "Form3.Command28"} << "Inizio";
    // Passes through all three games in one run, so each return to Inizio has to leave it able to
    // open the next window.
    QTest::newRow("round trip")
        << QStringList{"Inizio.Command1", "Form1.Command28", "Inizio.Command2", "Form2.Command28",
                       "Inizio.Command3", "Inser.Command1", "Form3.Command28"}
        << "Inizio";
}

void TestNavigation::transitions()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, open);

    // Written before the first click, so the words are in place by the time a row opens Form2.
    fixture_.writeWordFile("CANE\r\nGATTO\r\n");
    // Moving on closes one window and opens another. The program must not take the closing for its
    // end, which is what Qt does by default once the last window has closed.
    QVERIFY(!programEndsAfter([&] { clickSteps(steps); }));
    QCOMPARE(openWindows(), QStringList{open});
    // The navigator's own record has to agree with the windows really open.
    QCOMPARE(fixture_.navigator().openWindow()->objectName(), open);
}

// After the click both orders would look the same, with Form3 alone open. So the order is caught
// in the middle, at the moment Form3 receives its show event.
void TestNavigation::vaiOpensForm3BeforeClosingInser()
{
    // Notes whether the entry window is still open when Form3 shows.
    class ShowWatcher final : public QObject
    {
    public:
        // Two flags keep two failures apart: Form3 never shown, and Form3 shown after the entry
        // window had already closed.
        bool form3Shown = false;
        bool inserOpenThen = false;

    protected:
        // Installed on the application, this sees the events of all its objects, hence the test on
        // type and name. Returning false lets each event go on to its receiver; true would swallow
        // it and Form3 would not show properly.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("Form3")) {
                form3Shown = true;
                inserOpenThen = window(QStringLiteral("Inser")) != nullptr;
            }
            return false;
        }
    } watcher;

    click("Inizio", "Command3");
    control<QLineEdit>("Inser", "Text1")->setText(QStringLiteral("cane"));
    // Installed just around the click that matters, and removed before the checks, since a failed
    // check returns from the function at once.
    qApp->installEventFilter(&watcher);
    click("Inser", "Command1");
    qApp->removeEventFilter(&watcher);
    QVERIFY(watcher.form3Shown);
    QVERIFY(watcher.inserOpenThen);
    QCOMPARE(openWindows(), QStringList{"Form3"});
    QCOMPARE(control<QLineEdit>("Form3", "Text2")->text(), QStringLiteral("C--E"));
}

// An empty secret marks an entry that must be refused; its mask is then not used. For the others
// the first and last letters show and each inner one is a dash, so "cane" becomes C--E.
void TestNavigation::companionEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("secret"); // empty: refused
    QTest::addColumn<QString>("mask");

    const QString bom(QChar(0xFEFF));
    QTest::newRow("small letters") << "cane" << "CANE" << "C--E";
    QTest::newRow("blanks around are dropped") << "  gatto \t" << "GATTO" << "G---O";
    // Six letters, so four dashes between P and É. The accented letter is at the end, where the
    // mask shows it from the start, so the player needs no key for it.
    QTest::newRow("accented last letter can be shown") << QString::fromUtf8("perché")
                                                       << QString::fromUtf8("PERCHÉ")
                                                       << QString::fromUtf8("P----É");
    // Pasted from a file that starts with a byte-order mark.
    QTest::newRow("U+FEFF pasted in front is dropped") << bom + "CASA" << "CASA" << "C--A";
    // Blanks and marks alternate here: blank, mark, blank, "casa", mark, blank. Dropping the
    // blanks once and then the marks once would leave a blank in front, so the trimming has to go
    // on until neither is left.
    QTest::newRow("U+FEFF and blanks at both ends are dropped")
        << " " + bom + " casa" + bom + " " << "CASA" << "C--A";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("blanks only") << "   " << "" << "";
    // Nothing remains once the marks are dropped, so this must be refused like an empty entry.
    QTest::newRow("U+FEFF only") << bom + bom << "" << "";
    QTest::newRow("one letter") << "a" << "" << "";
    QTest::newRow("two words") << "cane nero" << "" << "";
    QTest::newRow("apostrophe inside") << "l'ora" << "" << "";
    QTest::newRow("digit inside") << "c4ne" << "" << "";
    // An accented letter inside would be hidden behind a dash, and the letter keys run from A to Z
    // alone, so it could not be guessed.
    QTest::newRow("accented letter inside") << QString::fromUtf8("naïve") << "" << "";
    // The mark is dropped at the ends only. Between letters it makes the entry invalid and is not
    // silently removed.
    QTest::newRow("U+FEFF inside") << "ca" + bom + "sa" << "" << "";
    // The dash is the sign the mask uses for a hidden letter, so as part of a word it could not be
    // told from one.
    QTest::newRow("dash first") << "-casa" << "" << "";
    QTest::newRow("dash last") << "casa-" << "" << "";
    QTest::newRow("two dashes") << "--" << "" << "";
}

// Types the entry, presses the button and follows one of two paths: refused, with the entry window
// still open and a message showing, or accepted, with the game started on the cleaned word.
void TestNavigation::companionEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, secret);
    QFETCH(QString, mask);

    click("Inizio", "Command3");
    control<QLineEdit>("Inser", "Text1")->setText(entry);
    click("Inser", "Command1");
    if (secret.isEmpty()) {
        QCOMPARE(openWindows(), QStringList{"Inser"});
        QVERIFY(control("Inser", "problemLabel")->isVisible());
        QVERIFY(!control<QLabel>("Inser", "problemLabel")->text().isEmpty());
        // The text stays exactly as typed, blanks and marks included; cleaning is done on the way
        // to the game and not in the box.
        QCOMPARE(control<QLineEdit>("Inser", "Text1")->text(), entry);
    } else {
        QCOMPARE(openWindows(), QStringList{"Form3"});
        // The cast relies on Form3 being a GameWindow, and the list of open windows just checked
        // makes sure it is there.
        QCOMPARE(static_cast<GameWindow *>(window("Form3"))->game().secretWord(), secret);
        QCOMPARE(control<QLineEdit>("Form3", "Text2")->text(), mask);
    }
}

// U+D800 and U+DC00 are halves of a UTF-16 pair. Each stands here without its partner, so it is no
// character at all, and the entry must be refused wherever the half occurs.
void TestNavigation::brokenEntryIsRefusedWithItsOwnMessage_data()
{
    QTest::addColumn<QString>("entry");

    const QString high(QChar(0xD800));
    const QString low(QChar(0xDC00));
    QTest::newRow("lone surrogate first") << high + "ab";
    QTest::newRow("lone surrogate inner") << "ca" + low + "sa";
    QTest::newRow("lone surrogate last") << "casa" + high;
    // Also too short to be a word, yet the message expected is still the one about the broken
    // character.
    QTest::newRow("lone surrogate alone") << high;
    // Two reasons for refusal at once, since a dash in front is not allowed either. The message
    // about the broken character has to win.
    QTest::newRow("lone surrogate with a dash at the end") << "-ca" + low + "sa";
}

void TestNavigation::brokenEntryIsRefusedWithItsOwnMessage()
{
    QFETCH(QString, entry);

    click("Inizio", "Command3");
    control<QLineEdit>("Inser", "Text1")->setText(entry);
    click("Inser", "Command1");
    QCOMPARE(openWindows(), QStringList{"Inser"});
    auto *problem = control<QLabel>("Inser", "problemLabel");
    QVERIFY(problem->isVisible());
    QCOMPARE(problem->text(),
             QStringLiteral("La parola contiene un carattere rovinato, forse incollato da un altro "
                            "testo: scrivila di nuovo con la tastiera."));
    // The text stays for the companion to mend.
    QCOMPARE(control<QLineEdit>("Inser", "Text1")->text(), entry);
}

// The Return key in the box must not act as a press of the button. The keyboard way is Tab and
// then the space bar, which the second half of the test follows.
void TestNavigation::enterInTheEntryBoxDoesNothing()
{
    click("Inizio", "Command3");
    QVERIFY(QTest::qWaitForWindowActive(window("Inser")));
    auto *entry = control<QLineEdit>("Inser", "Text1");
    // The box must have the focus as soon as the window opens, so that the companion can type
    // without clicking first.
    QCOMPARE(QApplication::focusWidget(), entry);
    QTest::keyClicks(entry, QStringLiteral("cane"));
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(openWindows(), QStringList{"Inser"});
    // Tab, then the space bar, presses "Vai".
    QTest::keyClick(entry, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control("Inser", "Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The keys are sent directly here, so the deferred deletion of the entry window has to be run
    // by hand before the windows are listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openWindows(), QStringList{"Form3"});
}

// Loses a game on "cane", asks for another and expects the entry window without the old word, then
// a new game without the old misses.
void TestNavigation::form3AncoraOpensAnEmptyInser()
{
    click("Inizio", "Command3");
    control<QLineEdit>("Inser", "Text1")->setText(QStringLiteral("cane"));
    click("Inser", "Command1");
    // None of these six letters is in CANE. Six misses lead from the first picture to the seventh
    // and last.
    pressLetters("Form3", QStringLiteral("BDFGHI")); // lost
    click("Form3", "Command27");
    QCOMPARE(openWindows(), QStringList{"Inser"});
    // An entry box still holding "cane" would show the next player the word just played.
    QCOMPARE(control<QLineEdit>("Inser", "Text1")->text(), QString());

    control<QLineEdit>("Inser", "Text1")->setText(QStringLiteral("topo"));
    click("Inser", "Command1");
    auto *form3 = static_cast<GameWindow *>(window("Form3"));
    QCOMPARE(form3->game().misses(), qint16(0));
    // Six misses had brought up Image7. The new game has to begin at the empty gallows, with the
    // last picture hidden.
    QVERIFY(control("Form3", "Image1")->isVisible());
    QVERIFY(!control("Form3", "Image7")->isVisible());
}

// Leaves a game with three misses by the menu and opens the same kind of game again; nothing of
// the first may carry over.
void TestNavigation::reopenedGameStartsFresh()
{
    click("Inizio", "Command1");
    pressLetters("Form1", QStringLiteral("JKW")); // no built-in word has these
    QCOMPARE(static_cast<GameWindow *>(window("Form1"))->game().misses(), qint16(3));
    click("Form1", "Command28");
    click("Inizio", "Command1");
    auto *form1 = static_cast<GameWindow *>(window("Form1"));
    QCOMPARE(form1->game().misses(), qint16(0));
    QVERIFY(control("Form1", "Image1")->isVisible());
    // One miss has to lead from picture 1 to picture 2. Had the old count of three survived, a
    // later picture would appear.
    pressLetters("Form1", QStringLiteral("J"));
    QVERIFY(control("Form1", "Image2")->isVisible());
    QVERIFY(!control("Form1", "Image1")->isVisible());
}

// Presses the menu button while a miss still locks the window: Inizio must open without waiting
// for the lock to end.
void TestNavigation::menuDuringLockOpensInizioAtOnce()
{
    click("Inizio", "Command1");
    // Filled inside the function passed on and checked after it: a failed check in there would
    // leave just that inner function and not the test.
    QStringList openDuringLock;
    QVERIFY(!programEndsAfter([&] {
        click("Form1", "Command10"); // J: no built-in word has it
        QVERIFY(gameWindow("Form1")->isLocked());
        click("Form1", "Command28");
        openDuringLock = openWindows();
    }));
    QCOMPARE(openDuringLock, QStringList{"Inizio"});
    // Waits until the lock would be over, so that a timer left from the closed game has had its
    // chance to fire. It must not open or change anything.
    QVERIFY(waitForTwoLockLengths());
    QCOMPARE(openWindows(), QStringList{"Inizio"});
}

// The steps lead to the window whose close box is tried. The first row needs none, since Inizio is
// open from the start.
void TestNavigation::closeBoxEndsTheProgram_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("closed");
    QTest::newRow("Inizio") << QStringList{} << "Inizio";
    QTest::newRow("Form1") << QStringList{"Inizio.Command1"} << "Form1";
    QTest::newRow("Form2") << QStringList{"Inizio.Command2"} << "Form2";
    QTest::newRow("Inser") << QStringList{"Inizio.Command3"} << "Inser";
    QTest::newRow("Form3") << QStringList{"Inizio.Command3", "Inser.Command1"} << "Form3";
}

void TestNavigation::closeBoxEndsTheProgram()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, closed);

    fixture_.writeWordFile("CANE\r\n");
    QVERIFY(!programEndsAfter([&] { clickSteps(steps); }));
    // The opposite of the check before it: going from window to window keeps the program running,
    // while closing one by its box ends it.
    QVERIFY(programEndsAfter([&] { window(closed)->close(); }));
    QVERIFY(openWindows().isEmpty());
}

// The miss locks the window and its lock is still running when the window closes. The program must
// end all the same, and the lock's end must not bring a window back.
void TestNavigation::closeBoxDuringLockEndsTheProgram()
{
    click("Inizio", "Command1");
    QVERIFY(programEndsAfter([] {
        click("Form1", "Command10"); // J
        QVERIFY(gameWindow("Form1")->isLocked());
        window("Form1")->close();
    }));
    QVERIFY(openWindows().isEmpty());
    // The second look at the windows comes after the lock's time has passed; the first was taken
    // right after the close.
    QVERIFY(waitForTwoLockLengths());
    QVERIFY(openWindows().isEmpty());
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
