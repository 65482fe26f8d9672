// The player's own word file from the windows: the message over the example
// words, its button, and the file named on the command line.
#include "gamewindow.h"
#include "navigator.h"
#include "newfile.h"
#include "ownwordfile.h"
#include "ownwordstesting.h"
#include "windowtesting.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace OwnWordsTesting;

/// The player's own word file: the message over the example words, its
/// button, and the file named on the command line.
class TestOwnWords final : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture_.start(); }
    void cleanup() { fixture_.finish(); }

    void exampleMessageOnlyOverTheInstalledExample_data();
    void exampleMessageOnlyOverTheInstalledExample();
    void exampleMessageLeavesForm2Playable();
    void closeBoxUnderTheExampleMessageEndsTheProgram();
    void writeButtonLeadsToOwnWordsAtNextOpening();
    void editorThatCannotOpenGivesThePath();
    void writeButtonFailureShowsOverForm2_data();
    void writeButtonFailureShowsOverForm2();
    void namedWordFile_data();
    void namedWordFile();
    void namedWordFileIsReadAgainAtEachOpening();

private:
    OwnWordsFixture fixture_;
};

void TestOwnWords::exampleMessageOnlyOverTheInstalledExample_data()
{
    QTest::addColumn<QString>("ownFile"); // a word file besides the example; empty: none
    // Serves twice: it is the content written to ownFile and the word expected in Form2. In the
    // first row nothing is written, and ESEMPIO comes from the example that init() made.
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("message");
    QTest::newRow("only the example") << QString() << "ESEMPIO" << true;
    QTest::newRow("a file in the current folder") << "current/parole.txt" << "CORRENTE" << false;
    QTest::newRow("the player's file") << "player/Parole.txt" << "GIOCATORE" << false;
    QTest::newRow("a file beside the program is the player's") << "program/Parole.txt" << "PROGRAMMA"
                                                               << false;
}

void TestOwnWords::exampleMessageOnlyOverTheInstalledExample()
{
    QFETCH(QString, ownFile);
    QFETCH(QString, word);
    QFETCH(bool, message);
    if (!ownFile.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(fixture_.folder(ownFile)).absolutePath()));
        QVERIFY(writeFile(fixture_.folder(ownFile), word.toLatin1()));
    }
    fixture_.startNavigator();

    QVERIFY(!programEndsAfter([] { click("Inizio", "Command2"); }));
    QCOMPARE(openWindows(), QStringList{"Form2"});
    QCOMPARE(playedWord(), word);
    const QList<QMessageBox *> boxes = messageBoxes();
    if (!message) {
        QVERIFY(boxes.isEmpty());
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QMessageBox *box = boxes.constFirst();
    QCOMPARE(box->objectName(), QStringLiteral("exampleWordsMessage"));
    // Not modal, over Form2, like the other word-file messages.
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(box->parentWidget(), window("Form2"));
    // It says these are the example words, where the player's own go, and
    // how to get to them after saving.
    QVERIFY(box->text().contains(QStringLiteral("parole di esempio")));
    QVERIFY(box->text().contains(QDir::toNativeSeparators(fixture_.playerFile())));
    QVERIFY(box->text().contains(QStringLiteral("\"Menu\"")));
    QVERIFY(box->text().contains(QStringLiteral("\"Gioca con le Parole che vuoi inserire tu\"")));
    auto *write = box->findChild<QPushButton *>(QStringLiteral("writeOwnWords"));
    QVERIFY(write);
    QCOMPARE(write->text(), QStringLiteral("Scrivi le tue parole"));
    QVERIFY(box->text().contains(write->text()));

    // Dismissed as usual, it leaves Form2 and writes nothing.
    QVERIFY(!programEndsAfter([box] { click(box->button(QMessageBox::Ok)); }));
    QCOMPARE(openWindows(), QStringList{"Form2"});
    QVERIFY(messageBoxes().isEmpty());
    QVERIFY(!QFileInfo::exists(fixture_.folder("player")));
    QVERIFY(fixture_.editor.opened.isEmpty());
}

