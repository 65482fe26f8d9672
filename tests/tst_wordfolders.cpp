// Where the game looks for the word file: the folders in their order, the
// file's name in any letter case, and what is passed over on the way.
#include "wordfile.h"
#include "wordfiletesting.h"
#include "wordfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using namespace WordFileTesting;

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

class TestWordFolders final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingFileListsSearchedFolders();
    void directoryNamedLikeTheFileIsPassedOver();
    void specialFileNeitherBlocksNorCounts();

    void findMatchesAnyLetterCaseInFolderOrder_data();
    void findMatchesAnyLetterCaseInFolderOrder();
    void defaultFoldersAreCurrentPlayerProgramThenExample();
    void searchOrderFirstFoundWins_data();
    void searchOrderFirstFoundWins();
};

void TestWordFolders::initTestCase()
{
    // The player's folder is named after the program, as in the program.
    QCoreApplication::setApplicationName(QStringLiteral("ombrastro"));
}

void TestWordFolders::missingFileListsSearchedFolders()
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

void TestWordFolders::directoryNamedLikeTheFileIsPassedOver()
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

void TestWordFolders::specialFileNeitherBlocksNorCounts()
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

void TestWordFolders::findMatchesAnyLetterCaseInFolderOrder_data()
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

void TestWordFolders::findMatchesAnyLetterCaseInFolderOrder()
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

void TestWordFolders::defaultFoldersAreCurrentPlayerProgramThenExample()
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

void TestWordFolders::searchOrderFirstFoundWins_data()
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

void TestWordFolders::searchOrderFirstFoundWins()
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

QTEST_GUILESS_MAIN(TestWordFolders)
#include "tst_wordfolders.moc"
