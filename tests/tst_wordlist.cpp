// The word list of a game window: its slots and the draw of a word from
// them.
#include "randomsource.h"
#include "wordlist.h"

#include <QHash>
#include <QTest>

// Fills a WordList slot by slot, sets how many slots count, and draws words with a RandomSource
// that either returns a fixed number or is seeded from the clock. Slots are numbered from 1 to
// kCapacity, so the loops store item i in slot i + 1.
class TestWordList final : public QObject
{
    Q_OBJECT

private slots:
    void pickWord_data();
    void pickWord();
    void pickWordIsUniformOverSlots();
    void wordListRefusesSlotsOutOfRange();
};

void TestWordList::pickWord_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<double>("r");
    QTest::addColumn<QString>("picked");

    const QStringList three{"CANE", "GATTO", "TOPO"};
    QTest::newRow("r = 0 takes slot 1") << three << 0.0 << "CANE";
    QTest::newRow("r just under 1/3 takes slot 1") << three << 0.3333 << "CANE";
    // Three words give each slot a third of the range: 0.3333 times 3 is 0.9999, still slot 1,
    // while this value gives just over 1 and falls to slot 2. The tiny addition keeps rounding
    // from deciding the case.
    QTest::newRow("r = 1/3 takes slot 2") << three << (1.0 / 3.0 + 1e-12) << "GATTO";
    QTest::newRow("r just under 1 takes the last slot") << three << 0.999999 << "TOPO";
    // Taken straight, 1.0 times 3 would point to a fourth slot, past the last word.
    QTest::newRow("injected 1.0 still takes the last slot") << three << 1.0 << "TOPO";
    QTest::newRow("one word is always picked") << QStringList{"CASA"} << 0.75 << "CASA";
    QTest::newRow("empty list gives the empty text") << QStringList{} << 0.5 << QString();
}

void TestWordList::pickWord()
{
    QFETCH(QStringList, words);
    QFETCH(double, r);
    QFETCH(QString, picked);

    WordList list;
    for (int i = 0; i < words.size(); ++i)
        QVERIFY(list.store(i + 1, words.at(i)));
    list.setWordCount(int(words.size()));
    RandomSource random([r] { return r; });
    QCOMPARE(list.PickWord(random), picked);
}

void TestWordList::pickWordIsUniformOverSlots()
{
    WordList list;
    const QStringList words{"UNO", "DUE", "TRE", "QUATTRO"};
    for (int i = 0; i < words.size(); ++i)
        QVERIFY(list.store(i + 1, words.at(i)));
    list.setWordCount(int(words.size()));

    RandomSource random;
    random.seedFromClock(); // as a game window does when it loads
    QHash<QString, int> seen;
    for (int i = 0; i < 4000; ++i)
        ++seen[list.PickWord(random)];
    // An empty text drawn by mistake would be a fifth key.
    QCOMPARE(seen.size(), 4);
    // Each word is expected 1000 times with a standard deviation of about 27, so a fair draw
    // practically never strays by 200.
    for (const QString &word : words)
        QVERIFY2(seen.value(word) > 800 && seen.value(word) < 1200, qPrintable(word));
}

void TestWordList::wordListRefusesSlotsOutOfRange()
{
    WordList list;
    QVERIFY(!list.store(0, QStringLiteral("ZERO")));
    QVERIFY(!list.store(WordList::kCapacity + 1, QStringLiteral("TROPPO")));
    QVERIFY(list.store(WordList::kCapacity, QStringLiteral("ULTIMA")));
    QCOMPARE(list.word(WordList::kCapacity), QStringLiteral("ULTIMA"));
    // Reading outside the slots gives an empty text.
    QCOMPARE(list.word(0), QString());
    // A count that is too high is cut to kCapacity, so a draw cannot go past the last slot.
    list.setWordCount(WordList::kCapacity + 10);
    QCOMPARE(list.wordCount(), WordList::kCapacity);
}

QTEST_GUILESS_MAIN(TestWordList)
#include "tst_wordlist.moc"
