// The rules of one game: the mask, a guess, the misses, the win, the loss
// and their messages, and the gallows stage for each miss.
#include "game.h"
#include "gallowsstages.h"

#include <QTest>

// Plays Game on its own, without a window, and compares what it returns and holds with tables of
// expected values. Where a slot has a partner ending in _data, that one fills the rows and the
// slot runs once per row, fetching the columns by name. A test that needs a Game makes a new one,
// so no state passes between rows. StartGame comes first: it sets the word, the mask and the
// misses, after which RevealLetter changes the mask, AddMiss the count, and IsWon and IsLost read
// the outcome.
class TestGame final : public QObject
{
    Q_OBJECT

private slots:
    void startBuildsMask_data();
    void startBuildsMask();
    void shortWordsAreRefused_data();
    void shortWordsAreRefused();
    void revealLetter_data();
    void revealLetter();
    void checkPlayableRefusesWhatTheKeysCannotWin_data();
    void checkPlayableRefusesWhatTheKeysCannotWin();
    void longWordsRevealAtTheirOwnPosition();
    void codePointsCountAsOneCharacter();
    void charactersAreTheWordsOwnUnits_data();
    void charactersAreTheWordsOwnUnits();
    void twoLetterWordIsWonFromTheStart();
    void lossHoldsOnlyAtExactlySixMisses();
    void completingTheWordAtSixMissesIsWonAndLost();
    void messages();
    void startResetsMisses();
    void stageForMisses_data();
    void stageForMisses();
};

void TestGame::startBuildsMask_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("mask");

    QTest::newRow("four letters") << "CASA" << "C--A";
    QTest::newRow("six letters") << "ANANAS" << "A----S";
    QTest::newRow("two letters is its own mask") << "AB" << "AB";
    QTest::newRow("three letters") << "RE " << "R- ";
    QTest::newRow("30 letters gets all 28 dashes")
        << "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"
        << "A----------------------------D";
    // 38 inner letters give 38 dashes: the mask grows with the word and is not cut at 28.
    QTest::newRow("40 letters masked in full")
        << QString(QStringLiteral("A") + QString(38, QLatin1Char('B')) + QStringLiteral("C"))
        << QString(QStringLiteral("A") + QString(38, QLatin1Char('-')) + QStringLiteral("C"));
    QTest::newRow("small letters keep their case") << "cane" << "c--e";
}

void TestGame::startBuildsMask()
{
    QFETCH(QString, word);
    QFETCH(QString, mask);

    Game game;
    QCOMPARE(game.StartGame(word), Game::StartResult::Started);
    QCOMPARE(game.secretWord(), word);
    QCOMPARE(game.maskedWord(), mask);
    QCOMPARE(game.misses(), qint16(0));
}

void TestGame::shortWordsAreRefused_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("empty") << QString();
    QTest::newRow("one letter") << "A";
    // Length is counted in characters, not in QString units: size() is 2 here, yet this is one
    // character, one short of the minimum of two.
    QTest::newRow("one emoji of two UTF-16 units") << QString::fromUtf8("\xF0\x9F\x98\x80");
}

void TestGame::shortWordsAreRefused()
{
    QFETCH(QString, word);

    Game game;
    // A running game with one hit gives the refusal something it could spoil: C--A becomes CA-A,
    // and both the word and this mask must survive.
    QCOMPARE(game.StartGame(QStringLiteral("CASA")), Game::StartResult::Started);
    game.RevealLetter(QStringLiteral("A"));
    QCOMPARE(game.StartGame(word), Game::StartResult::WordTooShort);
    // The refused word leaves the running game as it was.
    QCOMPARE(game.secretWord(), QStringLiteral("CASA"));
    QCOMPARE(game.maskedWord(), QStringLiteral("CA-A"));
}

