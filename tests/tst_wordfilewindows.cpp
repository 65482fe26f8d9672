// The word-file game from the start window: the messages that say what the
// file held, over the window they concern, and the file read anew.
#include "gamewindow.h"
#include "inizio.h"
#include "navigationtesting.h"
#include "navigator.h"
#include "windowtesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

using namespace NavigationTesting;

// Presses Command2 on Inizio as a player would, with or without a word file in the fixture's
// folder, then checks which windows are open and what the message box says. A file with a usable
// word opens Form2, and any skipped lines are reported over it; otherwise Inizio stays and carries
// the message itself. The fixture is started and finished around each test and each data row, so a
// file has to be written before the press that reads it.
class TestWordFileWindows final : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture_.start(); }
    void cleanup() { fixture_.finish(); }

    void missingWordFileSaysWhereItLooked();
    void messageLeavesTheWindowBeneathUsable_data();
    void messageLeavesTheWindowBeneathUsable();
    void messageSitsOverItsWindow_data();
    void messageSitsOverItsWindow();
    void closeBoxUnderAMessageEndsTheProgram_data();
    void closeBoxUnderAMessageEndsTheProgram();
    void form2WorksUnderItsMessage();
    void unusableWordFileIsReported();
    void skippedItemsAreListedBeforeTheFirstGame();
    void fileTextIsShownAsItStands();
    void editedWordFileIsReadAgain();

private:
    NavigationFixture fixture_;
};

void TestWordFileWindows::missingWordFileSaysWhereItLooked()
{
    QVERIFY(!programEndsAfter([] { click("Inizio", "Command2"); }));
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    QMessageBox *box = messageBox();
    QVERIFY(box);
    QVERIFY(box->text().contains(QStringLiteral("parole.txt")));
    // The message shows the folder with the system's own separators, so the expected text is
    // converted too; on Windows the forward slashes would not match.
    QVERIFY(box->text().contains(QDir::toNativeSeparators(fixture_.folder())));
    // Dismissing the message must not count as closing the last window, since Inizio is still
    // open.
    QVERIFY(!programEndsAfter([box] { box->accept(); }));
    QCOMPARE(openWindows(), QStringList{"Inizio"});
}

// Covers both places a message can stand. The other two tests that take a file and a window
// beneath call this function for their rows, so a row added here runs in all three.
void TestWordFileWindows::messageLeavesTheWindowBeneathUsable_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no word file at all
    QTest::addColumn<QString>("beneath");
    QTest::newRow("missing file, over Inizio") << QByteArray() << "Inizio";
    // CANE is enough to open Form2, and the one-letter X is skipped, which gives the message its
    // reason.
    QTest::newRow("skipped lines, over Form2") << QByteArray("CANE\r\nX\r\n") << "Form2";
}

void TestWordFileWindows::messageLeavesTheWindowBeneathUsable()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, beneath);

    QMessageBox *box = fixture_.messageAfterSecondButton(file);
    QVERIFY(box);
    // Nothing blocks the window beneath: the message is not modal.
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(box->parentWidget(), window(beneath));

    // The message's own close box only dismisses it.
    QVERIFY(!programEndsAfter([box] { box->close(); }));
    QCOMPARE(openWindows(), QStringList{beneath});
    // A closed widget may be deleted through a posted event. Sending those events now lets the
    // next check see whether the box is really gone, without waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!messageBox());
}

void TestWordFileWindows::messageSitsOverItsWindow_data()
{
    messageLeavesTheWindowBeneathUsable_data();
}

void TestWordFileWindows::messageSitsOverItsWindow()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, beneath);

    // The window beneath has only just opened when its message is shown.
    QMessageBox *box = fixture_.messageAfterSecondButton(file);
    QVERIFY(box);
    QWidget *owner = window(beneath);
    QVERIFY(owner);
    QCOMPARE(box->windowTitle(), owner->windowTitle());
    // A widget has no window handle until its native window exists, and the next line uses the
    // handle.
    QVERIFY(box->windowHandle());
    // The window system goes by the transient parent to keep the message above its owner; the
    // parent widget alone would not prove that it was set.
    QCOMPARE(box->windowHandle()->transientParent(), owner->windowHandle());
    // Centred over the window when it is shown, not moved there later.
    const QString fault = placementFault(box, owner);
    // An empty text means that the box is well placed; otherwise the text says what is wrong and
    // is printed with the failure.
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    box->close();
}

