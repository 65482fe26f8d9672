// The command line: what the program is asked to do, its help and its version.
#include "commandline.h"

#include "wordfile.h"
#include "wordfolders.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

// Without dashes, as the parser wants its names. The refusals in parse() and the text of
// helpText() spell these names out again, so a renamed option must be changed there too.
const QString kWordFileOption = QStringLiteral("parole");
const QString kEditOption = QStringLiteral("modifica-parole");

// The options QGuiApplication, QApplication and the X11 platform read from
// the command line. They are accepted here, unread, so that QApplication can
// take them out; the first list takes a value, the second does not.
const QStringList kQtOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title", "qwindowicon", "icon", "session", "display", "name", "style",
    "stylesheet", "qmljsdebugger"};
// An option belongs here only if it takes no value: were "style" in this list, "-style fusion"
// would leave "fusion" as a stray argument, which parse() refuses.
const QStringList kQtFlags{"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};

// How the option \a name was written among \a arguments, for a message.
QString written(const QStringList &arguments, const QString &name)
{
    // The parser reports names without dashes or value, so both are stripped before comparing: for
    // "colore", the argument "-colore=blu" gives back "-colore". If nothing matches, the name gets
    // two dashes.
    for (const QString &argument : arguments) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        QString bare = option;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (option.startsWith(QLatin1Char('-')) && bare == name)
            return option;
    }
    return QStringLiteral("--") + name;
}

// The Italian reason the parser refused \a arguments. The parser's own
// texts are in English, so only its findings are used.
QString refusal(const QCommandLineParser &parser, const QStringList &arguments,
                const QList<QCommandLineOption> &options)
{
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return QStringLiteral("opzione sconosciuta: %1").arg(written(arguments, unknown.constFirst()));

    // An option that wants a value but comes last, or one given a value it
    // does not take ("--help=si").
    const QString last = arguments.size() > 1 ? arguments.constLast() : QString();
    // The parser doesn't say which option was at fault, so the first one that fits is named: a
    // lone "-p" gives "manca il nome del file dopo -p", and "--help=si" gives "l'opzione --help
    // non vuole un valore".
    for (const QCommandLineOption &option : options) {
        for (const QString &name : option.names()) {
            const bool takesValue = !option.valueName().isEmpty();
            if (takesValue && (last == QLatin1Char('-') + name || last == QStringLiteral("--") + name)) {
                return name == QLatin1String("p") || name == kWordFileOption
                           ? QStringLiteral("manca il nome del file dopo %1").arg(last)
                           : QStringLiteral("manca il valore dopo %1").arg(last);
            }
            if (!takesValue) {
                for (const QString &argument : arguments) {
                    if (argument.startsWith(QLatin1Char('-') + name + QLatin1Char('='))
                        || argument.startsWith(QStringLiteral("--") + name + QLatin1Char('='))) {
                        return QStringLiteral("l'opzione %1 non vuole un valore").arg(written(arguments, name));
                    }
                }
            }
        }
    }
    return QStringLiteral("riga di comando non valida");
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's options are written with one dash ("-platform"): read such a word
    // as one option, not as a row of one-letter ones.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    // The value name is what makes an option take a value, and refusal() relies on it as well. The
    // descriptions stay empty because helpText() is written by hand: a new option must be added
    // there too.
    QList<QCommandLineOption> options{
        QCommandLineOption(QStringList{"p", kWordFileOption}, QString(), QStringLiteral("FILE")),
        QCommandLineOption(kEditOption),
        QCommandLineOption(QStringList{"h", "help"}),
        QCommandLineOption(QStringList{"v", "version"}),
    };
    for (const QString &name : kQtOptionsWithValue)
        options.append(QCommandLineOption(name, QString(), QStringLiteral("valore")));
    for (const QString &name : kQtFlags)
        options.append(QCommandLineOption(name));
    parser.addOptions(options);

    CommandLine result;
    const auto refuse = [&result](QString why) {
        result.action_ = Action::Error;
        result.error_ = std::move(why);
        return result;
    };

    // The first argument must be the program's name, which the parser skips. Unlike process(),
    // parse() only reports failure, so the message and the exit remain ours.
    if (!parser.parse(arguments))
        return refuse(refusal(parser, arguments, options));
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return refuse(QStringLiteral("argomento inatteso: %1").arg(extra.constFirst()));

    // The long name also finds "-h". Help wins over version, and over the clash of options refused
    // below, but not over an unknown option, refused above.
    if (parser.isSet(QStringLiteral("help"))) {
        result.action_ = Action::Help;
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.action_ = Action::Version;
        return result;
    }
    if (parser.isSet(kWordFileOption)) {
        if (parser.isSet(kEditOption))
            return refuse(QStringLiteral("--parole e --modifica-parole non vanno insieme"));
        // With the option repeated, the last value counts. "--parole=" passes the parser with an
        // empty value, hence the check. A relative path starts from the current folder: in
        // /home/u/giochi, "../a.txt" becomes /home/u/a.txt. Whether the file exists is not tested
        // here.
        const QString file = parser.value(kWordFileOption);
        if (file.isEmpty())
            return refuse(QStringLiteral("manca il nome del file dopo --parole"));
        // Absolute, so that every message names the file in full.
        result.wordFile_ = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    }
    if (parser.isSet(kEditOption))
        result.action_ = Action::EditOwnWords;
    return result;
}

QString CommandLine::version()
{
    // The macro must expand to a quoted literal, or QStringLiteral will not compile.
    return QStringLiteral(OMBRASTRO_VERSION);
}

QString CommandLine::versionText()
{
    return QStringLiteral("ombrastro %1\n").arg(version());
}

QString CommandLine::helpText()
{
    // The only %1 is the player's folder, filled in at each call; its length varies, so the line
    // it stands on has no fixed width.
    return QStringLiteral(
               "Uso: ombrastro [opzioni]\n"
               "\n"
               "Il Gioco dell'Ombrastro: indovina la parola nascosta una lettera alla volta.\n"
               "\n"
               "Opzioni:\n"
               "  -p, --parole FILE   il pulsante \"Gioca con le Parole che vuoi inserire tu\"\n"
               "                      fa giocare con le parole di FILE, invece di cercare\n"
               "                      il file Parole.txt\n"
               "  --modifica-parole   crea il tuo file delle parole partendo da quello di\n"
               "                      esempio, se non c'è ancora, lo apre nell'editor di\n"
               "                      testo ed esce\n"
               "  -h, --help          mostra questo aiuto ed esce\n"
               "  -v, --version       mostra la versione ed esce\n"
               "\n"
               "Valgono anche le opzioni di Qt, come -platform, -style, -reverse, -session.\n"
               "\n"
               "Il file Parole.txt (con il nome in maiuscolo o minuscolo) viene cercato,\n"
               "in quest'ordine, nella cartella da cui si avvia il programma, nella tua\n"
               "cartella %1, nella cartella del programma e nella\n"
               "cartella del file di esempio; si usa il primo trovato.\n")
        .arg(QDir::toNativeSeparators(WordFile::playerFolder()));
}