void TestGame::revealLetter_data()
{
    QTest::addColumn<QString>("word");
    // letters and hits run in parallel: hits holds at index i what RevealLetter must return for
    // the guess at index i, so a row needs as many of one as of the other.
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<QList<int>>("hits");
    QTest::addColumn<QString>("mask");

    // Only the inner letters N, A, N, A are searched. The A at the start is shown already and is
    // not counted, so the result is 2, not 3.
    QTest::newRow("two inner As in one check")
        << "ANANAS" << QStringList{"A"} << QList<int>{2} << "A-A-AS";
    QTest::newRow("last letter only is a miss")
        << "ANANAS" << QStringList{"S"} << QList<int>{0} << "A----S";
    QTest::newRow("first letter only is a miss")
        << "CASA" << QStringList{"C"} << QList<int>{0} << "C--A";
    QTest::newRow("letter at second and fourth position")
        << "ANANAS" << QStringList{"N"} << QList<int>{2} << "AN-N-S";
    QTest::newRow("lower case in the word never matches")
        << "CAsA" << QStringList{"S"} << QList<int>{0} << "C--A";
    // The result counts the places in the word that match, not the dashes newly uncovered, so the
    // second S gives 1 again.
    QTest::newRow("guessed twice counts again")
        << "CASA" << QStringList{"S", "S"} << QList<int>{1, 1} << "C-SA";
    QTest::newRow("complete word")
        << "CASA" << QStringList{"A", "S"} << QList<int>{1, 1} << "CASA";
    QTest::newRow("blank inside stays a dash")
        << "AB CD" << QStringList{"B", "C", " "} << QList<int>{1, 1, 1} << "AB CD";
    // O stands only at the end, so it gives 0, and the digit matches none of the seven guesses,
    // which leaves its dash in TRIANG-LO and the game unwon.
    QTest::newRow("digit inside never revealed by a key")
        << "TRIANG0LO" << QStringList{"R", "I", "A", "N", "G", "O", "L"}
        << QList<int>{1, 1, 1, 1, 1, 0, 1} << "TRIANG-LO";
    QTest::newRow("text of two letters matches nothing")
        << "CASA" << QStringList{"AS"} << QList<int>{0} << "C--A";
    QTest::newRow("empty text matches nothing")
        << "CASA" << QStringList{QString()} << QList<int>{0} << "C--A";
}

void TestGame::revealLetter()
{
    QFETCH(QString, word);
    QFETCH(QStringList, letters);
    QFETCH(QList<int>, hits);
    QFETCH(QString, mask);

    Game game;
    QCOMPARE(game.StartGame(word), Game::StartResult::Started);
    for (int i = 0; i < letters.size(); ++i)
        QCOMPARE(game.RevealLetter(letters.at(i)), hits.at(i));
    QCOMPARE(game.maskedWord(), mask);
    // Dashes are replaced in place, so the length stays that of the word. This holds because the
    // characters in this table take one QString unit each; an inner emoji takes two and its dash
    // one.
    QCOMPARE(game.maskedWord().size(), word.size());
    QCOMPARE(game.IsWon(), !mask.contains(QLatin1Char('-')));
}

void TestGame::checkPlayableRefusesWhatTheKeysCannotWin_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<Game::WordProblem>("problem");

    using Problem = Game::WordProblem;
    QTest::newRow("plain word") << "CASA" << Problem::None;
    QTest::newRow("two letters") << "AB" << Problem::None;
    QTest::newRow("accented first and last may be shown") << QString::fromUtf8("ÈRA") << Problem::None;
    QTest::newRow("empty") << QString() << Problem::TooShort;
    QTest::newRow("one letter") << "A" << Problem::TooShort;
    // Length is checked before the dash, so a single dash is too short rather than a dash at the
    // end.
    QTest::newRow("a lone dash") << "-" << Problem::TooShort;
    QTest::newRow("dash first") << "-CASA" << Problem::DashAtEnd;
    QTest::newRow("dash last") << "CASA-" << Problem::DashAtEnd;
    QTest::newRow("dash last of two") << "A-" << Problem::DashAtEnd;
    QTest::newRow("two dashes") << "--" << Problem::DashAtEnd;
    QTest::newRow("dashes at both ends") << "-CASA-" << Problem::DashAtEnd;
    QTest::newRow("dash at an end and a blank inside") << "-CA SA" << Problem::DashAtEnd;
    // The keys give the capitals A to Z and nothing else, so an inner dash, blank or small letter
    // could not be uncovered.
    QTest::newRow("dash inside") << "CA-SA" << Problem::UnguessableCharacter;
    QTest::newRow("blank inside") << "CA SA" << Problem::UnguessableCharacter;
    QTest::newRow("small letter inside") << "CaSA" << Problem::UnguessableCharacter;
}

