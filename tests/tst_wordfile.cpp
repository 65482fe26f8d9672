#include "wordfile.h"
#include "wordfolders.h"
#include "wordlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

using Status = WordFileResult::Status;

const char *reasonName(SkippedItem::Reason reason)
{
    switch (reason) {
    case SkippedItem::Reason::TooShort:
        return "short";
    case SkippedItem::Reason::DashAtEnd:
        return "dash";
    case SkippedItem::Reason::UnguessableCharacter:
        return "inner";
    case SkippedItem::Reason::UnpairedSurrogate:
        return "broken";
    }
    return "?";
}

// "line|short|text", "line|dash|text", "line|inner|text" or
// "line|broken|text": one skipped item, easy to compare.
QStringList describe(const QList<SkippedItem> &skipped)
{
    QStringList lines;
    for (const SkippedItem &item : skipped) {
        const char *reason = reasonName(item.reason);
        lines.append(QStringLiteral("%1|%2|%3").arg(item.line).arg(QLatin1String(reason), item.text));
    }
    return lines;
}

QByteArray utf16(QStringConverter::Encoding encoding, const QByteArray &mark, const QString &text)
{
    QStringEncoder encoder(encoding);
    return mark + QByteArray(encoder.encode(text));
}

// The UTF-16 units of \a text as they stand, little-endian, lone surrogates
// included: what an editor with a broken pair in its buffer would save.
QByteArray rawUtf16LE(const QString &text)
{
    QByteArray bytes;
    for (const QChar unit : text)
        bytes.append(char(unit.unicode() & 0xFF)).append(char(unit.unicode() >> 8));
    return bytes;
}

// Distinct words of letters only: WORDAAA, WORDAAB, ...
QString generatedWord(int index)
{
    QString word = QStringLiteral("WORD");
    for (int divisor : {26 * 26, 26, 1})
        word.append(QChar(u'A' + (index / divisor) % 26));
    return word;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Whether \a folder tells names apart by their letter case, as Linux does
// and Windows does not.
bool caseSensitiveFileSystem(const QString &folder)
{
    const QDir dir(folder);
    if (!writeFile(dir.filePath(QStringLiteral("case-probe")), QByteArray()))
        return true;
    const bool sensitive = !QFileInfo::exists(dir.filePath(QStringLiteral("CASE-PROBE")));
    QFile::remove(dir.filePath(QStringLiteral("case-probe")));
    return sensitive;
}

// Gives the player's folder a place of the test's own while it lives: the
// data home \a dataHome on Linux. Windows has no way to move %APPDATA%:
// there it is the folder that Qt's test mode gives, emptied before and after.
class ScopedPlayerFolder
{
public:
    explicit ScopedPlayerFolder(const QString &dataHome)
        : previous_(qgetenv("XDG_DATA_HOME"))
        , wasSet_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
#ifdef Q_OS_WIN
        Q_UNUSED(dataHome);
        QStandardPaths::setTestModeEnabled(true);
        path_ = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QDir(path_).removeRecursively();
#else
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        path_ = QDir(QDir(dataHome).absolutePath()).filePath(QStringLiteral("ombrastro"));
#endif
    }
    ~ScopedPlayerFolder()
    {
#ifdef Q_OS_WIN
        QDir(path_).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
#endif
        if (wasSet_)
            qputenv("XDG_DATA_HOME", previous_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    ScopedPlayerFolder(const ScopedPlayerFolder &) = delete;
    ScopedPlayerFolder &operator=(const ScopedPlayerFolder &) = delete;

    /// Where the player's folder is while this lives.
    QString path() const { return path_; }

private:
    QByteArray previous_;
    bool wasSet_;
    QString path_;
};

} // namespace

class TestWordFile final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void parseSplitsItemsAndSortsThem_data();
    void parseSplitsItemsAndSortsThem();

    void fixtureFilesDecode_data();
    void fixtureFilesDecode();
    void exampleFileLoadsEveryWord();

    void capacityKeepsFirst2500_data();
    void capacityKeepsFirst2500();

    void unusableFilesGiveAReason();
    void missingFileListsSearchedFolders();
    void sizeLimitRefusesLargerFiles_data();
    void sizeLimitRefusesLargerFiles();
    void directoryNamedLikeTheFileIsPassedOver();
    void specialFileNeitherBlocksNorCounts();
    void unreadableFileIsReported();

    void findMatchesAnyLetterCaseInFolderOrder_data();
    void findMatchesAnyLetterCaseInFolderOrder();
    void defaultFoldersAreCurrentPlayerProgramThenExample();
    void searchOrderFirstFoundWins_data();
    void searchOrderFirstFoundWins();

    void editedFileGivesNewWordsAtNextLoad();
    void fillWordListPutsWordKInSlotK();
};

