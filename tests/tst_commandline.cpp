#include "commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the program ends a line with on its standard output and error: the
// C library of Windows writes CRLF there, as a console shows it.
#ifdef Q_OS_WIN
const QString kNewline = QStringLiteral("\r\n");
#else
const QString kNewline = QStringLiteral("\n");
#endif

/// The environment of a session with no display at all.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

/// Runs \a program with \a arguments and waits for its end.
Run runProgramAt(const QString &program, const QStringList &arguments,
                 const QProcessEnvironment &environment = withoutDisplay())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

/// Runs the built program with \a arguments and waits for its end.
Run runProgram(const QStringList &arguments, const QProcessEnvironment &environment = withoutDisplay())
{
    return runProgramAt(QStringLiteral(OMBRASTRO_PROGRAM), arguments, environment);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The player's folder of the program that a test runs, and the environment
/// that gives it to the program. On Linux a scratch data home. Windows has no
/// way to move one program's %APPDATA%: there it is the program's real one,
/// which a test uses only while it holds no word file of a player's (as in
/// the scratch Wine prefix of the tests), and leaves as it found it.
class ProgramsPlayerFolder final
{
public:
    ProgramsPlayerFolder()
        : environment_(withoutDisplay())
    {
#ifdef Q_OS_WIN
        const QString testName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("ombrastro"));
        path_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCoreApplication::setApplicationName(testName);
        existed_ = QFileInfo::exists(path_);
        heldWordFile_ = QFileInfo::exists(wordFile());
#else
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_.path());
        path_ = dataHome_.filePath(QStringLiteral("ombrastro"));
#endif
    }
    ~ProgramsPlayerFolder()
    {
        if (heldWordFile_)
            return;
        QFile::remove(wordFile());
        if (!existed_)
            QDir().rmdir(path_);
    }
    ProgramsPlayerFolder(const ProgramsPlayerFolder &) = delete;
    ProgramsPlayerFolder &operator=(const ProgramsPlayerFolder &) = delete;

    /// Whether the folder held a player's word file, which no test touches.
    bool heldWordFile() const { return heldWordFile_; }
    QString wordFile() const { return QDir(path_).filePath(QStringLiteral("Parole.txt")); }
    bool exists() const { return QFileInfo::exists(path_); }
    const QProcessEnvironment &environment() const { return environment_; }

private:
    QTemporaryDir dataHome_;
    QProcessEnvironment environment_;
    QString path_;
    bool existed_ = false;
    bool heldWordFile_ = false;
};

/// Copies the built program into \a folder, on Windows with the DLLs and
/// plugin folders it needs beside it, and gives the copy's path; empty when
/// a copy failed.
QString copyProgram(const QString &folder)
{
    const QFileInfo built(QStringLiteral(OMBRASTRO_PROGRAM));
    const QDir from = built.dir();
    QStringList files{built.fileName()};
#ifdef Q_OS_WIN
    files += from.entryList({QStringLiteral("*.dll")}, QDir::Files);
    for (const QString &plugins : from.entryList({"platforms", "styles", "imageformats"}, QDir::Dirs)) {
        if (!QDir(folder).mkpath(plugins))
            return {};
        for (const QString &plugin : QDir(from.filePath(plugins)).entryList({QStringLiteral("*.dll")}, QDir::Files))
            files.append(plugins + QLatin1Char('/') + plugin);
    }
#endif
    for (const QString &file : std::as_const(files)) {
        if (!QFile::copy(from.filePath(file), QDir(folder).filePath(file)))
            return {};
    }
    return QDir(folder).filePath(built.fileName());
}

} // namespace

/// The program's command line, run for real without a display.
class TestCommandLine final : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void editOwnWordsWritesOnlyAMissingFile();
    void wordFileBesideAProgramWithoutExampleIsThePlayers();
    void parseGivesActionAndAbsoluteWordFile_data();
    void parseGivesActionAndAbsoluteWordFile();
};

void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // the start of standard output; empty: none
    QTest::addColumn<QString>("err"); // the first line of standard error; empty: none

    const QString help = QStringLiteral("Uso: ombrastro [opzioni]") + kNewline;
    const QString version = QStringLiteral("ombrastro " EXPECTED_VERSION) + kNewline;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();
    QTest::newRow("Qt's own options pass")
        << QStringList{"-platform", "xcb", "-style=fusion", "-reverse", "-session", "s1", "--help"}
        << 0 << help << QString();
    QTest::newRow("help beside a word file") << QStringList{"-p", "animali.txt", "--help"} << 0 << help
                                             << QString();

    const auto refused = [](const char *line) { return QStringLiteral("ombrastro: %1").arg(QLatin1String(line)); };
    QTest::newRow("unknown long option") << QStringList{"--aiuto"} << 2 << QString()
                                         << refused("opzione sconosciuta: --aiuto");
    QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << QString()
                                          << refused("opzione sconosciuta: -x");
    QTest::newRow("--parole without a file") << QStringList{"--parole"} << 2 << QString()
                                             << refused("manca il nome del file dopo --parole");
    QTest::newRow("-p without a file") << QStringList{"-p"} << 2 << QString()
                                       << refused("manca il nome del file dopo -p");
    QTest::newRow("--parole with an empty name") << QStringList{"--parole="} << 2 << QString()
                                                 << refused("manca il nome del file dopo --parole");
    QTest::newRow("a value for a flag") << QStringList{"--version=2"} << 2 << QString()
                                        << refused("l'opzione --version non vuole un valore");
    QTest::newRow("Qt's option without its value") << QStringList{"-platform"} << 2 << QString()
                                                   << refused("manca il valore dopo -platform");
    QTest::newRow("a word that is no option") << QStringList{"animali.txt"} << 2 << QString()
                                              << refused("argomento inatteso: animali.txt");
    QTest::newRow("--parole with --modifica-parole")
        << QStringList{"--parole", "animali.txt", "--modifica-parole"} << 2 << QString()
        << refused("--parole e --modifica-parole non vanno insieme");
}

void TestCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out.left(out.size()), out);
    if (out.isEmpty())
        QCOMPARE(run.out, QString());
    QCOMPARE(run.err.section(kNewline, 0, 0), err);
    // A refusal shows the usage too, in Italian, on standard error.
    if (!err.isEmpty())
        QVERIFY(run.err.contains(kNewline + kNewline + QStringLiteral("Uso: ombrastro [opzioni]") + kNewline));
    if (out.startsWith(QStringLiteral("Uso:"))) {
        for (const char *option : {"-p, --parole FILE", "--modifica-parole", "-h, --help", "-v, --version"})
            QVERIFY2(run.out.contains(QLatin1String(option)), option);
    }
}

void TestCommandLine::editOwnWordsWritesOnlyAMissingFile()
{
    const ProgramsPlayerFolder player;
    if (player.heldWordFile())
        QSKIP("the player's folder holds a word file of the player's, which no test touches");
    const QProcessEnvironment &environment = player.environment();
    const QString playerFile = player.wordFile();
    // Qt's -platform reaches Qt: without it there is no display to start on.
    // The offscreen platform has no editor, so the program gives the path.
    const QStringList arguments{"-platform", "offscreen", "--modifica-parole"};

    Run run = runProgram(arguments, environment);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(playerFile)), qPrintable(run.err));
    QCOMPARE(readFile(playerFile), readFile(QStringLiteral(PROJECT_SOURCE_DIR "/assets/Parole.txt")));

    // A second time the player's file stays as the player wrote it.
    {
        QFile file(playerFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("GIRAFFA\n");
    }
    run = runProgram(arguments, environment);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readFile(playerFile), QByteArray("GIRAFFA\n"));
}

void TestCommandLine::wordFileBesideAProgramWithoutExampleIsThePlayers()
{
    // A program folder of its own, as the portable zip unpacks: the program
    // with a Parole.txt beside it and no example.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = copyProgram(folder.path());
    QVERIFY(!program.isEmpty());
    const QString wordFile = folder.filePath(QStringLiteral("Parole.txt"));
    {
        QFile file(wordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GIRAFFA\r\n");
    }
    const ProgramsPlayerFolder player;
    const bool playerFolderExisted = player.exists();

    // The offscreen platform has no editor: the program names the file it
    // would have opened, the one beside it, and writes nothing.
    const Run run = runProgramAt(program, {"-platform", "offscreen", "--modifica-parole"}, player.environment());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(wordFile)), qPrintable(run.err));
    QCOMPARE(readFile(wordFile), QByteArray("GIRAFFA\r\n"));
    QCOMPARE(player.exists(), playerFolderExisted);
}

void TestCommandLine::parseGivesActionAndAbsoluteWordFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("wordFile");
    QTest::addColumn<CommandLine::Action>("action");
    const QString here = QDir::currentPath();
    QTest::newRow("no option") << QStringList{"ombrastro"} << QString() << CommandLine::Action::Play;
    QTest::newRow("--parole FILE") << QStringList{"ombrastro", "--parole", "animali.txt"}
                                   << here + "/animali.txt" << CommandLine::Action::Play;
    QTest::newRow("-p FILE in a folder above") << QStringList{"ombrastro", "-p", "../liste/verbi.txt"}
                                               << QDir::cleanPath(here + "/../liste/verbi.txt")
                                               << CommandLine::Action::Play;
    // An absolute path as the system writes one: from the root, with its
    // drive on Windows.
    const QString absolute = QDir::rootPath() + QStringLiteral("scuola/animali.txt");
    QTest::newRow("--parole=FILE, absolute") << QStringList{"ombrastro", "--parole=" + absolute}
                                             << absolute << CommandLine::Action::Play;
    QTest::newRow("--modifica-parole") << QStringList{"ombrastro", "--modifica-parole"} << QString()
                                       << CommandLine::Action::EditOwnWords;
}

void TestCommandLine::parseGivesActionAndAbsoluteWordFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, wordFile);
    QFETCH(CommandLine::Action, action);
    const CommandLine commandLine = CommandLine::parse(arguments);
    QCOMPARE(commandLine.action(), action);
    QCOMPARE(commandLine.wordFile(), wordFile);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