void TestGame::checkPlayableRefusesWhatTheKeysCannotWin()
{
    QFETCH(QString, word);
    QFETCH(Game::WordProblem, problem);

    QCOMPARE(Game::checkPlayable(word), problem);
    // The check and the game agree: a word it accepts is won by pressing
    // every key, a word it refuses is never won.
    Game game;
    // StartGame refuses these words on length alone. Words with the other problems do start, so
    // they go on to the keys below; only a too short one ends here.
    if (game.StartGame(word) != Game::StartResult::Started) {
        QCOMPARE(problem, Game::WordProblem::TooShort);
        return;
    }
    for (char16_t key = u'A'; key <= u'Z'; ++key)
        game.RevealLetter(QString(QChar(key)));
    // For -CASA the keys uncover every inner letter, but the dash shown at the start stays in the
    // mask and still reads as an open place, so the game is never won.
    QCOMPARE(game.IsWon(), problem == Game::WordProblem::None);
}

void TestGame::longWordsRevealAtTheirOwnPosition()
{
    // 33 inner letters, more than the 28 dashes of the template: each still
    // gets its own place in the mask, and late letters land where they stand.
    const QString word = QStringLiteral("X") + QString(32, QLatin1Char('A')) + QStringLiteral("BX");
    Game game;
    QCOMPARE(game.StartGame(word), Game::StartResult::Started);
    QCOMPARE(game.maskedWord().size(), word.size());
    QCOMPARE(game.RevealLetter(QStringLiteral("B")), 1);
    QCOMPARE(game.maskedWord().indexOf(QLatin1Char('B')), word.indexOf(QLatin1Char('B')));
    QCOMPARE(game.RevealLetter(QStringLiteral("A")), 32);
    QCOMPARE(game.maskedWord(), word);
    QVERIFY(game.IsWon());
}

void TestGame::codePointsCountAsOneCharacter()
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Four characters in six QString units, as each emoji takes two. The mask has one dash per
    // inner character, so its indexes differ from the word's units and places have to be counted
    // in characters.
    const QString word = QStringLiteral("P") + smile + QString::fromUtf8("\xC3\x88") + smile;
    Game game;
    QCOMPARE(game.StartGame(word), Game::StartResult::Started);
    // First and last character shown whole, two dashes for the two inner ones.
    QCOMPARE(game.maskedWord(), QStringLiteral("P--") + smile);
    QCOMPARE(game.RevealLetter(QString::fromUtf8("\xC3\x88")), 1);
    QCOMPARE(game.maskedWord(), QStringLiteral("P-") + QString::fromUtf8("\xC3\x88") + smile);
    QCOMPARE(game.RevealLetter(smile), 1);
    QCOMPARE(game.maskedWord(), word);
    QVERIFY(game.IsWon());
}

