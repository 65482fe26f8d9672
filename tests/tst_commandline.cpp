#include "commandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

/// Runs the built program with \a arguments and waits for its end.
Run runProgram(const QStringList &arguments, const QProcessEnvironment &environment = withoutDisplay())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(OMBRASTRO_PROGRAM), arguments);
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

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    void parseGivesActionAndAbsoluteWordFile_data();
    void parseGivesActionAndAbsoluteWordFile();
};

void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // the start of standard output; empty: none
    QTest::addColumn<QString>("err"); // the first line of standard error; empty: none

    const QString help = QStringLiteral("Uso: ombrastro [opzioni]\n");
    const QString version = QStringLiteral("ombrastro " EXPECTED_VERSION "\n");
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
    QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), err);
    // A refusal shows the usage too, in Italian, on standard error.
    if (!err.isEmpty())
        QVERIFY(run.err.contains(QStringLiteral("\n\nUso: ombrastro [opzioni]\n")));
    if (out.startsWith(QStringLiteral("Uso:"))) {
        for (const char *option : {"-p, --parole FILE", "--modifica-parole", "-h, --help", "-v, --version"})
            QVERIFY2(run.out.contains(QLatin1String(option)), option);
    }
}

void TestCommandLine::editOwnWordsWritesOnlyAMissingFile()
{
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    const QString playerFile = dataHome.filePath(QStringLiteral("ombrastro/Parole.txt"));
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
    QTest::newRow("--parole=FILE, absolute") << QStringList{"ombrastro", "--parole=/scuola/animali.txt"}
                                             << "/scuola/animali.txt" << CommandLine::Action::Play;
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
