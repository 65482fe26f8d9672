// The word file read from the disk: the fixtures and the example, files
// that cannot be played or read, the size limit, a file edited between two
// openings.
#include "wordfile.h"
#include "wordfiletesting.h"
#include "wordfolders.h"
#include "wordlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace WordFileTesting;

// Takes word files from the source tree or writes them to temporary folders, loads them through
// WordFile and checks the status, path, words and skipped items that come back. WordFile::load
// opens the one path it is given, while WordFile::findAndLoad first has to find the file in a list
// of folders. A test that writes files has a QTemporaryDir of its own, so none depends on what
// another left behind.
class TestWordFileLoad final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixtureFilesDecode_data();
    void fixtureFilesDecode();
    void exampleFileLoadsEveryWord();
    void unusableFilesGiveAReason();
    void sizeLimitRefusesLargerFiles_data();
    void sizeLimitRefusesLargerFiles();
    void unreadableFileIsReported();
    void editedFileGivesNewWordsAtNextLoad();
};

void TestWordFileLoad::initTestCase()
{
    // The player's folder is named after the program, as in the program.
    QCoreApplication::setApplicationName(QStringLiteral("ombrastro"));
}

void TestWordFileLoad::fixtureFilesDecode_data()
{
    QTest::addColumn<QString>("fileName");
    // The same words as an Italian Windows Notepad saves them as "ANSI" and
    // as "Unicode".
    QTest::newRow("Windows-1252") << QStringLiteral("ansi.txt");
    QTest::newRow("UTF-16LE with byte-order mark") << QStringLiteral("utf16le.txt");
}

void TestWordFileLoad::fixtureFilesDecode()
{
    QFETCH(QString, fileName);
    const QString path = QStringLiteral(TEST_DATA_DIR "/wordfile/") + fileName;
    const WordFileResult result = WordFile::load(path);
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.path, path);
    QCOMPARE(result.words, (QStringList{"PERCHÈ", "CITTÀ", "CANE"}));
    // An entry reads line number, reason, text. The curly apostrophe is byte 0x92 in Windows-1252
    // but a control code in Latin-1, so this check fails if the file is decoded as Latin-1, which
    // the accented words alone would not show.
    QCOMPARE(describe(result.skipped), QStringList{"3|inner|L’ACQUA"});
}

void TestWordFileLoad::exampleFileLoadsEveryWord()
{
    const QString path = QStringLiteral(PROJECT_SOURCE_DIR "/assets/Parole.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Written the way the help text asks: CRLF, no empty line at the end.
    QVERIFY(bytes.contains("\r\n"));
    // Equal counts mean that no LF or CR stands outside a pair; finding one CRLF would not prove
    // that.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    QVERIFY(!bytes.endsWith('\n'));

    const WordFileResult result = WordFile::load(path);
    QCOMPARE(result.status, Status::Ok);
    QVERIFY(result.skipped.isEmpty());
    // Line ends stand only between lines, so 11 of them make 12 words. A blank line is not
    // reported as skipped, so this count is what reveals it.
    QCOMPARE(result.words.size(), bytes.count("\r\n") + 1);
    QVERIFY(result.words.size() >= 12);
    for (const QString &word : result.words) {
        for (QChar c : word)
            QVERIFY2(c >= u'A' && c <= u'Z', qPrintable(word));
    }
}

void TestWordFileLoad::unusableFilesGiveAReason()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Parole.txt");

    QVERIFY(writeFile(path, "A\r\n\r\nL'ACQUA\r\n"));
    WordFileResult result = WordFile::findAndLoad({dir.path()});
    QCOMPARE(result.status, Status::NoUsableWord);
    QCOMPARE(result.path, path);
    QCOMPARE(result.searchedFolders, QStringList{dir.path()});
    QCOMPARE(describe(result.skipped), (QStringList{"1|short|A", "3|inner|L'ACQUA"}));

    // An empty file still counts as found: the status is NoUsableWord, not NotFound.
    QVERIFY(writeFile(path, {}));
    result = WordFile::load(path);
    QCOMPARE(result.status, Status::NoUsableWord);
    QCOMPARE(result.path, path);
}

void TestWordFileLoad::sizeLimitRefusesLargerFiles_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<WordFileResult::Status>("status");
    QTest::newRow("exactly 1 MiB loads") << WordFile::kMaxFileBytes << Status::Ok;
    QTest::newRow("one byte over 1 MiB is refused") << WordFile::kMaxFileBytes + 1 << Status::TooLarge;
    QTest::newRow("far over 1 MiB is refused") << 8 * WordFile::kMaxFileBytes << Status::TooLarge;
}

void TestWordFileLoad::sizeLimitRefusesLargerFiles()
{
    QFETCH(qint64, size);
    QFETCH(WordFileResult::Status, status);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Parole.txt");
    QByteArray bytes;
    // At 1 MiB, 1,048,576 bytes, this appends 174,763 lines of six bytes, two bytes too many; the
    // cut then leaves the last line as CANE without its CRLF.
    while (bytes.size() < size)
        bytes.append("CANE\r\n");
    bytes.truncate(size);
    QVERIFY(writeFile(path, bytes));

    const WordFileResult result = WordFile::findAndLoad({dir.path()});
    QCOMPARE(result.status, status);
    QCOMPARE(result.path, path);
    // A refused file gives no words at all, not its first part. The file at the limit repeats one
    // word, so equal words each count and the list stops at kCapacity.
    if (status == Status::TooLarge)
        QVERIFY(result.words.isEmpty());
    else
        QCOMPARE(result.words.size(), WordList::kCapacity);
}

void TestWordFileLoad::unreadableFileIsReported()
{
#ifdef Q_OS_UNIX
    if (::geteuid() == 0)
        QSKIP("root reads any file");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Parole.txt");
    QVERIFY(writeFile(path, "CANE"));
#ifdef Q_OS_WIN
    // A Windows file is not kept from its owner by permission bits: what
    // cannot be read there is a file another program holds open for itself
    // alone, as some editors do.
    const HANDLE lock = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                    GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(lock != INVALID_HANDLE_VALUE);
    const WordFileResult result = WordFile::findAndLoad({dir.path()});
    // Released before the checks, because a failing QCOMPARE returns from the test at once and the
    // file would stay locked.
    CloseHandle(lock);
#else
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    const WordFileResult result = WordFile::findAndLoad({dir.path()});
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    QCOMPARE(result.status, Status::Unreadable);
    QCOMPARE(result.path, path);
    QVERIFY(result.words.isEmpty());
}

void TestWordFileLoad::editedFileGivesNewWordsAtNextLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Parole.txt");
    QVERIFY(writeFile(path, "CANE\r\nGATTO\r\nTOPO\r\n"));
    QCOMPARE(WordFile::findAndLoad({dir.path()}).words, (QStringList{"CANE", "GATTO", "TOPO"}));

    // Shorter than the first text, so a leftover TOPO would show. The last line counts without a
    // line end.
    QVERIFY(writeFile(path, "MELA\r\nPERA"));
    QCOMPARE(WordFile::findAndLoad({dir.path()}).words, (QStringList{"MELA", "PERA"}));
}

// No test opens a window, so an application without a GUI is enough. The moc file follows the
// class because its generated code needs the full definition.
QTEST_GUILESS_MAIN(TestWordFileLoad)
#include "tst_wordfileload.moc"
