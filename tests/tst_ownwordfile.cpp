// The player's own word file made from the example: never over a file that
// is there, nothing written without an example, and whole or not at all.
#include "gamewindow.h"
#include "navigator.h"
#include "newfile.h"
#include "ownwordfile.h"
#include "ownwordstesting.h"
#include "windowtesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace OwnWordsTesting;

class TestOwnWordFile final : public QObject
{
    Q_OBJECT

private slots:
    void init() { fixture_.start(); }
    void cleanup() { fixture_.finish(); }

    void createAndOpenNeverTouchesAnExistingFile_data();
    void createAndOpenNeverTouchesAnExistingFile();
    void missingExampleWritesNothing();
    void unreadableExampleWritesNothing();
    void newFileIsWrittenWholeOrNotAtAll_data();
    void newFileIsWrittenWholeOrNotAtAll();

private:
    OwnWordsFixture fixture_;
};

void TestOwnWordFile::createAndOpenNeverTouchesAnExistingFile_data()
{
    QTest::addColumn<QString>("existing"); // name in the player's folder; empty: none
    QTest::addColumn<QString>("opened");
    QTest::newRow("no file: the example is copied") << QString() << "Parole.txt";
    QTest::newRow("Parole.txt is left as it is") << "Parole.txt" << "Parole.txt";
    QTest::newRow("parole.txt in small letters is left as it is, no second file")
        << "parole.txt" << "parole.txt";
}

void TestOwnWordFile::createAndOpenNeverTouchesAnExistingFile()
{
    QFETCH(QString, existing);
    QFETCH(QString, opened);

    const QByteArray own = "GIOCATORE\r\nSQUADRA\r\n";
    const QString target = fixture_.folder("player/" + opened);
    QDateTime modified;
    if (!existing.isEmpty()) {
        QVERIFY(QDir(fixture_.root()).mkdir("player"));
        QVERIFY(writeFile(target, own));
        // An hour back, so that any write would show in the time.
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        modified = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        modified = QFileInfo(target).lastModified();
    }

    const OwnWordFile ownWordFile(fixture_.folder("player"), fixture_.folder("example"));
    QCOMPARE(ownWordFile.path(), target);
    const OwnWordFile::Outcome outcome = ownWordFile.createAndOpen();
    QCOMPARE(outcome.status, OwnWordFile::Status::Opened);
    QCOMPARE(outcome.path, target);
    QCOMPARE(fixture_.editor.opened, QList<QUrl>{QUrl::fromLocalFile(target)});
    QCOMPARE(QDir(fixture_.folder("player")).entryList(QDir::Files), QStringList{opened});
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
    QCOMPARE(fixture_.editor.opened.size(), 2);
    QCOMPARE(fixture_.editor.opened.constLast(), QUrl::fromLocalFile(target));
}

void TestOwnWordFile::missingExampleWritesNothing()
{
    const OwnWordFile ownWordFile(fixture_.folder("player"), fixture_.folder("current"));
    const OwnWordFile::Outcome outcome = ownWordFile.createAndOpen();
    QCOMPARE(outcome.status, OwnWordFile::Status::ExampleMissing);
    QVERIFY(!QFileInfo::exists(fixture_.folder("player")));
    QVERIFY(fixture_.editor.opened.isEmpty());
    QVERIFY(OwnWordFile::failureMessage(outcome).contains(QDir::toNativeSeparators(fixture_.playerFile())));
}

void TestOwnWordFile::unreadableExampleWritesNothing()
{
    const QString example = fixture_.folder("example/Parole.txt");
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
    const auto unlock = qScopeGuard([lock] { CloseHandle(lock); });
#else
    QSKIP("no file here fails to read for every user");
#endif
    const OwnWordFile ownWordFile(fixture_.folder("player"), fixture_.folder("example"));
    const OwnWordFile::Outcome outcome = ownWordFile.createAndOpen();
    QCOMPARE(outcome.status, OwnWordFile::Status::ExampleUnreadable);
    QVERIFY(!QFileInfo::exists(fixture_.folder("player")));
    QVERIFY(fixture_.editor.opened.isEmpty());
    const QString message = OwnWordFile::failureMessage(outcome);
    QVERIFY(message.contains(QDir::toNativeSeparators(example)));
    QVERIFY(message.contains(QDir::toNativeSeparators(fixture_.playerFile())));
}

void TestOwnWordFile::newFileIsWrittenWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("path");     // relative to the scratch folder
    QTest::addColumn<QByteArray>("before"); // a file there first, if not empty
    QTest::addColumn<SystemFiles::Fault>("fault");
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

void TestOwnWordFile::newFileIsWrittenWholeOrNotAtAll()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, before);
    QFETCH(SystemFiles::Fault, fault);
    QFETCH(bool, makingFolder);

    QVERIFY(writeFile(fixture_.folder("blocked"), "not a folder\n"));
    const QString target = fixture_.folder(path);
    if (!before.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(writeFile(target, before));
    }
    const QStringList entriesBefore = QDir(fixture_.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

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
        QCOMPARE(QDir(fixture_.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 entriesBefore);
        if (!before.isEmpty()) {
            QCOMPARE(readFile(target), before);
            QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"Parole.txt"});
        }
    }
}

QTEST_MAIN(TestOwnWordFile)
#include "tst_ownwordfile.moc"
