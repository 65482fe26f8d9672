#include "gamewindow.h"
#include "navigator.h"
#include "newfile.h"
#include "ownwordfile.h"
#include "windowtesting.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace std::chrono_literals;

using namespace WindowTesting;

namespace {

// The mask test depends on this word's letters: ESEMPIO has a second E that must stay hidden while
// the first one shows.
const QByteArray kExampleWords = "ESEMPIO\r\n";

// Replaces the whole file, and returns true only when it opens and every byte is accepted. It does
// not create folders, so a caller must make the parent folder first.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened, so comparing the result with non-empty
// bytes also fails for a missing file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks a widget already at hand, such as a message's button; a null one fails the test here.
// QVERIFY returns from this helper only, so the calling test runs on after such a failure.
// Deferred deletions are carried out before returning, so a raw pointer to a message that the
// click closes must not be used afterwards.
void click(QWidget *target)
{
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
    // Closed windows go away for real, as they would in the running program.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads the secret word out of the open game. A null string comes back when Form2 is not open or
// is not a GameWindow, so comparing with a real word then fails instead of crashing.
QString playedWord()
{
    auto *form2 = qobject_cast<GameWindow *>(window(QStringLiteral("Form2")));
    return form2 ? form2->game().secretWord() : QString();
}

/// Stands in for the desktop's text editor: records every file it is asked to open.
class EditorStandIn final : public QObject
{
    Q_OBJECT

public:
    // Kept in the order of the requests. The object outlives the single rows, which is why init()
    // empties the list.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by its name, "openUrl", so it has to stay a slot taking one QUrl
    // and be renamed together with the string in init().
    void openUrl(const QUrl &url) { opened << url; }
};

} // namespace

/// The player's own word file: the message over the example words, its
/// button, and the file named on the command line.
class TestOwnWords final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exampleMessageOnlyOverTheInstalledExample_data();
    void exampleMessageOnlyOverTheInstalledExample();
    void exampleMessageLeavesForm2Playable();
    void closeBoxUnderTheExampleMessageEndsTheProgram();
    void writeButtonLeadsToOwnWordsAtNextOpening();
    void editorThatCannotOpenGivesThePath();
    void writeButtonFailureShowsOverForm2_data();
    void writeButtonFailureShowsOverForm2();

    void createAndOpenNeverTouchesAnExistingFile_data();
    void createAndOpenNeverTouchesAnExistingFile();
    void missingExampleWritesNothing();
    void unreadableExampleWritesNothing();
    void newFileIsWrittenWholeOrNotAtAll_data();
    void newFileIsWrittenWholeOrNotAtAll();

    void namedWordFile_data();
    void namedWordFile();
    void namedWordFileIsReadAgainAtEachOpening();

private:
    // Leave namedFile empty for the ordinary folder search; give a full path to act as the file
    // named on the command line.
    void startNavigator(const QString &namedFile = QString());
    QString folder(const QString &name) const { return QDir(root_->path()).filePath(name); }
    QString playerFile() const { return folder(QStringLiteral("player/Parole.txt")); }

    // Deletes the folder and its contents when reset, so the navigator reading from it has to go
    // first.
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<Navigator> navigator_;
    EditorStandIn editor_;
};

void TestOwnWords::init()
{
    // A short unit keeps the wait for an unlocked Form2 brief. The setting is static, so it holds
    // for game windows made later without being passed to the navigator.
    GameWindow::setLockUnit(20ms);
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    // The search order of the program, each folder a scratch one; the
    // player's folder does not exist until the player's file is written.
    QDir dir(root_->path());
    QVERIFY(dir.mkdir("current") && dir.mkdir("program") && dir.mkdir("example"));
    QVERIFY(writeFile(folder("example/Parole.txt"), kExampleWords));
    editor_.opened.clear();
    // From here on, opening a file URL reaches editor_ and starts no real program. cleanup() takes
    // the handler away again.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &editor_, "openUrl");
}