void TestGame::charactersAreTheWordsOwnUnits_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<Game::WordProblem>("problem");
    QTest::addColumn<Game::StartResult>("start");
    QTest::addColumn<QString>("mask");          // right after the start
    QTest::addColumn<QStringList>("guesses");
    QTest::addColumn<QList<int>>("hits");
    QTest::addColumn<QString>("finalMask");

    using Problem = Game::WordProblem;
    using Start = Game::StartResult;
    const QString high(QChar(0xD800));
    const QString low(QChar(0xDC00));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString bom(QChar(0xFEFF));
    const QString replacement(QChar(0xFFFD));

    // A lone surrogate stands for itself: it is shown as that very unit and
    // only that unit matches it, never U+FFFD nor a pair that holds it.
    QTest::newRow("lone surrogate first")
        << high + "CASA" << Problem::UnpairedSurrogate << Start::Started << high + "---A"
        << QStringList{replacement, "A", "S", "C"} << QList<int>{0, 1, 1, 1} << high + "CASA";
    QTest::newRow("lone surrogate inner")
        << "CA" + low + "SA" << Problem::UnpairedSurrogate << Start::Started << "C---A"
        << QStringList{replacement, high + low, low, "A"} << QList<int>{0, 0, 1, 1}
        << "CA" + low + "-A";
    QTest::newRow("lone surrogate last")
        << "CASA" + high << Problem::UnpairedSurrogate << Start::Started << "C---" + high
        << QStringList{"A", "S"} << QList<int>{2, 1} << "CASA" + high;
    QTest::newRow("low before high is two lone surrogates")
        << low + high << Problem::UnpairedSurrogate << Start::Started << low + high
        << QStringList{low, high} << QList<int>{0, 0} << low + high;
    // The two checks report different things: checkPlayable names the surrogate before the length,
    // StartGame looks at the length. The lists stay empty because the test returns before it
    // guesses.
    QTest::newRow("lone surrogate alone is too short to start")
        << high << Problem::UnpairedSurrogate << Start::WordTooShort << QString()
        << QStringList{} << QList<int>{} << QString();
    QTest::newRow("emoji pair inside is one character")
        << "P" + smile + "A" << Problem::UnguessableCharacter << Start::Started << "P-A"
        << QStringList{smile.left(1), smile.right(1), smile} << QList<int>{0, 0, 1}
        << "P" + smile + "A";
    QTest::newRow("emoji pairs first and last are shown whole")
        << smile + "CASA" + smile << Problem::None << Start::Started << smile + "----" + smile
        << QStringList{"C", "A", "S"} << QList<int>{1, 2, 1} << smile + "CASA" + smile;
    // U+FEFF is a character like any other here: only the entry window trims it.
    QTest::newRow("U+FEFF leading")
        << bom + "CASA" << Problem::None << Start::Started << bom + "---A"
        << QStringList{"C", "A", "S"} << QList<int>{1, 1, 1} << bom + "CASA";
    QTest::newRow("U+FEFF trailing")
        << "CASA" + bom << Problem::None << Start::Started << "C---" + bom
        << QStringList{"A", "S"} << QList<int>{2, 1} << "CASA" + bom;
    QTest::newRow("U+FEFF inner")
        << "CA" + bom + "SA" << Problem::UnguessableCharacter << Start::Started << "C---A"
        << QStringList{bom} << QList<int>{1} << "C-" + bom + "-A";
    QTest::newRow("literal U+FFFD first")
        << replacement + "AB" << Problem::None << Start::Started << replacement + "-B"
        << QStringList{high, "A"} << QList<int>{0, 1} << replacement + "AB";
    // A lone surrogate turns into U+FFFD in many conversions. If the comparison went through one,
    // high would hit here; the units are compared as they are, so it scores 0 and U+FFFD itself 1.
    QTest::newRow("literal U+FFFD inner")
        << "C" + replacement + "A" << Problem::UnguessableCharacter << Start::Started << "C-A"
        << QStringList{high, replacement} << QList<int>{0, 1} << "C" + replacement + "A";
}

void TestGame::charactersAreTheWordsOwnUnits()
{
    QFETCH(QString, word);
    QFETCH(Game::WordProblem, problem);
    QFETCH(Game::StartResult, start);
    QFETCH(QString, mask);
    QFETCH(QStringList, guesses);
    QFETCH(QList<int>, hits);
    QFETCH(QString, finalMask);

    QCOMPARE(Game::checkPlayable(word), problem);

    Game game;
    // The game before has a letter uncovered and a miss, so both outcomes show: a refusal must
    // keep CA-E and 1, a start must replace the mask and put the misses back to 0.
    QCOMPARE(game.StartGame(QStringLiteral("CANE")), Game::StartResult::Started);
    game.RevealLetter(QStringLiteral("A"));
    game.AddMiss();
    QCOMPARE(game.StartGame(word), start);
    if (start != Game::StartResult::Started) {
        // A refused word leaves the game exactly as it was.
        QCOMPARE(game.secretWord(), QStringLiteral("CANE"));
        QCOMPARE(game.maskedWord(), QStringLiteral("CA-E"));
        QCOMPARE(game.misses(), qint16(1));
        return;
    }
    QCOMPARE(game.secretWord(), word);
    QCOMPARE(game.maskedWord(), mask);
    QCOMPARE(game.misses(), qint16(0));
    for (int i = 0; i < guesses.size(); ++i)
        QCOMPARE(game.RevealLetter(guesses.at(i)), hits.at(i));
    QCOMPARE(game.maskedWord(), finalMask);
    QCOMPARE(game.IsWon(), !finalMask.contains(QLatin1Char('-')));
}

