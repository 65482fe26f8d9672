// The player's own word file on the desktop, started from the example.
#include "ownwordfile.h"

#include "newfile.h"
#include "wordfile.h"
#include "wordfolders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// For the text shown over a running game, where the player has to go back to the start window
// before the file is read again.
const QString kBackToMenu = QStringLiteral(
    "Dopo aver salvato il file, torna al \"Menu\" e premi di nuovo il pulsante "
    "\"Gioca con le Parole che vuoi inserire tu\".");

// For the failure texts, which main() also prints to the terminal when no game window is open, so
// they mention no menu.
const QString kPlayedNextTime = QStringLiteral(
    "Dopo averlo salvato, le tue parole si giocano con il pulsante "
    "\"Gioca con le Parole che vuoi inserire tu\".");

// Holds because NewFile::write() puts the bytes into a temporary file first. It starts with its
// own blank line, so that it can be appended straight after a sentence.
const QString kNothingWritten = QStringLiteral("\n\nNella cartella non è rimasto nessun file "
                                                "scritto a metà.");

// With no example to copy, the player starts \a file from nothing.
QString writeItYourself(const QString &file)
{
    // Both values go into one arg() call, which fills the places in a single pass: a path that
    // itself contains "%2" stays as it is, where a second arg() would replace it.
    return QStringLiteral("Crea tu con un editor di testo questo file e scrivi le tue parole, "
                          "una per riga, in stampatello:\n  %1\n\n%2")
        .arg(file, kPlayedNextTime);
}

// The system's own words, which may not be Italian, after the program's.
QString systemSays(const QString &systemText)
{
    // An empty text gives an empty string, so callers append the result without checking.
    return systemText.isEmpty() ? QString()
                                : QStringLiteral("\n\n(Il sistema dice: %1)").arg(systemText);
}

} // namespace

// In a web page the player's folder is empty. Of the members that read the folders, the navigation
// then calls only isExample(), which needs the example's alone.
OwnWordFile::OwnWordFile(QString playerFolder, QString exampleFolder)
    : playerFolder_(std::move(playerFolder))
    , exampleFolder_(std::move(exampleFolder))
{
}

OwnWordFile OwnWordFile::forThisUser()
{
    return OwnWordFile(WordFile::playerFolder(), WordFile::exampleFolder());
}

// Searches the folder anew at each call, so the answer can change once a file appears there. A
// file already found wins over the default name, which keeps a second list from being started
// beside it.
QString OwnWordFile::path() const
{
    const QString existing = WordFile::find({playerFolder_});
    return existing.isEmpty() ? QDir(playerFolder_).filePath(QString::fromLatin1(WordFile::kFileName))
                              : existing;
}

bool OwnWordFile::isExample(const QString &wordFilePath) const
{
    if (wordFilePath.isEmpty())
        return false;
    // Compares folders, not file names: whatever lies directly in the example folder counts as the
    // example. Cleaning makes different spellings equal, so "/a/b/../c/list.txt" matches the
    // folder "/a/c/", both becoming "/a/c". Symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(wordFilePath).absolutePath())
           == QDir::cleanPath(QDir(exampleFolder_).absolutePath());
}

OwnWordFile::Outcome OwnWordFile::createAndOpen() const
{
    // The path is fixed once here, so the file that is checked, written, opened and named in a
    // message is the same one. NotCreated stands until a later step replaces it.
    Outcome outcome{Status::NotCreated, path(), {}, {}};
    if (!QFileInfo(outcome.path).isFile()) {
        const QString example = WordFile::find({exampleFolder_});
        if (example.isEmpty()) {
            outcome.status = Status::ExampleMissing;
            return outcome;
        }
        QFile source(example);
        // A failed open leaves its error in source just as a failed read does, so the one test
        // below covers both. Without it, an unreadable example would become an empty or cut-off
        // list of the player's.
        const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        if (source.error() != QFileDevice::NoError) {
            outcome.status = Status::ExampleUnreadable;
            outcome.where = example;
            return outcome;
        }
        const NewFile::Outcome written = NewFile::write(outcome.path, bytes);
        outcome.where = written.folder;
        outcome.systemText = written.systemText;
        // Leaving the switch by break leads on to opening the file; the other outcomes return from
        // inside it.
        switch (written.fault) {
        case SystemFiles::Fault::None:
            break;
        case SystemFiles::Fault::Exists:
            // The player's own file came first, and is the one to open.
            if (QFileInfo(outcome.path).isFile())
                break;
            // The name is taken by something other than a file, such as a folder: nothing can be
            // opened, and the status stays NotCreated.
            return outcome;
        case SystemFiles::Fault::NoRoom:
            outcome.status = Status::NoRoom;
            return outcome;
        case SystemFiles::Fault::NotWritable:
            outcome.status = Status::FolderNotWritable;
            return outcome;
        case SystemFiles::Fault::Other:
            // makeFolders() reports a folder name taken by a file as Other, which is why the
            // FolderNotMade text suggests looking for such a file.
            outcome.status = written.makingFolder ? Status::FolderNotMade : Status::NotCreated;
            return outcome;
        }
    }
    // True means that the system took the request, not that an editor is showing the file.
    // fromLocalFile() keeps a "#" or "?" in the path from being read as a part of the URL.
    outcome.status = QDesktopServices::openUrl(QUrl::fromLocalFile(outcome.path))
                         ? Status::Opened
                         : Status::EditorNotOpened;
    return outcome;
}