void TestOwnWords::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    navigator_.reset();
    // Windows that were closed with deleteLater() still exist until this event is delivered.
    // Without the flush, the check below could count windows that are already on their way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(openWindows().isEmpty());
    root_.reset();
}

// Builds a navigator over the four folders in search order, then gives it the place of the
// player's file and the folder of the example. Nothing is opened for play yet: a test still has to
// click Command2 on Inizio.
void TestOwnWords::startNavigator(const QString &namedFile)
{
    navigator_ = std::make_unique<Navigator>(
        QStringList{folder("current"), folder("player"), folder("program"), folder("example")});
    navigator_->setOwnWordFile(OwnWordFile(folder("player"), folder("example")));
    // Skipped for an empty name, so that the navigator keeps its folder search.
    if (!namedFile.isEmpty())
        navigator_->setWordFile(namedFile);
    navigator_->start();
}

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

// Puts at most one extra word file in the search path, opens Form2 and checks both the word played
// and whether the message is there. Rows without a message stop early; the example row goes on to
// check the message's text, parent and dismissal.
void TestOwnWords::exampleMessageOnlyOverTheInstalledExample()
{
    QFETCH(QString, ownFile);
    QFETCH(QString, word);
    QFETCH(bool, message);
    if (!ownFile.isEmpty()) {
        // Needed for the player's folder, which init() leaves out; for the other folders it finds
        // them there and still succeeds.
        QVERIFY(QDir().mkpath(QFileInfo(folder(ownFile)).absolutePath()));
        QVERIFY(writeFile(folder(ownFile), word.toLatin1()));
    }
    startNavigator();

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
    // Checks the application as well as the box's own setting: no modal window may keep input away
    // from Form2.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(box->parentWidget(), window("Form2"));
    // It says these are the example words, where the player's own go, and
    // how to get to them after saving.
    QVERIFY(box->text().contains(QStringLiteral("parole di esempio")));
    QVERIFY(box->text().contains(QDir::toNativeSeparators(playerFile())));
    QVERIFY(box->text().contains(QStringLiteral("\"Menu\"")));
    QVERIFY(box->text().contains(QStringLiteral("\"Gioca con le Parole che vuoi inserire tu\"")));
    auto *write = box->findChild<QPushButton *>(QStringLiteral("writeOwnWords"));
    QVERIFY(write);
    QCOMPARE(write->text(), QStringLiteral("Scrivi le tue parole"));
    // The text has to quote the button's label exactly, so changing the label alone breaks this.
    QVERIFY(box->text().contains(write->text()));

    // Dismissed as usual, it leaves Form2 and writes nothing.
    QVERIFY(!programEndsAfter([box] { click(box->button(QMessageBox::Ok)); }));
    QCOMPARE(openWindows(), QStringList{"Form2"});
    QVERIFY(messageBoxes().isEmpty());
    QVERIFY(!QFileInfo::exists(folder("player")));
    QVERIFY(editor_.opened.isEmpty());
}

// Plays a letter and leaves the game with the message still open, which would not work if the
// message blocked Form2 or stayed behind after it.
void TestOwnWords::exampleMessageLeavesForm2Playable()
{
    startNavigator();
    click("Inizio", "Command2");
    QCOMPARE(messageBoxes("exampleWordsMessage").size(), 1);
    // "S" is in ESEMPIO: the mask shows it while the message is still up.
    click("Form2", QStringLiteral("Command%1").arg('S' - 'A' + 1));
    auto *form2 = qobject_cast<GameWindow *>(window("Form2"));
    QVERIFY(form2);
    // Form2 locks after a guess, so the mask is compared only once the lock is off. qWaitFor keeps
    // handling events meanwhile and gives up after its default five seconds.
    QVERIFY(QTest::qWaitFor([form2] { return !form2->isLocked(); }));
    // The first and last letters are shown from the start and the guess adds the S. The second E
    // stays a dash, although the first letter is an E too.
    QCOMPARE(form2->game().maskedWord(), QStringLiteral("ES----O"));
    QVERIFY(!programEndsAfter([] { click("Form2", "Command28"); }));
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    QVERIFY(messageBoxes().isEmpty());
}

