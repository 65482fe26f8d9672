/*
 * Pins the built-in word table to exact numbers and words, then checks that the table works in the
 * classes that take it. The first tests read the table directly: its size, both ends, word
 * lengths, permitted letters and repeated entries. Two helpers prepare the repeat checks, one
 * counting equal entries and one measuring passages that stand in the table twice. The last tests
 * copy the table into a WordList and play its entries through Game. The tests share only the
 * table, which none of them changes, so they do not depend on each other's order.
 */
#include "builtinwords.h"
#include "game.h"
#include "wordlist.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using BuiltinWords::table;

// The keys are views into the table, not copies, so they stay valid only as long as the table
// does. The map also sorts the words, and repeatStructure() relies on that order.
std::map<std::string_view, int> occurrences()
{
    std::map<std::string_view, int> counts;
    for (const std::string_view entry : table)
        ++counts[entry];
    return counts;
}

// The length is passed along because a string_view need not end with a null character.
QString toQString(std::string_view entry)
{
    return QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size()));
}

// Lengths (two entries or more) of the runs of consecutive entries that occur
// at two places and cannot be extended on either side, longest first.
std::vector<int> duplicatedRuns()
{
    // Positions are appended in rising order, so for any pair taken from one list below, i is less
    // than j.
    std::map<std::string_view, std::vector<int>> places;
    for (int i = 0; i < BuiltinWords::kWordCount; ++i)
        places[table[i]].push_back(i);

    std::vector<int> runs;
    for (const auto &[word, spots] : places) {
        for (std::size_t x = 0; x < spots.size(); ++x) {
            for (std::size_t y = x + 1; y < spots.size(); ++y) {
                const int i = spots[x];
                const int j = spots[y];
                // If a run starts at 10 and 50, the pair 11 and 51 is skipped here because entries
                // 10 and 50 match, so the run is measured once and not again from each later word.
                // Testing i is enough to keep both indexes valid, as j is larger.
                if (i > 0 && table[i - 1] == table[j - 1])
                    continue; // not the start of the run
                int length = 0;
                // The first copy must end before the second begins, so a run never overlaps
                // itself: in A B A B, with i = 0 and j = 2, the length stops at 2.
                while (j + length < BuiltinWords::kWordCount && i + length < j
                       && table[i + length] == table[j + length])
                    ++length;
                if (length >= 2)
                    runs.push_back(length);
            }
        }
    }
    // The runs were found in alphabetical order of their first word, so sorting makes the result
    // independent of the words.
    std::sort(runs.begin(), runs.end(), std::greater<>());
    return runs;
}

} // namespace

// QTest calls the private slots in the order they are declared. A slot whose name ends in _data is
// not a test itself: it supplies the rows for the slot it is named after.
class TestBuiltinWords final : public QObject
{
    Q_OBJECT

private slots:
    void tableHasItsSize();
    void firstAndLastEntries();
    void lengthSpread_data();
    void lengthSpread();
    void entriesAreCapitalsWithoutJKWY();
    void onlyFiveWordsHoldX();
    void mendedEntriesAreRealWords();
    void repeatCounts_data();
    void repeatCounts();
    void repeatStructure();
    void duplicatedRunsAre51And28And10();
    void loadIntoFillsTheWordList();
    void everyEntryCanBeWonWithTheLetterKeys();
    void everyEntryPassesThePlayableWordCheck();
};

void TestBuiltinWords::tableHasItsSize()
{
    QCOMPARE(BuiltinWords::kWordCount, 2173);
    // The constant and the real size are checked separately because other loops here index the
    // table up to kWordCount.
    QCOMPARE(static_cast<int>(table.size()), 2173);
    for (const std::string_view entry : table)
        QVERIFY2(!entry.empty(), "the table has an empty entry");
}