QString OwnWordFile::writeButtonText()
{
    return QStringLiteral("Scrivi le tue parole");
}

QString OwnWordFile::exampleMessage() const
{
    return QStringLiteral("Stai giocando con le parole di esempio che vengono con il programma.\n\n"
                          "Le tue parole vanno scritte in questo file:\n  %1\n\n"
                          "Premi \"%2\": il file viene creato con le parole di esempio e si apre "
                          "nell'editor di testo. Scrivi una parola per riga, in stampatello.\n\n%3")
        .arg(nativePath(path()), writeButtonText(), kBackToMenu);
}

QString OwnWordFile::siteExampleMessage(const QString &siteFolder)
{
    // The file name is appended directly, so siteFolder has to end with its slash.
    return QStringLiteral("Stai giocando con le parole di esempio che vengono con il gioco.\n\n"
                          "Premi \"%1\": si apre una finestra dove scrivi le tue parole, una per "
                          "riga, in stampatello. Restano in questo browser e si giocano con il "
                          "pulsante \"Gioca con le Parole che vuoi inserire tu\".\n\n"
                          "Per dare a tutti altre parole, chi cura il sito mette accanto alla pagina "
                          "del gioco un file di testo con questo indirizzo:\n  %2")
        .arg(writeButtonText(), siteFolder + QString::fromLatin1(WordFile::kFileName));
}

QString OwnWordFile::failureMessage(const Outcome &outcome)
{
    const QString file = nativePath(outcome.path);
    switch (outcome.status) {
    case Status::Opened:
        return {};
    case Status::EditorNotOpened:
        return QStringLiteral("Non riesco ad aprire l'editor di testo.\n\n"
                              "Apri tu con un editor di testo questo file e scrivi le tue parole, "
                              "una per riga, in stampatello:\n  %1\n\n%2")
            .arg(file, kPlayedNextTime);
    case Status::ExampleMissing:
        return QStringLiteral("Non trovo il file di esempio da copiare.\n\n") + writeItYourself(file);
    case Status::ExampleUnreadable:
        return QStringLiteral("Non riesco a leggere il file di esempio:\n  %1\n\n")
                   .arg(nativePath(outcome.where))
               + writeItYourself(file);
    case Status::NoRoom:
        return QStringLiteral("Non riesco a creare il file:\n  %1\n\n"
                              "Sul disco non c'è più spazio: è pieno, oppure hai finito lo spazio "
                              "riservato a te. Libera un po' di spazio, per esempio svuotando il "
                              "cestino, poi riprova.%2")
            .arg(file, kNothingWritten);
    case Status::FolderNotWritable:
        return QStringLiteral("Non riesco a creare il file:\n  %1\n\n"
                              "Nella cartella\n  %2\nnon si può scrivere: non hai il permesso, "
                              "oppure il disco è di sola lettura. Chiedi a chi gestisce il computer "
                              "di poterci scrivere, poi riprova.%3")
            .arg(file, nativePath(outcome.where), kNothingWritten);
    // Fails before any file is begun, so the text leaves out kNothingWritten.
    case Status::FolderNotMade:
        return QStringLiteral("Non riesco a creare la cartella:\n  %1\n\n"
                              "in cui va il file:\n  %2\n\n"
                              "Forse al posto della cartella, o di una che la contiene, c'è un file "
                              "con lo stesso nome: controlla, poi riprova.%3")
            .arg(nativePath(outcome.where), file, systemSays(outcome.systemText));
    case Status::NotCreated:
        return QStringLiteral("Non riesco a creare il file:\n  %1\n\n"
                              "Il disco non ha accettato la scrittura. Riprova; se non funziona "
                              "ancora, chiedi aiuto a chi gestisce il computer.%2%3")
            .arg(file, kNothingWritten, systemSays(outcome.systemText));
    }
    return {};
}