void TestOwnWords::closeBoxUnderTheExampleMessageEndsTheProgram()
{
    startNavigator();
    click("Inizio", "Command2");
    // A QPointer, because the box is expected to be destroyed with Form2 and the last check asks
    // whether it was. value(0) gives null instead of asserting when there is no message.
    QPointer<QMessageBox> box = messageBoxes("exampleWordsMessage").value(0);
    QVERIFY(box);
    QVERIFY(programEndsAfter([] { window("Form2")->close(); }));
    // close() was called directly here, not through the click helper, so the deferred deletions
    // have to be flushed by hand before the box can read as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(openWindows().isEmpty());
    QVERIFY(box.isNull());
}

// Follows the whole path of a new player: the button makes the file, the editor gets it, the
// player saves other words, and the next opening of Form2 plays them.
void TestOwnWords::writeButtonLeadsToOwnWordsAtNextOpening()
{
    startNavigator();
    click("Inizio", "Command2");
    QMessageBox *box = messageBoxes("exampleWordsMessage").value(0);
    QVERIFY(box);
    QVERIFY(!programEndsAfter([box] { click(box->findChild<QPushButton *>("writeOwnWords")); }));

    // The player's folder and file, a copy of the example, handed to the
    // editor; the message is gone and Form2 plays on.
    QCOMPARE(readFile(playerFile()), kExampleWords);
    // Compares the whole list, so a second request to the editor would fail as well as a wrong
    // path.
    QCOMPARE(editor_.opened, QList<QUrl>{QUrl::fromLocalFile(playerFile())});
    QVERIFY(messageBoxes().isEmpty());
    QCOMPARE(openWindows(), QStringList{"Form2"});

    // The player saves their words, goes back with "Menu" and plays them.
    QVERIFY(writeFile(playerFile(), "GIOCATORE\r\n"));
    click("Form2", "Command28");
    click("Inizio", "Command2");
    // The player's folder comes before the example's in the search, so GIOCATORE is played
    // although ESEMPIO is still installed.
    QCOMPARE(playedWord(), QStringLiteral("GIOCATORE"));
    QVERIFY(messageBoxes().isEmpty());
}

// The copy is made before the editor is tried, so a failed opening leaves the file in place and a
// message tells the player where it is.
void TestOwnWords::editorThatCannotOpenGivesThePath()
{
    // Without the stand-in, the offscreen platform has no editor to start.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    startNavigator();
    click("Inizio", "Command2");
    QMessageBox *box = messageBoxes("exampleWordsMessage").value(0);
    QVERIFY(box);
    // Must come before the click. It keeps the expected Qt warning out of the log and also fails
    // the test if that warning does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not support"));
    QVERIFY(!programEndsAfter([box] { click(box->findChild<QPushButton *>("writeOwnWords")); }));

    QCOMPARE(readFile(playerFile()), kExampleWords);
    const QList<QMessageBox *> boxes = messageBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst()->parentWidget(), window("Form2"));
    QCOMPARE(boxes.constFirst()->windowModality(), Qt::NonModal);
    QVERIFY(boxes.constFirst()->text().contains(QStringLiteral("editor")));
    QVERIFY(boxes.constFirst()->text().contains(QDir::toNativeSeparators(playerFile())));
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