void TestBuiltinWords::firstAndLastEntries()
{
    const std::vector<std::string_view> first = {
        "MOTORINO", "PIZZAIOLO", "NEGOZIO", "INFORMATICA", "AUTOMOBILE",
        "CICLISTA", "VIGILE", "CANTANTE", "TELEVISIONE", "PROFESSORE",
        "AVVOCATO", "CRICETO", "DIZIONARIO", "MAESTRA", "CUCINA",
        "ELETTRODOMESTICO", "DOCUMENTO", "BICICLETTA", "CUCCIOLO", "DOCCIA"};
    const std::vector<std::string_view> last = {
        "PROCESSORE", "ANATROCCOLO", "FUCILE", "FUCILAZIONE", "ARIANO",
        "FUNZIONE", "FUNZIONANTE", "SCARAFAGGIO", "PERDENTE", "PERCUSSORE"};

    for (std::size_t i = 0; i < first.size(); ++i)
        QCOMPARE(toQString(table[i]), toQString(first[i]));
    // 2173 entries less the 10 listed gives 2163, the index of PROCESSORE.
    const std::size_t lastStart = table.size() - last.size();
    for (std::size_t i = 0; i < last.size(); ++i)
        QCOMPARE(toQString(table[lastStart + i]), toQString(last[i]));
}

void TestBuiltinWords::lengthSpread_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("entries");

    const std::pair<int, int> spread[] = {
        {4, 19}, {5, 114}, {6, 232}, {7, 316}, {8, 405}, {9, 346}, {10, 293},
        {11, 209}, {12, 104}, {13, 73}, {14, 39}, {15, 12}, {16, 4}, {17, 4},
        {18, 3}};
    int total = 0;
    for (const auto &[length, entries] : spread) {
        QTest::addRow("%d letters", length) << length << entries;
        total += entries;
    }
    // Every entry has one of the lengths above, none is shorter or longer.
    QTest::newRow("3 letters or fewer") << 3 << 0;
    QTest::newRow("19 letters or more") << 19 << 0;
    Q_ASSERT(total == BuiltinWords::kWordCount);
}

void TestBuiltinWords::lengthSpread()
{
    QFETCH(int, length);
    QFETCH(int, entries);

    // The rows for 3 and 19 are open ranges, the others exact lengths. Together they cover each
    // possible length once, so a word of unexpected length makes some row fail.
    const auto matches = [length](std::string_view entry) {
        const int size = static_cast<int>(entry.size());
        if (length <= 3)
            return size <= length;
        if (length >= 19)
            return size >= length;
        return size == length;
    };
    QCOMPARE(static_cast<int>(std::count_if(table.begin(), table.end(), matches)), entries);
}

void TestBuiltinWords::entriesAreCapitalsWithoutJKWY()
{
    for (const std::string_view entry : table) {
        for (const char c : entry) {
            const bool allowed = c >= 'A' && c <= 'Z' && c != 'J' && c != 'K' && c != 'W' && c != 'Y';
            QVERIFY2(allowed, qPrintable(QStringLiteral("%1 holds '%2'").arg(toQString(entry)).arg(c)));
        }
    }
}

void TestBuiltinWords::onlyFiveWordsHoldX()
{
    QStringList withX;
    for (const std::string_view entry : table) {
        if (entry.find('X') != std::string_view::npos)
            withX << toQString(entry);
    }
    // Duplicates are kept, so the comparison also proves that each of the five words occurs once.
    withX.sort();
    QCOMPARE(withX, QStringList({"BAUXITE", "UXORICIDA", "UXORICIDIO", "UXORIO", "XILOFONO"}));
}

void TestBuiltinWords::mendedEntriesAreRealWords()
{
    const auto counts = occurrences();
    QVERIFY(counts.contains("TRIANGOLO"));
    // This spelling has the digit zero in place of the letter O.
    QVERIFY(!counts.contains("TRIANG0LO"));
    QVERIFY(!counts.contains("AUMOBILE"));
    QVERIFY(!counts.contains("PORTONE LOCOMOTIVA"));
    QCOMPARE(toQString(table[4]), QStringLiteral("AUTOMOBILE"));
}

void TestBuiltinWords::repeatCounts_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("count");

    QTest::newRow("INFORMATICA") << "INFORMATICA" << 7;
    QTest::newRow("CALENDARIO") << "CALENDARIO" << 7;
    QTest::newRow("AUTOMOBILE, the mended fifth entry included") << "AUTOMOBILE" << 7;
    QTest::newRow("OCCHIALI") << "OCCHIALI" << 6;
    QTest::newRow("first entry once") << "MOTORINO" << 1;
    QTest::newRow("last entry once") << "PERCUSSORE" << 1;
    QTest::newRow("X word once") << "XILOFONO" << 1;
}