void TestWordFile::initTestCase()
{
    // The player's folder is named after the program, as in the program.
    QCoreApplication::setApplicationName(QStringLiteral("ombrastro"));
}

void TestWordFile::parseSplitsItemsAndSortsThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("skipped");

    const QStringList three{"CANE", "GATTO", "TOPO"};
    QTest::newRow("three words, CRLF after each") << QByteArray("CANE\r\nGATTO\r\nTOPO\r\n") << three << QStringList();
    QTest::newRow("three words, no last line end") << QByteArray("CANE\r\nGATTO\r\nTOPO") << three << QStringList();
    QTest::newRow("empty line at the end") << QByteArray("CANE\r\nGATTO\r\nTOPO\r\n\r\n") << three << QStringList();
    QTest::newRow("empty lines and a line of blanks between words")
        << QByteArray("CANE\r\n\r\n  \t \r\nGATTO\r\nX\r\nTOPO") << three << QStringList{"5|short|X"};
    QTest::newRow("two words on one line separated by a comma")
        << QByteArray("CANE,GATTO\r\nTOPO") << three << QStringList();
    QTest::newRow("comma at the end of a line gives nothing more")
        << QByteArray("CANE,\r\nGATTO,\r\nTOPO,") << three << QStringList();
    QTest::newRow("blanks and tabs in front") << QByteArray("   CANE\r\n\tGATTO\r\n \t TOPO") << three << QStringList();
    QTest::newRow("blanks and tabs at the end")
        << QByteArray("CANE  \r\nGATTO\t\t,TOPO \t ") << three << QStringList();
    QTest::newRow("quoted word") << QByteArray("\"CANE\"\r\n  \"GATTO\"  ,TOPO") << three << QStringList();
    QTest::newRow("quoted item keeps its comma and is reported")
        << QByteArray("CANE\r\n\"GATTO,TOPO\"\r\nTOPO") << QStringList{"CANE", "TOPO"}
        << QStringList{"2|inner|GATTO,TOPO"};
    QTest::newRow("text after a closing quote is dropped up to the comma")
        << QByteArray("\"CANE\"XYZ,GATTO\r\n\"TOPO\" junk") << three << QStringList();
    QTest::newRow("quote left open ends with its line")
        << QByteArray("\"CANE\r\nGATTO\r\n\"TOPO") << three << QStringList();
    QTest::newRow("blanks inside quotes are trimmed") << QByteArray("\"  CANE \t\"\r\nGATTO\r\nTOPO") << three << QStringList();
    QTest::newRow("empty quotes are dropped silently") << QByteArray("\"\"\r\nCANE\r\n\" \"\r\nGATTO\r\nTOPO") << three << QStringList();
    QTest::newRow("small letters are put in capitals") << QByteArray("cane\r\nGatto\r\ntopO") << three << QStringList();
    QTest::newRow("accented small letters are put in capitals")
        << QByteArray("perché\r\nàncora") << QStringList{"PERCHÉ", "ÀNCORA"} << QStringList();
    QTest::newRow("same word twice is kept twice") << QByteArray("CANE\r\nCANE") << QStringList{"CANE", "CANE"} << QStringList();
    QTest::newRow("word over 30 letters is kept")
        << QByteArray("PRECIPITEVOLISSIMEVOLMENTEANCORAPIU")
        << QStringList{"PRECIPITEVOLISSIMEVOLMENTEANCORAPIU"} << QStringList();
    QTest::newRow("one-letter items are reported with their line")
        << QByteArray("CANE\r\nA\r\nGATTO,b\r\nTOPO") << three << QStringList{"2|short|A", "3|short|B"};
    QTest::newRow("one accented letter or emoji is one character")
        << QByteArray("è\r\n\xF0\x9F\x98\x80\r\nCANE") << QStringList{"CANE"}
        << QStringList{"1|short|È", "2|short|\U0001F600"};
    QTest::newRow("inner digit, blank, apostrophe, accented letter")
        << QByteArray("TRIANG0LO\r\nFERRO DA STIRO\r\nCANE\r\nL'ACQUA\r\ncaffèlatte")
        << QStringList{"CANE"}
        << QStringList{"1|inner|TRIANG0LO", "2|inner|FERRO DA STIRO", "4|inner|L'ACQUA", "5|inner|CAFFÈLATTE"};
    QTest::newRow("dash as first or last character, or both")
        << QByteArray("-CASA\r\nCANE\r\ncasa-\r\n--\r\n - \r\nGATTO,-TOPO-\r\nTOPO")
        << three << QStringList{"1|dash|-CASA", "3|dash|CASA-", "4|dash|--", "5|short|-", "6|dash|-TOPO-"};
    QTest::newRow("inner dash is an unguessable character")
        << QByteArray("CA-NE\r\nCANE") << QStringList{"CANE"} << QStringList{"1|inner|CA-NE"};
    QTest::newRow("inner emoji") << QByteArray("CA\xF0\x9F\x98\x80NE") << QStringList() << QStringList{"1|inner|CA\U0001F600NE"};
    QTest::newRow("first and last characters may be any") << QByteArray("ÈRA\r\nCITTÀ\r\n1X")
        << QStringList{"ÈRA", "CITTÀ", "1X"} << QStringList();
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF" "CANE\r\nGATTO\r\nTOPO") << three << QStringList();
    QTest::newRow("byte-order mark where two files were joined")
        << QByteArray("CANE\r\n\xEF\xBB\xBF" "GATTO\r\nTO\xEF\xBB\xBFPO") << three << QStringList();
    QTest::newRow("UTF-8 byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList() << QStringList();
    QTest::newRow("UTF-16LE with byte-order mark")
        << utf16(QStringConverter::Utf16LE, "\xFF\xFE", QStringLiteral("CANE\r\nperché\r\nL’ACQUA\r\n"))
        << QStringList{"CANE", "PERCHÉ"} << QStringList{"3|inner|L’ACQUA"};
    QTest::newRow("UTF-16BE with byte-order mark")
        << utf16(QStringConverter::Utf16BE, "\xFE\xFF", QStringLiteral("CANE\nGATTO\nTOPO")) << three << QStringList();
    // A UTF-16 file with a broken pair: the lone half is refused wherever it
    // stands, and the item is listed as read, the lone unit included.
    QTest::newRow("UTF-16LE lone high surrogate first")
        << QByteArray("\xFF\xFE\x00\xD8\x41\x00\x42\x00\x0A\x00", 10) << QStringList()
        << QStringList{QStringLiteral("1|broken|") + QChar(0xD800) + "AB"};
    QTest::newRow("UTF-16LE lone surrogates inner, last and alone beside good words")
        << QByteArray("\xFF\xFE")
               + rawUtf16LE(QStringLiteral("CANE\nCA") + QChar(0xDC00) + "NE\nCANE" + QChar(0xD800)
                            + "\n" + QChar(0xDE00) + "\nTOPO\n")
        << QStringList{"CANE", "TOPO"}
        << QStringList{QStringLiteral("2|broken|CA") + QChar(0xDC00) + "NE",
                       QStringLiteral("3|broken|CANE") + QChar(0xD800),
                       QStringLiteral("4|broken|") + QChar(0xDE00)};
    QTest::newRow("UTF-16LE lone surrogate in small letters is listed as read")
        << QByteArray("\xFF\xFE") + rawUtf16LE(QStringLiteral("ca") + QChar(0xDC00) + "ne\n" + QChar(0xDC00) + "ab\ncane")
        << QStringList{"CANE"}
        << QStringList{QStringLiteral("1|broken|ca") + QChar(0xDC00) + "ne",
                       QStringLiteral("2|broken|") + QChar(0xDC00) + "ab"};
    QTest::newRow("UTF-16LE emoji pair inside is one unguessable character")
        << utf16(QStringConverter::Utf16LE, "\xFF\xFE", QString::fromUtf8("CA\xF0\x9F\x98\x80NE\nTOPO"))
        << QStringList{"TOPO"} << QStringList{QString::fromUtf8("1|inner|CA\xF0\x9F\x98\x80NE")};
    QTest::newRow("UTF-16LE byte-order mark alone") << QByteArray("\xFF\xFE") << QStringList() << QStringList();
    QTest::newRow("Windows-1252 accented letters")
        << QByteArray("PERCH\xC8\r\ncitt\xE0\r\nCAFF\xC8LATTE")
        << QStringList{"PERCHÈ", "CITTÀ"} << QStringList{"3|inner|CAFFÈLATTE"};
    QTest::newRow("Windows-1252 curly quotes")
        << QByteArray("L\x92" "ACQUA\r\nDI\x93" "CO\x94" "NO\r\nCANE")
        << QStringList{"CANE"} << QStringList{"1|inner|L’ACQUA", "2|inner|DI“CO”NO"};
    QTest::newRow("Windows-1252 euro sign, dashes and letters of 0x80 to 0x9F")
        << QByteArray("\x80" "CENTO\r\nCA\x96NE\r\nCA\x97NE\r\n\x8C" "UVRE\r\n\x9A" "ALE")
        << QStringList{"€CENTO", "ŒUVRE", "ŠALE"} << QStringList{"2|inner|CA–NE", "3|inner|CA—NE"};
    QTest::newRow("Windows-1252 bytes it leaves unassigned read as Windows reads them")
        << QByteArray("CA\x81NE\r\nCA\x9DNE\r\nCAFF\xC8")
        << QStringList{"CAFFÈ"} << QStringList{"1|inner|CA\u0081NE", "2|inner|CA\u009DNE"};
    QTest::newRow("line feeds only") << QByteArray("CANE\nGATTO\nX\nTOPO\n") << three << QStringList{"3|short|X"};
    QTest::newRow("carriage returns only") << QByteArray("CANE\rGATTO\rX\rTOPO\r") << three << QStringList{"3|short|X"};
    QTest::newRow("mixed line ends count lines right")
        << QByteArray("CANE\nA\rB\r\nGATTO\n\rX\r\rTOPO\r\nY")
        << three << QStringList{"2|short|A", "3|short|B", "6|short|X", "9|short|Y"};
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList();
    QTest::newRow("only line ends and commas") << QByteArray("\r\n,\n\r,,") << QStringList() << QStringList();
    QTest::newRow("NUL byte inside a word") << QByteArray("CA\0NE\nGATTO", 11)
        << QStringList{"GATTO"} << QStringList{QStringLiteral("1|inner|CA") + QChar(0) + QStringLiteral("NE")};
}