// Sends the button's copy to a place where it cannot be made, then checks that the failure shows
// over Form2 in the wording of OwnWordFile::failureMessage() and that no file or editor request
// results.
void TestOwnWords::writeButtonFailureShowsOverForm2()
{
    QFETCH(QString, playerFolder);
    QFETCH(OwnWordFile::Status, status);
    QFETCH(QString, cause);

    QString player = folder(playerFolder);
    if (playerFolder.isEmpty()) {
        player = qEnvironmentVariable("OMBRASTRO_FULL_PLAYER_FOLDER");
        if (player.isEmpty())
            QSKIP("needs a full disk: the disk-fault test sets OMBRASTRO_FULL_PLAYER_FOLDER");
    } else {
        QVERIFY(writeFile(folder("blocked"), "not a folder\n"));
    }
    const OwnWordFile ownWordFile(player, folder("example"));
    const QString file = QDir(player).filePath("Parole.txt");
    startNavigator();
    // Replaces the place that startNavigator() set, and does so before Form2 opens. The search
    // list keeps its own player's folder, which does not exist, so the example is still played and
    // its message still offers the button.
    navigator_->setOwnWordFile(ownWordFile);
    click("Inizio", "Command2");
    QMessageBox *box = messageBoxes("exampleWordsMessage").value(0);
    QVERIFY(box);
    QVERIFY(!programEndsAfter([box] { click(box->findChild<QPushButton *>("writeOwnWords")); }));

    // Over Form2, the same words as the command line's, naming the file.
    const QList<QMessageBox *> boxes = messageBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst()->parentWidget(), window("Form2"));
    // Asks for the same copy again to get an outcome to compare with. This works because the first
    // attempt left nothing behind, so the second meets the same obstacle.
    const OwnWordFile::Outcome outcome = ownWordFile.createAndOpen();
    QCOMPARE(outcome.status, status);
    QCOMPARE(boxes.constFirst()->text(), OwnWordFile::failureMessage(outcome));
    QVERIFY(boxes.constFirst()->text().contains(cause));
    QVERIFY(boxes.constFirst()->text().contains(QDir::toNativeSeparators(file)));
    QVERIFY(editor_.opened.isEmpty());
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(openWindows(), QStringList{"Form2"});
}

void TestOwnWords::createAndOpenNeverTouchesAnExistingFile_data()
{
    QTest::addColumn<QString>("existing"); // name in the player's folder; empty: none
    QTest::addColumn<QString>("opened");
    QTest::newRow("no file: the example is copied") << QString() << "Parole.txt";
    QTest::newRow("Parole.txt is left as it is") << "Parole.txt" << "Parole.txt";
    QTest::newRow("parole.txt in small letters is left as it is, no second file")
        << "parole.txt" << "parole.txt";
}

// Calls OwnWordFile without any window. The player's file is copied from the example only when
// there is none; one that exists keeps its name, bytes and time, and is just opened.
void TestOwnWords::createAndOpenNeverTouchesAnExistingFile()
{
    QFETCH(QString, existing);
    QFETCH(QString, opened);

    const QByteArray own = "GIOCATORE\r\nSQUADRA\r\n";
    const QString target = folder("player/" + opened);
    QDateTime modified;
    if (!existing.isEmpty()) {
        QVERIFY(QDir(root_->path()).mkdir("player"));
        QVERIFY(writeFile(target, own));
        // An hour back, so that any write would show in the time.
        QFile file(target);
        // ReadWrite gives the handle the right to change the time without truncating the words
        // just written.
        QVERIFY(file.open(QIODevice::ReadWrite));
        modified = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        // Read back from the disk, because a file system may store times more coarsely than
        // QDateTime; comparing with the computed value could fail with no write at all.
        modified = QFileInfo(target).lastModified();
    }

    const OwnWordFile ownWordFile(folder("player"), folder("example"));
    // path() has to find an existing file in either spelling before anything is opened: parole.txt
    // when that is there, Parole.txt when there is none.
    QCOMPARE(ownWordFile.path(), target);
    const OwnWordFile::Outcome outcome = ownWordFile.createAndOpen();
    QCOMPARE(outcome.status, OwnWordFile::Status::Opened);
    QCOMPARE(outcome.path, target);
    QCOMPARE(editor_.opened, QList<QUrl>{QUrl::fromLocalFile(target)});
    // One name in the list shows that no second file in the other spelling was made next to the
    // player's.
    QCOMPARE(QDir(folder("player")).entryList(QDir::Files), QStringList{opened});
    if (existing.isEmpty()) {
        QCOMPARE(readFile(target), kExampleWords);
    } else {
        QCOMPARE(readFile(target), own);
        QCOMPARE(QFileInfo(target).lastModified(), modified);
    }

    // Asked again, it opens the same file and copies nothing over it.
    QVERIFY(writeFile(target, own));
    QCOMPARE(ownWordFile.createAndOpen().status, OwnWordFile::Status::Opened);
    QCOMPARE(readFile(target), own);
    QCOMPARE(editor_.opened.size(), 2);
    QCOMPARE(editor_.opened.constLast(), QUrl::fromLocalFile(target));
}