void TestWordFileWindows::closeBoxUnderAMessageEndsTheProgram_data()
{
    messageLeavesTheWindowBeneathUsable_data();
}

void TestWordFileWindows::closeBoxUnderAMessageEndsTheProgram()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, beneath);

    // QPointer turns null when the box is deleted, so the last check can ask for that; a plain
    // pointer would be left dangling.
    QPointer<QMessageBox> box = fixture_.messageAfterSecondButton(file);
    QVERIFY(box);
    // The message is still open here, and it must not keep the program running once the window
    // beneath is closed.
    QVERIFY(programEndsAfter([&] { window(beneath)->close(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(openWindows().isEmpty());
    QVERIFY(box.isNull());
}

void TestWordFileWindows::form2WorksUnderItsMessage()
{
    fixture_.writeWordFile("CANE\r\nX\r\n");
    click("Inizio", "Command2");
    QVERIFY(messageBox());
    // The player may play, or leave with "Menu", before reading the message.
    pressLetters("Form2", QStringLiteral("A"));
    // X is skipped, so CANE is the only word that can be drawn. C and E show without being
    // pressed, the A has just been found, and N is still a dash.
    QCOMPARE(control<QLineEdit>("Form2", "Text2")->text(), QStringLiteral("CA-E"));
    QVERIFY(!programEndsAfter([] { click("Form2", "Command28"); }));
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    // The message belongs to Form2 and must go with it, not stay behind over Inizio.
    QVERIFY(!messageBox());
}

void TestWordFileWindows::unusableWordFileIsReported()
{
    // No line gives a word: one is a single letter, one is blank and one has digits among its
    // letters.
    fixture_.writeWordFile("A\r\n\r\nC1A0\r\n");
    click("Inizio", "Command2");
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    QMessageBox *box = messageBox();
    QVERIFY(box);
    QVERIFY(box->text().contains(QStringLiteral("nessuna parola valida")));
    box->accept();
}

void TestWordFileWindows::skippedItemsAreListedBeforeTheFirstGame()
{
    fixture_.writeWordFile("CANE\r\nX\r\nCA NE\r\nGATTO\r\n");
    click("Inizio", "Command2");
    QCOMPARE(openWindows(), QStringList{"Form2"});
    QMessageBox *box = messageBox();
    QVERIFY(box);
    QVERIFY(box->text().contains(QStringLiteral("Riga 2")));
    QVERIFY(box->text().contains(QStringLiteral("Riga 3")));
    QVERIFY(!box->text().contains(QStringLiteral("Riga 4")));
    box->accept();
    auto *form2 = static_cast<GameWindow *>(window("Form2"));
    QCOMPARE(form2->wordList().wordCount(), 2);
}

void TestWordFileWindows::fileTextIsShownAsItStands()
{
    // A line that looks like markup is quoted as it stands, never rendered:
    // the file must not be able to change how the message looks.
    fixture_.writeWordFile("CANE\r\n<img src=x>A<br><b>B</b>\r\n");
    click("Inizio", "Command2");
    QMessageBox *box = messageBox();
    QVERIFY(box);
    // The quoted text comes in capitals, but its angle brackets are kept.
    QVERIFY(box->text().contains(QStringLiteral("<IMG SRC=X>")));
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    // The text check above would pass even if the label rendered the markup, so the format is
    // checked on the label itself, found by the object name that Qt gives it.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestWordFileWindows::editedWordFileIsReadAgain()
{
    fixture_.writeWordFile("CANE\r\n");
    click("Inizio", "Command2");
    // A file with one word leaves nothing to chance, so the secret word tells which text was read.
    QCOMPARE(static_cast<GameWindow *>(window("Form2"))->game().secretWord(), QStringLiteral("CANE"));
    // Written while Form2 is still open; the next press of Command2 must read the file again, not
    // reuse the words from the first reading.
    fixture_.writeWordFile("TOPO\r\n");
    click("Form2", "Command27"); // hidden while playing: nothing happens
    click("Form2", "Command28");
    click("Inizio", "Command2");
    QCOMPARE(static_cast<GameWindow *>(window("Form2"))->game().secretWord(), QStringLiteral("TOPO"));
}

QTEST_MAIN(TestWordFileWindows)
#include "tst_wordfilewindows.moc"