void TestWordFile::parseSplitsItemsAndSortsThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    QFETCH(QStringList, skipped);

    const WordFileResult result = WordFile::parse(bytes);
    QCOMPARE(result.words, words);
    QCOMPARE(describe(result.skipped), skipped);
    QCOMPARE(result.leftOutBeyondCapacity, 0);
    QCOMPARE(result.status, words.isEmpty() ? Status::NoUsableWord : Status::Ok);
}

void TestWordFile::fixtureFilesDecode_data()
{
    QTest::addColumn<QString>("fileName");
    // The same words as an Italian Windows Notepad saves them as "ANSI" and
    // as "Unicode".
    QTest::newRow("Windows-1252") << QStringLiteral("ansi.txt");
    QTest::newRow("UTF-16LE with byte-order mark") << QStringLiteral("utf16le.txt");
}

void TestWordFile::fixtureFilesDecode()
{
    QFETCH(QString, fileName);
    const QString path = QStringLiteral(TEST_DATA_DIR "/wordfile/") + fileName;
    const WordFileResult result = WordFile::load(path);
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.path, path);
    QCOMPARE(result.words, (QStringList{"PERCHÈ", "CITTÀ", "CANE"}));
    QCOMPARE(describe(result.skipped), QStringList{"3|inner|L’ACQUA"});
}