// The "current" folder stands in for the example's: init() makes it but puts no word file there.
// The example has to be looked up before the player's folder is made, or an empty folder would be
// left behind.
void TestOwnWords::missingExampleWritesNothing()
{
    const OwnWordFile ownWordFile(folder("player"), folder("current"));
    const OwnWordFile::Outcome outcome = ownWordFile.createAndOpen();
    QCOMPARE(outcome.status, OwnWordFile::Status::ExampleMissing);
    QVERIFY(!QFileInfo::exists(folder("player")));
    QVERIFY(editor_.opened.isEmpty());
    QVERIFY(OwnWordFile::failureMessage(outcome).contains(QDir::toNativeSeparators(playerFile())));
}

// The example exists but its bytes cannot be read. That has to be noticed before the player's
// folder is created, and the message must name both the example and the file that was not made.
void TestOwnWords::unreadableExampleWritesNothing()
{
    const QString example = folder("example/Parole.txt");
#if defined(Q_OS_LINUX)
    // A file that opens and then fails to read, whoever reads it, root too:
    // the first page of the process's own memory, which is never mapped.
    QVERIFY(QFile::remove(example));
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), example));
#elif defined(Q_OS_WIN)
    // A file that another program holds open for itself alone.
    const HANDLE lock = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(example).utf16()),
                                    GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(lock != INVALID_HANDLE_VALUE);
    // Runs on a failed check too, because QVERIFY returns early. The handle must be closed before
    // cleanup(), or Windows would refuse to delete the scratch folder.
    const auto unlock = qScopeGuard([lock] { CloseHandle(lock); });
#else
    QSKIP("no file here fails to read for every user");
#endif
    const OwnWordFile ownWordFile(folder("player"), folder("example"));
    const OwnWordFile::Outcome outcome = ownWordFile.createAndOpen();
    QCOMPARE(outcome.status, OwnWordFile::Status::ExampleUnreadable);
    QVERIFY(!QFileInfo::exists(folder("player")));
    QVERIFY(editor_.opened.isEmpty());
    const QString message = OwnWordFile::failureMessage(outcome);
    QVERIFY(message.contains(QDir::toNativeSeparators(example)));
    QVERIFY(message.contains(QDir::toNativeSeparators(playerFile())));
}

void TestOwnWords::newFileIsWrittenWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("path");     // relative to the scratch folder
    QTest::addColumn<QByteArray>("before"); // a file there first, if not empty
    QTest::addColumn<SystemFiles::Fault>("fault");
    // Tells whether the fault came while making the folder or while writing the file; the row with
    // a file in the folder's place expects the former.
    QTest::addColumn<bool>("makingFolder");

    QTest::newRow("a new file") << "player/Parole.txt" << QByteArray() << SystemFiles::Fault::None
                                << false;
    QTest::newRow("with the folders above it") << "one/two/Parole.txt" << QByteArray()
                                               << SystemFiles::Fault::None << false;
    QTest::newRow("never over a file that is there")
        << "player/Parole.txt" << QByteArray("GIOCATORE\r\n") << SystemFiles::Fault::Exists << false;
    QTest::newRow("a file in place of its folder")
        << "blocked/Parole.txt" << QByteArray() << SystemFiles::Fault::Other << true;
}