void TestGame::twoLetterWordIsWonFromTheStart()
{
    Game game;
    QCOMPARE(game.StartGame(QStringLiteral("AB")), Game::StartResult::Started);
    QVERIFY(game.IsWon());
    // Both letters stand at the ends, so there is nothing inside to hit and even a letter of the
    // word scores 0.
    QCOMPARE(game.RevealLetter(QStringLiteral("A")), 0);
    QCOMPARE(game.RevealLetter(QStringLiteral("B")), 0);
}

void TestGame::lossHoldsOnlyAtExactlySixMisses()
{
    Game game;
    QCOMPARE(game.StartGame(QStringLiteral("CANE")), Game::StartResult::Started);
    for (int miss = 1; miss <= 8; ++miss) {
        game.AddMiss();
        QCOMPARE(game.misses(), qint16(miss));
        // The loss is an exact match with six, not six or more: at 7 and 8 it is false again, so a
        // caller has to ask after each miss or it can step over the loss.
        QCOMPARE(game.IsLost(), miss == 6);
        QVERIFY(!game.IsWon());
    }
}

void TestGame::completingTheWordAtSixMissesIsWonAndLost()
{
    Game game;
    QCOMPARE(game.StartGame(QStringLiteral("CANE")), Game::StartResult::Started);
    for (int i = 0; i < 6; ++i)
        game.AddMiss();
    game.RevealLetter(QStringLiteral("A"));
    game.RevealLetter(QStringLiteral("N"));
    // Win and loss are independent questions, one about the mask and one about the count, so both
    // can be true and the caller decides which to show.
    QVERIFY(game.IsWon());
    QVERIFY(game.IsLost());
}

void TestGame::messages()
{
    QCOMPARE(Game::WinMessage(), QStringLiteral("BRAVISSIMO!!      HAI INDOVINATO!!"));
    QCOMPARE(Game::WinMessage().size(), 34);
    Game game;
    QCOMPARE(game.StartGame(QStringLiteral("ANANAS")), Game::StartResult::Started);
    QCOMPARE(game.LossMessage(), QStringLiteral("SEI STATO OMBRASTRO! LA PAROLA ERA : ANANAS"));
    // 37 characters of fixed text, the blank after the colon included, and the 6 of ANANAS.
    QCOMPARE(game.LossMessage().size(), 37 + 6);
}

void TestGame::startResetsMisses()
{
    Game game;
    QCOMPARE(game.StartGame(QStringLiteral("CANE")), Game::StartResult::Started);
    for (int i = 0; i < 7; ++i)
        game.AddMiss();
    QCOMPARE(game.StartGame(QStringLiteral("GATTO")), Game::StartResult::Started);
    QCOMPARE(game.misses(), qint16(0));
    QCOMPARE(game.maskedWord(), QStringLiteral("G---O"));
}

void TestGame::stageForMisses_data()
{
    QTest::addColumn<int>("misses");
    QTest::addColumn<int>("stage");
    // Stage 1 is the picture for no miss, so the stage runs one ahead of the misses and six misses
    // reach stage 7, the last.
    for (int misses = 0; misses <= 6; ++misses)
        QTest::addRow("%d misses", misses) << misses << misses + 1;
    QTest::newRow("seventh miss stays on the last") << 7 << 7;
    QTest::newRow("26 misses stays on the last") << 26 << 7;
}

void TestGame::stageForMisses()
{
    QFETCH(int, misses);
    QFETCH(int, stage);
    QCOMPARE(GallowsStages::stageForMisses(misses), stage);
}

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