void TestWordFile::exampleFileLoadsEveryWord()
{
    const QString path = QStringLiteral(PROJECT_SOURCE_DIR "/assets/Parole.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Written the way the help text asks: CRLF, no empty line at the end.
    QVERIFY(bytes.contains("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    QVERIFY(!bytes.endsWith('\n'));

    const WordFileResult result = WordFile::load(path);
    QCOMPARE(result.status, Status::Ok);
    QVERIFY(result.skipped.isEmpty());
    QCOMPARE(result.words.size(), bytes.count("\r\n") + 1);
    QVERIFY(result.words.size() >= 12);
    for (const QString &word : result.words) {
        for (QChar c : word)
            QVERIFY2(c >= u'A' && c <= u'Z', qPrintable(word));
    }
}

void TestWordFile::capacityKeepsFirst2500_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("unusableLine"); // 0 for none
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("leftOut");

    QTest::newRow("2500 lines load fully") << 2500 << 0 << 2500 << 0;
    QTest::newRow("2501 lines keep 2500, one left out") << 2501 << 0 << 2500 << 1;
    QTest::newRow("3000 lines keep 2500, 500 left out") << 3000 << 0 << 2500 << 500;
    QTest::newRow("2501 lines, one unusable: all usable fit") << 2501 << 7 << 2500 << 0;
}

void TestWordFile::capacityKeepsFirst2500()
{
    QFETCH(int, lines);
    QFETCH(int, unusableLine);
    QFETCH(int, stored);
    QFETCH(int, leftOut);

    QStringList fileLines;
    for (int i = 0; i < lines; ++i)
        fileLines.append(i + 1 == unusableLine ? QStringLiteral("X") : generatedWord(i));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath("Parole.txt"), fileLines.join("\r\n").toUtf8() + "\r\n"));

    const WordFileResult result = WordFile::findAndLoad({dir.path()});
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.words.size(), stored);
    QCOMPARE(result.leftOutBeyondCapacity, leftOut);
    QCOMPARE(result.skipped.size(), unusableLine ? 1 : 0);
    fileLines.removeAll(QStringLiteral("X"));
    QCOMPARE(result.words, fileLines.first(stored));

    WordList list;
    WordFile::fillWordList(result, list);
    QCOMPARE(list.wordCount(), stored);
    QCOMPARE(list.word(WordList::kCapacity), fileLines.at(WordList::kCapacity - 1));
}

