/*
 * Drives an OwnWordsWindow through starting, keeping, loading, exporting and closing a word list,
 * and checks what reaches the store, what the edit box shows and what the messages say. init()
 * makes a new in-memory store before every test, and the windows are built over it, so the store
 * can be read back after a refusal or once a window is gone. The helpers reach the window's
 * widgets by object name. takeMessage() both reads and closes the one open message, so that the
 * next step starts with none; cleanup() deletes the top-level widgets still left.
 */
#include "keptlist.h"
#include "ownwordswindow.h"
#include "windowtesting.h"
#include "wordfile.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace WindowTesting;

namespace {

// The defaults describe a file that was read normally. The refusal tests pass empty bytes with one
// flag set, so that the flag alone decides the outcome.
Device::ChosenFile chosen(const QString &name, const QByteArray &bytes, bool tooLarge = false,
                           bool unreadable = false)
{
    Device::ChosenFile file;
    file.name = name;
    file.bytes = bytes;
    file.tooLarge = tooLarge;
    file.unreadable = unreadable;
    return file;
}

QPlainTextEdit *listBox(OwnWordsWindow &window)
{
    return window.findChild<QPlainTextEdit *>(QStringLiteral("listEdit"));
}

QString status(OwnWordsWindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("listStatus"))->text();
}

// The text of the one message open over the window, closed once read.
QString takeMessage()
{
    const QList<QMessageBox *> boxes = messageBoxes();
    // QVERIFY returns without a value, so it cannot stand in a function that returns a string. A
    // wrong count comes back as text instead, such as "<0 messages>", which fails the caller's
    // comparison and shows the number in the test output.
    if (boxes.size() != 1)
        return QStringLiteral("<%1 messages>").arg(boxes.size());
    // The text is read before close(), since a box that deletes itself on closing must not be
    // touched afterwards.
    const QString text = boxes.first()->text();
    boxes.first()->close();
    // A deletion on close is only posted as an event. Running it now keeps the closed box out of
    // the next messageBoxes() count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return text;
}

void typeList(OwnWordsWindow &window, const QString &list)
{
    // Replaces the whole text through the cursor, as a user typing over a selection would, so the
    // window sees an ordinary edit. setPlainText() would reset the document's undo history
    // instead.
    QPlainTextEdit *box = listBox(window);
    box->selectAll();
    box->insertPlainText(list);
}

} // namespace

