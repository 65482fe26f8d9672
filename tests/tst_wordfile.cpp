// The word-file reader on bytes: the encodings, the items, the words kept
// and left out, and how they fill a word list.
#include "wordfile.h"
#include "wordfiletesting.h"
#include "wordfolders.h"
#include "wordlist.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace WordFileTesting;

// The UTF-16 units of \a text as they stand, little-endian, lone surrogates
// included: what an editor with a broken pair in its buffer would save.
QByteArray rawUtf16LE(const QString &text)
{
    // The bytes are split by hand, low byte first, because Qt's encoder would replace a lone
    // surrogate. The unit 0xD800 becomes the bytes 00 D8.
    QByteArray bytes;
    for (const QChar unit : text)
        bytes.append(char(unit.unicode() & 0xFF)).append(char(unit.unicode() >> 8));
    return bytes;
}

// Distinct words of letters only: WORDAAA, WORDAAB, ...
QString generatedWord(int index)
{
    // The index is written in base 26 with three digits: 0 gives WORDAAA, 27 gives WORDABB and
    // 2499 gives WORDDSD. Words repeat from index 17576 on, far above the 3000 used here.
    QString word = QStringLiteral("WORD");
    for (int divisor : {26 * 26, 26, 1})
        word.append(QChar(u'A' + (index / divisor) % 26));
    return word;
}

} // namespace

// The parsing rows work on bytes in memory; the capacity test goes through a file in a folder as
// well.
class TestWordFile final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void parseSplitsItemsAndSortsThem_data();
    void parseSplitsItemsAndSortsThem();

    void capacityKeepsFirst2500_data();
    void capacityKeepsFirst2500();

    void fillWordListPutsWordKInSlotK();
};

void TestWordFile::initTestCase()
{
    // The player's folder is named after the program, as in the program.
    QCoreApplication::setApplicationName(QStringLiteral("ombrastro"));
}