void TestWordFile::unusableFilesGiveAReason()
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

    QVERIFY(writeFile(path, {}));
    result = WordFile::load(path);
    QCOMPARE(result.status, Status::NoUsableWord);
    QCOMPARE(result.path, path);
}

void TestWordFile::missingFileListsSearchedFolders()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    QVERIFY(writeFile(first.filePath("Parole.txt.bak"), "CANE"));
    QVERIFY(writeFile(second.filePath("Parole"), "CANE"));

    const QStringList folders{first.path(), second.path()};
    const WordFileResult result = WordFile::findAndLoad(folders);
    QCOMPARE(result.status, Status::NotFound);
    QCOMPARE(result.searchedFolders, folders);
    QVERIFY(!result.path.isEmpty());
    QVERIFY(result.words.isEmpty());

    QCOMPARE(WordFile::load(first.filePath("Parole.txt")).status, Status::NotFound);
}

void TestWordFile::sizeLimitRefusesLargerFiles_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<WordFileResult::Status>("status");
    QTest::newRow("exactly 1 MiB loads") << WordFile::kMaxFileBytes << Status::Ok;
    QTest::newRow("one byte over 1 MiB is refused") << WordFile::kMaxFileBytes + 1 << Status::TooLarge;
    QTest::newRow("far over 1 MiB is refused") << 8 * WordFile::kMaxFileBytes << Status::TooLarge;
}

void TestWordFile::sizeLimitRefusesLargerFiles()
{
    QFETCH(qint64, size);
    QFETCH(WordFileResult::Status, status);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Parole.txt");
    QByteArray bytes;
    while (bytes.size() < size)
        bytes.append("CANE\r\n");
    bytes.truncate(size);
    QVERIFY(writeFile(path, bytes));

    const WordFileResult result = WordFile::findAndLoad({dir.path()});
    QCOMPARE(result.status, status);
    QCOMPARE(result.path, path);
    if (status == Status::TooLarge)
        QVERIFY(result.words.isEmpty());
    else
        QCOMPARE(result.words.size(), WordList::kCapacity);
}

void TestWordFile::directoryNamedLikeTheFileIsPassedOver()
{
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    QVERIFY(QDir(first.path()).mkdir("Parole.txt"));
    // A second spelling, where the file system tells it apart.
    if (caseSensitiveFileSystem(second.path()))
        QVERIFY(QDir(first.path()).mkdir("PAROLE.TXT"));

    QCOMPARE(WordFile::findAndLoad({first.path()}).status, Status::NotFound);
    QCOMPARE(WordFile::load(first.filePath("Parole.txt")).status, Status::Unreadable);

    QVERIFY(writeFile(second.filePath("parole.txt"), "CANE"));
    const WordFileResult result = WordFile::findAndLoad({first.path(), second.path()});
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.path, second.filePath("parole.txt"));
    QCOMPARE(result.words, QStringList{"CANE"});
}