// Calls NewFile::write() directly and checks both ends: after success the full bytes and no stray
// file, after a fault the same entries as before.
void TestOwnWords::newFileIsWrittenWholeOrNotAtAll()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, before);
    QFETCH(SystemFiles::Fault, fault);
    QFETCH(bool, makingFolder);

    // Written in every row, though only the last one runs into it, so it belongs to the entries
    // before and after alike.
    QVERIFY(writeFile(folder("blocked"), "not a folder\n"));
    const QString target = folder(path);
    if (!before.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(writeFile(target, before));
    }
    // Taken after the setup and with hidden entries, so that a leftover temporary file shows too.
    // It covers the top level only; the target's own folder is checked separately below.
    const QStringList entriesBefore = QDir(root_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // More than a buffer's worth, so that a write in pieces would show.
    const QByteArray bytes = QByteArray("PAROLA\r\n").repeated(20000);
    const NewFile::Outcome outcome = NewFile::write(target, bytes);
    QCOMPARE(outcome.fault, fault);
    QCOMPARE(outcome.makingFolder, makingFolder);

    if (fault == SystemFiles::Fault::None) {
        QCOMPARE(readFile(target), bytes);
        // The temporary file took the name: nothing else is in the folder.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Parole.txt"});
    } else {
        // Nothing of the write is left, and a file that was there is as it was.
        QCOMPARE(QDir(root_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 entriesBefore);
        // Only a row with an earlier file has a folder of its own to look into; in the "blocked"
        // row the parent is a plain file.
        if (!before.isEmpty()) {
            QCOMPARE(readFile(target), before);
            QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"Parole.txt"});
        }
    }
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

// Names a file as the command line would and checks that it alone decides: a good file is played
// with no message, a missing or unusable one leaves Inizio open with a message and does not fall
// back to the search.
void TestOwnWords::namedWordFile()
{
    QFETCH(QString, named);
    // Hides the window() helper inside this function, so look windows up through openWindows() or
    // playedWord() here.
    QFETCH(QString, window);
    QFETCH(QString, word);
    QVERIFY(QDir(root_->path()).mkdir("lists"));
    QVERIFY(writeFile(folder("lists/animali.txt"), "GIRAFFA\r\n"));
    // A single letter is not a usable word, so this file exists and can be read but has nothing to
    // play.
    QVERIFY(writeFile(folder("lists/vuoto.txt"), "X\r\n"));
    // First in the search order: if the search were used after all, CORRENTE would be played and
    // no row would pass.
    QVERIFY(writeFile(folder("current/Parole.txt"), "CORRENTE\r\n"));
    startNavigator(folder(named));

    QVERIFY(!programEndsAfter([] { click("Inizio", "Command2"); }));
    QCOMPARE(openWindows(), QStringList{window});
    if (window == QLatin1String("Form2")) {
        QCOMPARE(playedWord(), word);
        QVERIFY(messageBoxes().isEmpty());
    } else {
        const QList<QMessageBox *> boxes = messageBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.constFirst()->text().contains(QDir::toNativeSeparators(folder(word))));
    }
}

// Keeps one navigator through three openings and changes the file between them, so a list
// remembered from the first opening would play GIRAFFA again or hide that the file is gone.
void TestOwnWords::namedWordFileIsReadAgainAtEachOpening()
{
    QVERIFY(QDir(root_->path()).mkdir("lists"));
    const QString named = folder("lists/animali.txt");
    QVERIFY(writeFile(named, "GIRAFFA\r\n"));
    startNavigator(named);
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