void TestWordFile::parseSplitsItemsAndSortsThem_data()
{
    // Each skipped item is expected as "line|reason|item", in the form describe() gives, with
    // lines counted from 1.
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
    // The comma is followed by an empty item, which is dropped without a report.
    QTest::newRow("comma at the end of a line gives nothing more")
        << QByteArray("CANE,\r\nGATTO,\r\nTOPO,") << three << QStringList();
    QTest::newRow("blanks and tabs in front") << QByteArray("   CANE\r\n\tGATTO\r\n \t TOPO") << three << QStringList();
    QTest::newRow("blanks and tabs at the end")
        << QByteArray("CANE  \r\nGATTO\t\t,TOPO \t ") << three << QStringList();
    QTest::newRow("quoted word") << QByteArray("\"CANE\"\r\n  \"GATTO\"  ,TOPO") << three << QStringList();
    // A comma between quotes does not split. The item stays whole and is then refused, since the
    // comma stands among its inner characters.
    QTest::newRow("quoted item keeps its comma and is reported")
        << QByteArray("CANE\r\n\"GATTO,TOPO\"\r\nTOPO") << QStringList{"CANE", "TOPO"}
        << QStringList{"2|inner|GATTO,TOPO"};
    QTest::newRow("text after a closing quote is dropped up to the comma")
        << QByteArray("\"CANE\"XYZ,GATTO\r\n\"TOPO\" junk") << three << QStringList();
    // If an open quote ran past its line, it would swallow GATTO and the rest of the file into one
    // item.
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
    // Length is counted in characters, not in bytes or UTF-16 units: è takes two bytes in UTF-8
    // and the emoji two units in UTF-16, yet both are too short.
    QTest::newRow("one accented letter or emoji is one character")
        << QByteArray("è\r\n\xF0\x9F\x98\x80\r\nCANE") << QStringList{"CANE"}
        << QStringList{"1|short|È", "2|short|\U0001F600"};
    // What counts is the place of the character: the digit, the blanks, the apostrophe and the È
    // all stand between the first and last letters.
    QTest::newRow("inner digit, blank, apostrophe, accented letter")
        << QByteArray("TRIANG0LO\r\nFERRO DA STIRO\r\nCANE\r\nL'ACQUA\r\ncaffèlatte")
        << QStringList{"CANE"}
        << QStringList{"1|inner|TRIANG0LO", "2|inner|FERRO DA STIRO", "4|inner|L'ACQUA", "5|inner|CAFFÈLATTE"};
    // The order of the checks shows here: blanks are trimmed first, so " - " is a single character
    // and is reported as short, while "--" is long enough to be refused for its dash.
    QTest::newRow("dash as first or last character, or both")
        << QByteArray("-CASA\r\nCANE\r\ncasa-\r\n--\r\n - \r\nGATTO,-TOPO-\r\nTOPO")
        << three << QStringList{"1|dash|-CASA", "3|dash|CASA-", "4|dash|--", "5|short|-", "6|dash|-TOPO-"};
    QTest::newRow("inner dash is an unguessable character")
        << QByteArray("CA-NE\r\nCANE") << QStringList{"CANE"} << QStringList{"1|inner|CA-NE"};
    QTest::newRow("inner emoji") << QByteArray("CA\xF0\x9F\x98\x80NE") << QStringList() << QStringList{"1|inner|CA\U0001F600NE"};
    // The word 1X has no inner characters at all, so its digit does no harm.
    QTest::newRow("first and last characters may be any") << QByteArray("ÈRA\r\nCITTÀ\r\n1X")
        << QStringList{"ÈRA", "CITTÀ", "1X"} << QStringList();
    // The literal is split after the mark because a hex escape takes in all the hex digits that
    // follow, and the C and A of CANE are hex digits.
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF" "CANE\r\nGATTO\r\nTOPO") << three << QStringList();
    // A mark is removed wherever it stands, even inside TOPO, which is then accepted.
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
    // These items stay in small letters, unlike other skipped ones, which are listed in capitals.
    QTest::newRow("UTF-16LE lone surrogate in small letters is listed as read")
        << QByteArray("\xFF\xFE") + rawUtf16LE(QStringLiteral("ca") + QChar(0xDC00) + "ne\n" + QChar(0xDC00) + "ab\ncane")
        << QStringList{"CANE"}
        << QStringList{QStringLiteral("1|broken|ca") + QChar(0xDC00) + "ne",
                       QStringLiteral("2|broken|") + QChar(0xDC00) + "ab"};
    // The two halves form a valid pair here, so the reason is inner and not broken.
    QTest::newRow("UTF-16LE emoji pair inside is one unguessable character")
        << utf16(QStringConverter::Utf16LE, "\xFF\xFE", QString::fromUtf8("CA\xF0\x9F\x98\x80NE\nTOPO"))
        << QStringList{"TOPO"} << QStringList{QString::fromUtf8("1|inner|CA\xF0\x9F\x98\x80NE")};
    QTest::newRow("UTF-16LE byte-order mark alone") << QByteArray("\xFF\xFE") << QStringList() << QStringList();
    // The byte C8 followed by a line end or an L is not valid UTF-8, and there is no byte-order
    // mark, so the bytes are read as Windows-1252, where C8 is È and E0 is à.
    QTest::newRow("Windows-1252 accented letters")
        << QByteArray("PERCH\xC8\r\ncitt\xE0\r\nCAFF\xC8LATTE")
        << QStringList{"PERCHÈ", "CITTÀ"} << QStringList{"3|inner|CAFFÈLATTE"};
    // Curly quotes are plain characters and do not enclose an item; in the middle of a word they
    // make it unusable.
    QTest::newRow("Windows-1252 curly quotes")
        << QByteArray("L\x92" "ACQUA\r\nDI\x93" "CO\x94" "NO\r\nCANE")
        << QStringList{"CANE"} << QStringList{"1|inner|L’ACQUA", "2|inner|DI“CO”NO"};
    // In Latin-1 these bytes would be control characters. The last row also shows a small š, byte
    // 9A, turned into its capital.
    QTest::newRow("Windows-1252 euro sign, dashes and letters of 0x80 to 0x9F")
        << QByteArray("\x80" "CENTO\r\nCA\x96NE\r\nCA\x97NE\r\n\x8C" "UVRE\r\n\x9A" "ALE")
        << QStringList{"€CENTO", "ŒUVRE", "ŠALE"} << QStringList{"2|inner|CA–NE", "3|inner|CA—NE"};
    // The bytes 81 and 9D become the control characters U+0081 and U+009D, so the items can still
    // be listed instead of being lost.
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
    // The length is given because a QByteArray built from the literal alone would stop at the NUL,
    // after CA.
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
    // The status depends on the words alone: a file with nothing but refused items gives the same
    // status as an empty one.
    QCOMPARE(result.status, words.isEmpty() ? Status::NoUsableWord : Status::Ok);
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
    // The file goes into a folder of its own, the one place findAndLoad() is told to search.
    QVERIFY(writeFile(dir.filePath("Parole.txt"), fileLines.join("\r\n").toUtf8() + "\r\n"));

    const WordFileResult result = WordFile::findAndLoad({dir.path()});
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.words.size(), stored);
    QCOMPARE(result.leftOutBeyondCapacity, leftOut);
    QCOMPARE(result.skipped.size(), unusableLine ? 1 : 0);
    // Without the X the list holds the usable words in file order. Since they are all distinct,
    // comparing its first part shows a word lost, repeated or moved.
    fileLines.removeAll(QStringLiteral("X"));
    QCOMPARE(result.words, fileLines.first(stored));

    WordList list;
    WordFile::fillWordList(result, list);
    QCOMPARE(list.wordCount(), stored);
    // Slots start at 1 and the list at 0, so the last slot holds the word at index kCapacity - 1.
    // This catches a filling shifted by one place.
    QCOMPARE(list.word(WordList::kCapacity), fileLines.at(WordList::kCapacity - 1));
}

void TestWordFile::fillWordListPutsWordKInSlotK()
{
    // Five old words go in before three new ones, so that slots 4 and 5 would still hold VECCHIA
    // if filling merely lowered the count.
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

// This main creates a QCoreApplication, so the test runs without a window system.
QTEST_GUILESS_MAIN(TestWordFile)
#include "tst_wordfile.moc"