void TestOwnWords::exampleMessageLeavesForm2Playable()
{
    fixture_.startNavigator();
    click("Inizio", "Command2");
    QCOMPARE(messageBoxes("exampleWordsMessage").size(), 1);
    // "S" is in ESEMPIO: the mask shows it while the message is still up.
    click("Form2", QStringLiteral("Command%1").arg('S' - 'A' + 1));
    auto *form2 = qobject_cast<GameWindow *>(window("Form2"));
    QVERIFY(form2);
    QVERIFY(QTest::qWaitFor([form2] { return !form2->isLocked(); }));
    QCOMPARE(form2->game().maskedWord(), QStringLiteral("ES----O"));
    QVERIFY(!programEndsAfter([] { click("Form2", "Command28"); }));
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    QVERIFY(messageBoxes().isEmpty());
}

void TestOwnWords::closeBoxUnderTheExampleMessageEndsTheProgram()
{
    fixture_.startNavigator();
    click("Inizio", "Command2");
    QPointer<QMessageBox> box = messageBoxes("exampleWordsMessage").value(0);
    QVERIFY(box);
    QVERIFY(programEndsAfter([] { window("Form2")->close(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(openWindows().isEmpty());
    QVERIFY(box.isNull());
}

void TestOwnWords::writeButtonLeadsToOwnWordsAtNextOpening()
{
    fixture_.startNavigator();
    click("Inizio", "Command2");
    QMessageBox *box = messageBoxes("exampleWordsMessage").value(0);
    QVERIFY(box);
    QVERIFY(!programEndsAfter([box] { click(box->findChild<QPushButton *>("writeOwnWords")); }));

    // The player's folder and file, a copy of the example, handed to the
    // editor; the message is gone and Form2 plays on.
    QCOMPARE(readFile(fixture_.playerFile()), kExampleWords);
    QCOMPARE(fixture_.editor.opened, QList<QUrl>{QUrl::fromLocalFile(fixture_.playerFile())});
    QVERIFY(messageBoxes().isEmpty());
    QCOMPARE(openWindows(), QStringList{"Form2"});

    // The player saves their words, goes back with "Menu" and plays them.
    QVERIFY(writeFile(fixture_.playerFile(), "GIOCATORE\r\n"));
    click("Form2", "Command28");
    click("Inizio", "Command2");
    QCOMPARE(playedWord(), QStringLiteral("GIOCATORE"));
    QVERIFY(messageBoxes().isEmpty());
}

void TestOwnWords::editorThatCannotOpenGivesThePath()
{
    // Without the stand-in, the offscreen platform has no editor to start.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    fixture_.startNavigator();
    click("Inizio", "Command2");
    QMessageBox *box = messageBoxes("exampleWordsMessage").value(0);
    QVERIFY(box);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not support"));
    QVERIFY(!programEndsAfter([box] { click(box->findChild<QPushButton *>("writeOwnWords")); }));

    QCOMPARE(readFile(fixture_.playerFile()), kExampleWords);
    const QList<QMessageBox *> boxes = messageBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst()->parentWidget(), window("Form2"));
    QCOMPARE(boxes.constFirst()->windowModality(), Qt::NonModal);
    QVERIFY(boxes.constFirst()->text().contains(QStringLiteral("editor")));
    QVERIFY(boxes.constFirst()->text().contains(QDir::toNativeSeparators(fixture_.playerFile())));
}

void TestOwnWords::writeButtonFailureShowsOverForm2_data()
{
    // A path under the scratch folder. Except in the last row it runs into "blocked", a plain
    // file, either as the player's folder itself or as the folder above it.
    QTest::addColumn<QString>("playerFolder"); // empty: the full one
    QTest::addColumn<OwnWordFile::Status>("status");
    QTest::addColumn<QString>("cause"); // a text of the message
    QTest::newRow("a file where the player's folder goes")
        << "blocked" << OwnWordFile::Status::FolderNotMade << "Non riesco a creare la cartella";
    QTest::newRow("a file where a folder above it goes")
        << "blocked/ombrastro" << OwnWordFile::Status::FolderNotMade
        << "Non riesco a creare la cartella";
    // Only a real full disk gives the system's own answer: the disk-fault
    // test runs this row in a mount namespace of its own.
    QTest::newRow("a full disk") << QString() << OwnWordFile::Status::NoRoom
                                 << "Sul disco non c'è più spazio";
}

void TestOwnWords::writeButtonFailureShowsOverForm2()
{
    QFETCH(QString, playerFolder);
    QFETCH(OwnWordFile::Status, status);
    QFETCH(QString, cause);

    QString player = fixture_.folder(playerFolder);
    if (playerFolder.isEmpty()) {
        player = qEnvironmentVariable("OMBRASTRO_FULL_PLAYER_FOLDER");
        if (player.isEmpty())
            QSKIP("needs a full disk: the disk-fault test sets OMBRASTRO_FULL_PLAYER_FOLDER");
    } else {
        QVERIFY(writeFile(fixture_.folder("blocked"), "not a folder\n"));
    }
    const OwnWordFile ownWordFile(player, fixture_.folder("example"));
    const QString file = QDir(player).filePath("Parole.txt");
    fixture_.startNavigator();
    fixture_.navigator().setOwnWordFile(ownWordFile);
    click("Inizio", "Command2");
    QMessageBox *box = messageBoxes("exampleWordsMessage").value(0);
    QVERIFY(box);
    QVERIFY(!programEndsAfter([box] { click(box->findChild<QPushButton *>("writeOwnWords")); }));

    // Over Form2, the same words as the command line's, naming the file.
    const QList<QMessageBox *> boxes = messageBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst()->parentWidget(), window("Form2"));
    const OwnWordFile::Outcome outcome = ownWordFile.createAndOpen();
    QCOMPARE(outcome.status, status);
    QCOMPARE(boxes.constFirst()->text(), OwnWordFile::failureMessage(outcome));
    QVERIFY(boxes.constFirst()->text().contains(cause));
    QVERIFY(boxes.constFirst()->text().contains(QDir::toNativeSeparators(file)));
    QVERIFY(fixture_.editor.opened.isEmpty());
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(openWindows(), QStringList{"Form2"});
}

void TestOwnWords::namedWordFile_data()
{
    QTest::addColumn<QString>("named");  // relative to the scratch folder
    QTest::addColumn<QString>("window"); // what Command2 opens
    QTest::addColumn<QString>("word");   // played in Form2, or a text of the message over Inizio
    QTest::newRow("plays the named file, not the search's")
        << "lists/animali.txt" << "Form2" << "GIRAFFA";
    QTest::newRow("the example named is played without its message")
        << "example/Parole.txt" << "Form2" << "ESEMPIO";
    QTest::newRow("missing file: the message names it") << "lists/verbi.txt" << "Inizio"
                                                         << "lists/verbi.txt";
    QTest::newRow("no usable word: the message names it")
        << "lists/vuoto.txt" << "Inizio" << "lists/vuoto.txt";
}

void TestOwnWords::namedWordFile()
{
    QFETCH(QString, named);
    QFETCH(QString, window);
    QFETCH(QString, word);
    QVERIFY(QDir(fixture_.root()).mkdir("lists"));
    QVERIFY(writeFile(fixture_.folder("lists/animali.txt"), "GIRAFFA\r\n"));
    QVERIFY(writeFile(fixture_.folder("lists/vuoto.txt"), "X\r\n"));
    QVERIFY(writeFile(fixture_.folder("current/Parole.txt"), "CORRENTE\r\n"));
    fixture_.startNavigator(fixture_.folder(named));

    QVERIFY(!programEndsAfter([] { click("Inizio", "Command2"); }));
    QCOMPARE(openWindows(), QStringList{window});
    if (window == QLatin1String("Form2")) {
        QCOMPARE(playedWord(), word);
        QVERIFY(messageBoxes().isEmpty());
    } else {
        const QList<QMessageBox *> boxes = messageBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.constFirst()->text().contains(QDir::toNativeSeparators(fixture_.folder(word))));
    }
}

void TestOwnWords::namedWordFileIsReadAgainAtEachOpening()
{
    QVERIFY(QDir(fixture_.root()).mkdir("lists"));
    const QString named = fixture_.folder("lists/animali.txt");
    QVERIFY(writeFile(named, "GIRAFFA\r\n"));
    fixture_.startNavigator(named);
    click("Inizio", "Command2");
    QCOMPARE(playedWord(), QStringLiteral("GIRAFFA"));

    QVERIFY(writeFile(named, "ELEFANTE\r\n"));
    click("Form2", "Command28");
    click("Inizio", "Command2");
    QCOMPARE(playedWord(), QStringLiteral("ELEFANTE"));

    // Gone at the next opening: the usual message, over the start window.
    QVERIFY(QFile::remove(named));
    click("Form2", "Command28");
    click("Inizio", "Command2");
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    QCOMPARE(messageBoxes().size(), 1);
}

// The moc file is included after this because the Q_OBJECT classes are defined in this source file
// and not in a header.
QTEST_MAIN(TestOwnWords)
#include "tst_ownwords.moc"