// Qt Test runs the private slots as tests, apart from init() and cleanup(), which wrap each test
// and each of its data rows, and the _data slots, which supply the rows for the test of the same
// name.
class TestOwnWordsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the object drops the list kept by the previous test together with any fault
        // set on it through failWith().
        kept_ = std::make_unique<KeptListInMemory>();
    }

    void cleanup()
    {
        // A failed check returns from its test at once, which can leave a window made with new, or
        // an open message, behind. They are deleted here, before the next init() replaces the
        // store the windows were built over.
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void startsFromTheKeptListOrTheExample()
    {
        // With nothing kept, the box shows the example exactly as passed, its last line end
        // included, and the status says that there is no list of the player's own.
        OwnWordsWindow fresh(*kept_, QStringLiteral("CANE\nGATTO\n"));
        QCOMPARE(listBox(fresh)->toPlainText(), QStringLiteral("CANE\nGATTO\n"));
        QVERIFY(status(fresh).contains(QStringLiteral("nessuna lista tua")));

        // A kept list wins over the example: the second window is given CANE but shows ZEBRA, and
        // its status counts one word in the singular.
        kept_->keep(QStringLiteral("ZEBRA"));
        OwnWordsWindow again(*kept_, QStringLiteral("CANE\n"));
        QCOMPARE(listBox(again)->toPlainText(), QStringLiteral("ZEBRA"));
        QVERIFY2(status(again).contains(QStringLiteral("1 parola,")), qPrintable(status(again)));
    }

    void keepsTheListInCapitals()
    {
        OwnWordsWindow window(*kept_, QString());
        window.show();
        typeList(window, QStringLiteral("zebra\nGiraffa\nX\n"));
        QVERIFY(status(window).contains(QStringLiteral("non ancora conservate")));
        QVERIFY(window.keep());
        QCOMPARE(kept_->read().value_or(QString()), QStringLiteral("ZEBRA\nGIRAFFA\nX\n"));
        QVERIFY2(status(window).contains(QStringLiteral("2 parole")), qPrintable(status(window)));
        // The line that is no word is named, as over Form2.
        const QString warning = takeMessage();
        QVERIFY2(warning.contains(QStringLiteral("Riga 3: \"X\"")), qPrintable(warning));
    }

    // A list that the word-file game would not play is refused with the
    // word-file messages, and the list kept before stays.
    void refusesWhatTheGameWouldNotPlay_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("says");
        // This list has text in it, but none of its three lines is a usable word; it must get the
        // same answer as the empty list in the next row.
        QTest::newRow("no usable word") << QStringLiteral("X\n-A\nB9C\n")
                                        << QStringLiteral("non contiene nessuna parola valida");
        QTest::newRow("empty") << QString() << QStringLiteral("non contiene nessuna parola valida");
        // One repeat takes 5 bytes, and the division rounds down, so one repeat more always passes
        // the limit. With the 1 MiB of the row's name, 1048576 / 5 + 1 is 209716 repeats, or
        // 1048580 bytes: 4 too many.
        QTest::newRow("over 1 MiB") << QStringLiteral("CANE\n").repeated(WordFile::kMaxFileBytes / 5 + 1)
                                    << QStringLiteral("è troppo grande");
    }

    void refusesWhatTheGameWouldNotPlay()
    {
        QFETCH(QString, list);
        QFETCH(QString, says);
        // Something has to be kept beforehand, or the last check could not tell an untouched store
        // from one that the refused keep() emptied or overwrote.
        kept_->keep(QStringLiteral("PRIMA"));
        OwnWordsWindow window(*kept_, QString());
        window.show();
        typeList(window, list);
        QVERIFY(!window.keep());
        const QString message = takeMessage();
        QVERIFY2(message.startsWith(QStringLiteral("La lista non è stata conservata.")), qPrintable(message));
        QVERIFY2(message.contains(says), qPrintable(message));
        QCOMPARE(kept_->read().value_or(QString()), QStringLiteral("PRIMA"));
    }

    void aRefusingBrowserLeavesTheOldList_data()
    {
        // The fault travels as an int, a type that Qt's test tables already know, and is cast back
        // to KeptList::Fault in the test.
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("hadList");
        QTest::addColumn<QString>("says");
        QTest::newRow("full, with a list") << int(KeptList::Fault::Full) << true
                                           << QStringLiteral("è pieno");
        QTest::newRow("refused, with a list") << int(KeptList::Fault::Refused) << true
                                              << QStringLiteral("finestra privata");
        // The same fault is worded in two ways: with a list already kept the message speaks of a
        // private window, and with none, in the next row, of a site that is not permitted to keep
        // anything.
        QTest::newRow("refused, none kept") << int(KeptList::Fault::Refused) << false
                                            << QStringLiteral("non permette a questo sito");
        QTest::newRow("not kept whole") << int(KeptList::Fault::NotKeptWhole) << true
                                        << QStringLiteral("non l'ha conservata intera");
        // Every row passes the detail "InvalidStateError" to failWith(), but this is the row that
        // checks that the browser's own word reaches the message.
        QTest::newRow("other") << int(KeptList::Fault::Other) << true
                               << QStringLiteral("(Il browser dice: InvalidStateError)");
    }

    void aRefusingBrowserLeavesTheOldList()
    {
        QFETCH(int, fault);
        QFETCH(bool, hadList);
        QFETCH(QString, says);
        if (hadList)
            kept_->keep(QStringLiteral("PRIMA"));
        OwnWordsWindow window(*kept_, QStringLiteral("CANE\n"));
        window.show();
        typeList(window, QStringLiteral("DOPO\n"));
        // The fault is set only now, after PRIMA has been kept and the window has read the store,
        // so that it strikes keep() and not the preparation.
        kept_->failWith({KeptList::Fault(fault), QStringLiteral("InvalidStateError")});
        QVERIFY(!window.keep());
        const QString message = takeMessage();
        QVERIFY2(message.contains(says), qPrintable(message));
        QVERIFY2(message.contains(hadList ? QStringLiteral("La lista conservata prima è rimasta com'era.")
                                          : QStringLiteral("non c'era nessuna lista tua")),
                 qPrintable(message));
        // The fault is lifted before the store is read, so that the comparison is about what is
        // stored.
        kept_->failWith({});
        // Where no list was kept, the store must still give nullopt, which is not the same as an
        // empty list.
        QCOMPARE(kept_->read(), hadList ? std::optional<QString>(QStringLiteral("PRIMA")) : std::nullopt);
        // The changes are still there, to keep again or to save.
        QCOMPARE(listBox(window)->toPlainText(), QStringLiteral("DOPO\n"));
        QVERIFY(status(window).contains(QStringLiteral("non ancora conservate")));
    }

    void takesADeviceFileAsTheReaderReadsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The first word is in small letters here, so this row also shows that a file's words are
        // put in capitals.
        QTest::newRow("Windows-1252, CR LF") << QByteArray("perch\xE8\r\nCAFF\xC8\r\n");
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBFPERCH\xC3\x88\nCAFF\xC3\x88\n");
        // The length has to be given, since the text holds zero bytes and would otherwise end at
        // the first of them. It is 2 bytes of mark plus 13 characters of 2 bytes each, 28 in all.
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFEP\0E\0R\0C\0H\0\xC8\0\r\0\n\0C\0A\0F\0F\0\xC8\0", 28);
    }

    void takesADeviceFileAsTheReaderReadsIt()
    {
        QFETCH(QByteArray, bytes);
        OwnWordsWindow window(*kept_, QStringLiteral("CANE\n"));
        window.show();
        window.takeFile(chosen(QStringLiteral("Parole.txt"), bytes));
        // One expected text serves all three rows: capitals, plain line feeds, and a line end
        // after the last word, which the UTF-16 row does not have in its bytes.
        QCOMPARE(listBox(window)->toPlainText(), QStringLiteral("PERCH\u00C8\nCAFF\u00C8\n"));
        QVERIFY(messageBoxes().isEmpty());
        // Taken, not yet kept.
        QVERIFY(!kept_->read());
        QVERIFY(status(window).contains(QStringLiteral("non ancora conservate")));
    }

    void refusesADeviceFileItCannotPlay()
    {
        OwnWordsWindow window(*kept_, QStringLiteral("CANE\n"));
        window.show();
        // The first two files are refused by their flags, the third by its content, a single blank
        // line. Each message must be taken before the next file comes, because takeMessage() gives
        // the text only when exactly one is open. The box keeps CANE throughout.
        window.takeFile(chosen(QStringLiteral("Grande.txt"), {}, true));
        QVERIFY(takeMessage().contains(QStringLiteral("\"Grande.txt\" è troppo grande")));
        window.takeFile(chosen(QStringLiteral("Rotto.txt"), {}, false, true));
        QVERIFY(takeMessage().contains(QStringLiteral("Non riesco a leggere il file \"Rotto.txt\"")));
        window.takeFile(chosen(QStringLiteral("Vuoto.txt"), QByteArray("\r\n")));
        QVERIFY(takeMessage().contains(QStringLiteral("non contiene nessuna parola valida")));
        QCOMPARE(listBox(window)->toPlainText(), QStringLiteral("CANE\n"));
    }

    void savesAFileEveryEditorReads()
    {
        // The file starts with the UTF-8 mark, has its words in capitals and ends each line with
        // CR LF, the last one too, although the text passed in stops right after CANE.
        QCOMPARE(OwnWordsWindow::asFile(QStringLiteral("perch\u00E8\nCANE")),
                 QByteArray("\xEF\xBB\xBFPERCH\xC3\x88\r\nCANE\r\n"));
        // Reads the saved bytes back with the parser for word files: neither the mark nor the
        // final line end may turn into part of a word or an extra one.
        const QByteArray saved = OwnWordsWindow::asFile(QStringLiteral("zebra\ngiraffa\n"));
        QCOMPARE(WordFile::parse(saved).words, QStringList({QStringLiteral("ZEBRA"), QStringLiteral("GIRAFFA")}));
    }

    // Closing with changes not kept asks first; only "Non conservare" and a
    // "Conserva" that keeps close the window.
    void closingWithChangesAsksFirst()
    {
        // Made with new because WA_DeleteOnClose lets the window delete itself; a window on the
        // stack would then be destroyed twice.
        auto *window = new OwnWordsWindow(*kept_, QStringLiteral("CANE\n"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Becomes null when the window is destroyed, which tells a window that is really gone from
        // one that is merely hidden.
        QPointer<OwnWordsWindow> alive(window);
        int finished = 0;
        connect(window, &OwnWordsWindow::finished, this, [&finished] { ++finished; });
        window->show();
        typeList(*window, QStringLiteral("X\n"));

        window->close();
        // close() has already returned here with the question open, so the question does not
        // block, and the window must still be on the screen behind it.
        QVERIFY(alive && window->isVisible());
        // value(0) gives a null pointer for an empty list, so a missing question fails the next
        // check instead of reading past the end.
        QMessageBox *question = messageBoxes(QStringLiteral("closeQuestion")).value(0);
        QVERIFY(question);
        // Its own three answers, and no "OK" that answers nothing.
        QStringList answers;
        for (QAbstractButton *answer : question->buttons())
            answers << answer->text();
        // buttons() gives no order to rely on, as the layout of a message box differs between
        // platforms; sorting makes the comparison independent of it.
        answers.sort();
        QCOMPARE(answers, (QStringList{"Annulla", "Conserva", "Non conservare"}));
        // "Conserva" with a list that cannot be kept: the window stays.
        QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("keepAndClose")), Qt::LeftButton);
        // Carries out any deletion the click has posted. Had the window let itself go, alive would
        // be null from here on, and a question left for deletion is out of the way before
        // takeMessage() counts the boxes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive && window->isVisible());
        QCOMPARE(finished, 0);
        QVERIFY(takeMessage().contains(QStringLiteral("non contiene nessuna parola valida")));

        // The second round differs only in a list that can be kept: now the same button stores it,
        // the window is destroyed, and finished is emitted once over both attempts.
        typeList(*window, QStringLiteral("ZEBRA\n"));
        window->close();
        question = messageBoxes(QStringLiteral("closeQuestion")).value(0);
        QVERIFY(question);
        QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("keepAndClose")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QCOMPARE(finished, 1);
        QCOMPARE(kept_->read().value_or(QString()), QStringLiteral("ZEBRA\n"));
    }

    void closingWithoutKeepingLeavesTheKeptList()
    {
        kept_->keep(QStringLiteral("PRIMA"));
        auto *window = new OwnWordsWindow(*kept_, QString());
        window->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<OwnWordsWindow> alive(window);
        window->show();
        // DOPO exists only in the box and PRIMA only in the store, so the last check shows which
        // of the two survived.
        typeList(*window, QStringLiteral("DOPO\n"));
        window->close();
        QMessageBox *question = messageBoxes(QStringLiteral("closeQuestion")).value(0);
        QVERIFY(question);
        QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("closeWithoutKeeping")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
        QCOMPARE(kept_->read().value_or(QString()), QStringLiteral("PRIMA"));
    }

private:
    // Windows are built over *kept_, so this object has to stay in place for as long as one of
    // them is open.
    std::unique_ptr<KeptListInMemory> kept_;
};

// Creates the QApplication that widgets need and runs the tests. The .moc file has to be included
// below because a class with Q_OBJECT is defined in this source file itself.
QTEST_MAIN(TestOwnWordsWindow)
#include "tst_ownwordswindow.moc"