void TestBuiltinWords::repeatCounts()
{
    QFETCH(QString, word);
    QFETCH(int, count);

    // Owns the characters that the string_view below points to.
    const std::string key = word.toStdString();
    QCOMPARE(static_cast<int>(std::count(table.begin(), table.end(), std::string_view(key))), count);
}

void TestBuiltinWords::repeatStructure()
{
    const auto counts = occurrences();
    QCOMPARE(static_cast<int>(counts.size()), 1689);

    int repeated = 0;
    int mostOccurrences = 0;
    QStringList sevenTimes;
    for (const auto &[word, count] : counts) {
        if (count > 1)
            ++repeated;
        mostOccurrences = std::max(mostOccurrences, count);
        if (count == 7)
            sevenTimes << toQString(word);
    }
    // With 1689 different words, 1337 occur once, and these 352 fill the remaining 836 places.
    QCOMPARE(repeated, 352);
    QCOMPARE(mostOccurrences, 7);
    // No sort is needed, as the map already yields the words alphabetically.
    QCOMPARE(sevenTimes, QStringList({"AUTOMOBILE", "CALENDARIO", "INFORMATICA"}));
}

void TestBuiltinWords::duplicatedRunsAre51And28And10()
{
    // A passage standing at three places would be listed for each pair of them, so this also rules
    // out a third copy.
    QCOMPARE(duplicatedRuns(), std::vector<int>({51, 28, 10}));
}

void TestBuiltinWords::loadIntoFillsTheWordList()
{
    WordList words;
    // Left-overs of an earlier filling must not change the count.
    QVERIFY(words.store(WordList::kCapacity, QStringLiteral("VECCHIA")));
    words.setWordCount(WordList::kCapacity);

    BuiltinWords::loadInto(words);

    QCOMPARE(words.wordCount(), 2173);
    QCOMPARE(words.word(1), QStringLiteral("MOTORINO"));
    QCOMPARE(words.word(5), QStringLiteral("AUTOMOBILE"));
    QCOMPARE(words.word(2173), QStringLiteral("PERCUSSORE"));
    // Slots count from 1 and the table from 0, so slot 5 holds table[4].
    for (int slot = 1; slot <= BuiltinWords::kWordCount; ++slot)
        QCOMPARE(words.word(slot), toQString(table[slot - 1]));
}

void TestBuiltinWords::everyEntryCanBeWonWithTheLetterKeys()
{
    for (const std::string_view entry : table) {
        const QString word = toQString(entry);
        // A new game for each word keeps letters already tried from carrying over.
        Game game;
        QCOMPARE(game.StartGame(word), Game::StartResult::Started);
        // All 26 keys are pressed, hits and misses alike. MOTORINO has 6 different letters, so 20
        // keys miss, and the word must still end up won.
        for (char key = 'A'; key <= 'Z'; ++key) {
            const int revealed = game.RevealLetter(QString(QLatin1Char(key)));
            if (key == 'J' || key == 'K' || key == 'W' || key == 'Y')
                QCOMPARE(revealed, 0);
        }
        QVERIFY2(game.IsWon(), qPrintable(word + QStringLiteral(" stays ") + game.maskedWord()));
        QCOMPARE(game.maskedWord(), word);
    }
}

void TestBuiltinWords::everyEntryPassesThePlayableWordCheck()
{
    // The table goes through the same check as the word file and the
    // companion's entry: no entry is too short, begins or ends with "-", or
    // hides a character that no key gives.
    for (const std::string_view entry : table) {
        const QString word = toQString(entry);
        QVERIFY2(Game::checkPlayable(word) == Game::WordProblem::None, qPrintable(word));
        QVERIFY2(!word.startsWith(QLatin1Char('-')) && !word.endsWith(QLatin1Char('-')), qPrintable(word));
    }
}

// Runs without a GUI application, so no display is needed. The moc include must follow because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBuiltinWords)
#include "tst_builtinwords.moc"