void TestWordFile::specialFileNeitherBlocksNorCounts()
{
#ifdef Q_OS_UNIX
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    const QString fifo = first.filePath("Parole.txt");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(writeFile(second.filePath("Parole.txt"), "GATTO"));

    // Opening a FIFO for reading would wait for a writer forever.
    QCOMPARE(WordFile::load(fifo).status, Status::Unreadable);
    const WordFileResult result = WordFile::findAndLoad({first.path(), second.path()});
    QCOMPARE(result.path, second.filePath("Parole.txt"));
    QCOMPARE(result.words, QStringList{"GATTO"});
#else
    QSKIP("FIFOs are a Unix matter");
#endif
}

void TestWordFile::unreadableFileIsReported()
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

void TestWordFile::findMatchesAnyLetterCaseInFolderOrder_data()
{
    QTest::addColumn<QStringList>("inFirst");
    QTest::addColumn<QStringList>("inSecond");
    QTest::addColumn<QString>("expected"); // "first/NAME", "second/NAME" or ""

    QTest::newRow("small letters in the first folder beat the exact name in the second")
        << QStringList{"parole.txt"} << QStringList{"Parole.txt"} << "first/parole.txt";
    QTest::newRow("capitals in the second folder when the first has none")
        << QStringList{"Parole.txt.bak", "Parole.tx"} << QStringList{"PAROLE.TXT"} << "second/PAROLE.TXT";
    QTest::newRow("exact name preferred within a folder")
        << QStringList{"PAROLE.TXT", "Parole.txt", "parole.txt"} << QStringList() << "first/Parole.txt";
    QTest::newRow("several other spellings: a fixed choice")
        << QStringList{"parole.txt", "PaRoLe.TxT", "PAROLE.TXT"} << QStringList() << "first/PAROLE.TXT";
    QTest::newRow("none anywhere") << QStringList{"Parole"} << QStringList{"Parole.txt~"} << "";
}

