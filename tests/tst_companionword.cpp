// The rule for a word that a person gives the game: typed by a companion in
// Inser or in "Sfida un amico", or carried by a friend's link.
#include "companionword.h"

#include <QTest>

class TestCompanionWord final : public QObject
{
    Q_OBJECT

private slots:
    void entryIsTrimmedAndChecked_data();
    void entryIsTrimmedAndChecked();
};

void TestCompanionWord::entryIsTrimmedAndChecked_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("word");
    QTest::addColumn<Game::WordProblem>("problem");
    const QString halfCharacter = QStringLiteral("ca") + QChar(0xD83D) + QStringLiteral("ne");
    QTest::newRow("small letters") << QStringLiteral("cane") << QStringLiteral("cane") << Game::WordProblem::None;
    QTest::newRow("blanks and a byte-order mark around it")
        << QStringLiteral("\uFEFF  gatto \t") << QStringLiteral("gatto") << Game::WordProblem::None;
    QTest::newRow("one letter") << QStringLiteral(" a ") << QStringLiteral("a") << Game::WordProblem::TooShort;
    QTest::newRow("only blanks") << QStringLiteral("   ") << QString() << Game::WordProblem::TooShort;
    QTest::newRow("a dash at its start") << QStringLiteral("-cane") << QStringLiteral("-cane")
                                         << Game::WordProblem::DashAtEnd;
    QTest::newRow("a blank inside") << QStringLiteral("ca ne") << QStringLiteral("ca ne")
                                    << Game::WordProblem::UnguessableCharacter;
    QTest::newRow("an accent inside") << QStringLiteral("perch\u00e8o") << QStringLiteral("perch\u00e8o")
                                      << Game::WordProblem::UnguessableCharacter;
    QTest::newRow("half a character") << halfCharacter << halfCharacter << Game::WordProblem::UnpairedSurrogate;
}

void TestCompanionWord::entryIsTrimmedAndChecked()
{
    QFETCH(QString, entry);
    QFETCH(QString, word);
    QFETCH(Game::WordProblem, problem);
    const CompanionWord::Checked checked = CompanionWord::check(entry);
    QCOMPARE(checked.word, word);
    QCOMPARE(checked.problem, problem);
    // Every problem has its words for the player; a playable word has none.
    QCOMPARE(CompanionWord::problemText(checked.problem).isEmpty(), problem == Game::WordProblem::None);
}

QTEST_GUILESS_MAIN(TestCompanionWord)
#include "tst_companionword.moc"