void TestWordFile::findMatchesAnyLetterCaseInFolderOrder()
{
    QFETCH(QStringList, inFirst);
    QFETCH(QStringList, inSecond);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir rootDir(root.path());
    QVERIFY(rootDir.mkdir("first") && rootDir.mkdir("second"));
    const auto twoSpellings = [](const QStringList &names) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            for (qsizetype j = i + 1; j < names.size(); ++j) {
                if (names.at(i).compare(names.at(j), Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
        return false;
    };
    if (!caseSensitiveFileSystem(root.path()) && (twoSpellings(inFirst) || twoSpellings(inSecond)))
        QSKIP("this file system keeps one spelling of a name in a folder (Windows)");
    for (const QString &name : inFirst)
        QVERIFY(writeFile(rootDir.filePath("first/" + name), name.toUtf8()));
    for (const QString &name : inSecond)
        QVERIFY(writeFile(rootDir.filePath("second/" + name), name.toUtf8()));

    const QStringList folders{rootDir.filePath("first"), rootDir.filePath("second")};
    const QString found = WordFile::find(folders);
    QCOMPARE(found, expected.isEmpty() ? QString() : rootDir.filePath(expected));
}

void TestWordFile::defaultFoldersAreCurrentPlayerProgramThenExample()
{
    const QString programFolder = QDir::cleanPath(QCoreApplication::applicationDirPath());
    const QString previous = QDir::currentPath();
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const ScopedPlayerFolder player(QDir(elsewhere.path()).canonicalPath() + "/data");
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QStringList folders = WordFile::defaultFolders();
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(folders.size(), 4);
    QCOMPARE(folders.at(0), QDir(elsewhere.path()).canonicalPath());
    QCOMPARE(folders.at(1), player.path());
    QCOMPARE(folders.at(2), programFolder);
    // The example, beside the program: in the data folder of an installed
    // tree on Linux, in esempio/ below the program on Windows.
#ifdef Q_OS_WIN
    QCOMPARE(folders.at(3), programFolder + QStringLiteral("/esempio"));
#else
    QVERIFY(folders.at(3).endsWith(QStringLiteral("/ombrastro")));
#endif
    QCOMPARE(folders.at(3), WordFile::exampleFolder());

    // Started from its own folder, the program searches that folder once.
    QVERIFY(QDir::setCurrent(programFolder));
    folders = WordFile::defaultFolders();
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(folders.size(), 3);
    QCOMPARE(folders.at(0), programFolder);
    QCOMPARE(folders.at(1), player.path());
}

void TestWordFile::searchOrderFirstFoundWins_data()
{
    // The folders that hold a word file, and the one whose file is read.
    QTest::addColumn<QStringList>("withFile");
    QTest::addColumn<QString>("expected"); // empty: none found

    const QStringList all{"current", "player", "program", "example"};
    for (const QString &folder : all)
        QTest::addRow("%s folder alone", qPrintable(folder)) << QStringList{folder} << folder;
    QTest::newRow("current before player") << QStringList{"current", "player"} << "current";
    QTest::newRow("player before program") << QStringList{"player", "program"} << "player";
    QTest::newRow("player before example") << QStringList{"player", "example"} << "player";
    QTest::newRow("program before example") << QStringList{"program", "example"} << "program";
    QTest::newRow("current before example") << QStringList{"example", "current"} << "current";
    QTest::newRow("all four") << all << "current";
    QTest::newRow("none") << QStringList() << QString();
}

void TestWordFile::searchOrderFirstFoundWins()
{
    QFETCH(QStringList, withFile);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir rootDir(QDir(root.path()).canonicalPath());
    const ScopedPlayerFolder player(rootDir.filePath("home"));
    // The player's folder under the data home need not exist before the
    // player writes a file there.
    const QMap<QString, QString> folders{
        {"current", rootDir.filePath("current")},
        {"player", player.path()},
        {"program", rootDir.filePath("program")},
        {"example", rootDir.filePath("example")},
    };
    // Each folder's file holds its own word, so the word tells which was read.
    const QMap<QString, QByteArray> words{
        {"current", "CORRENTE"}, {"player", "GIOCATORE"}, {"program", "PROGRAMMA"}, {"example", "ESEMPIO"}};
    QVERIFY(rootDir.mkpath("current") && rootDir.mkpath("program") && rootDir.mkpath("example"));
    for (const QString &folder : withFile) {
        QVERIFY(QDir().mkpath(folders[folder]));
        // Small letters in the player's folder: any letter case is found there too.
        const QString name = folder == QLatin1String("player") ? "parole.txt" : "Parole.txt";
        QVERIFY(writeFile(QDir(folders[folder]).filePath(name), words[folder] + "\r\n"));
    }

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folders["current"]));
    const QStringList searched = WordFile::searchFolders(folders["program"], folders["example"]);
    const WordFileResult result = WordFile::findAndLoad(searched);
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(searched, (QStringList{folders["current"], folders["player"], folders["program"],
                                    folders["example"]}));
    QCOMPARE(result.searchedFolders, searched);
    if (expected.isEmpty()) {
        QCOMPARE(result.status, Status::NotFound);
        QVERIFY(result.words.isEmpty());
        return;
    }
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(QFileInfo(result.path).absolutePath(), folders[expected]);
    QCOMPARE(result.words, QStringList{QString::fromLatin1(words[expected])});
}

void TestWordFile::editedFileGivesNewWordsAtNextLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Parole.txt");
    QVERIFY(writeFile(path, "CANE\r\nGATTO\r\nTOPO\r\n"));
    QCOMPARE(WordFile::findAndLoad({dir.path()}).words, (QStringList{"CANE", "GATTO", "TOPO"}));

    QVERIFY(writeFile(path, "MELA\r\nPERA"));
    QCOMPARE(WordFile::findAndLoad({dir.path()}).words, (QStringList{"MELA", "PERA"}));
}

void TestWordFile::fillWordListPutsWordKInSlotK()
{
    WordList list;
    for (int slot = 1; slot <= 5; ++slot)
        QVERIFY(list.store(slot, QStringLiteral("VECCHIA")));
    list.setWordCount(5);

    const WordFileResult result = WordFile::parse("CANE\r\nGATTO\r\nX\r\nTOPO");
    WordFile::fillWordList(result, list);
    QCOMPARE(list.wordCount(), 3);
    QCOMPARE(list.word(1), QStringLiteral("CANE"));
    QCOMPARE(list.word(2), QStringLiteral("GATTO"));
    QCOMPARE(list.word(3), QStringLiteral("TOPO"));
    // Nothing of an earlier filling is left behind.
    QCOMPARE(list.word(4), QString());
    QCOMPARE(list.word(5), QString());
}

QTEST_GUILESS_MAIN(TestWordFile)
#include "tst_wordfile.moc"
