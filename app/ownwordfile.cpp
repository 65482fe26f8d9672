/*
 * Finds, creates and opens the text file in which a player writes their own words, and words the
 * messages about it. path() looks in the player's folder; when it names no file yet,
 * createAndOpen() copies the example there from the other folder, then hands the file to the
 * desktop's editor. The Outcome carries status and path on to failureMessage(), which turns them
 * into a text for the player.
 */
#include "ownwordfile.h"

#include "wordfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

QString nativePath(const QString &path)
{
    // For messages only: on Windows "C:/a/b" is shown as "C:\a\b", elsewhere the text stays as it
    // is. Outcome::path keeps the slashes that Qt's file functions use.
    return QDir::toNativeSeparators(path);
}

const QString kBackToMenu = QStringLiteral(
    "Dopo aver salvato il file, torna al \"Menu\" e premi di nuovo il pulsante "
    "\"Gioca con le Parole che vuoi inserire tu\".");

// Says "averlo", so it has to follow a text that has already named the file.
const QString kPlayedNextTime = QStringLiteral(
    "Dopo averlo salvato, le tue parole si giocano con il pulsante "
    "\"Gioca con le Parole che vuoi inserire tu\".");

// Writes a copy of \a example at \a target, which must not exist yet.
bool copyExample(const QString &example, const QString &target)
{
    QFile source(example);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.read(WordFile::kMaxFileBytes);

    QFile copy(target);
    // NewOnly: a file that appeared in the meantime is left as it is.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // write() may only fill a buffer, so a full disk can show up as late as flush(); both must
    // succeed before the copy counts.
    if (copy.write(bytes) != bytes.size() || !copy.flush()) {
        // Only a file this call has just created is removed.
        copy.remove();
        return false;
    }
    return true;
}

} // namespace

OwnWordFile::OwnWordFile(QString playerFolder, QString exampleFolder)
    : playerFolder_(std::move(playerFolder))
    , exampleFolder_(std::move(exampleFolder))
{
}

OwnWordFile OwnWordFile::forThisUser()
{
    return OwnWordFile(WordFile::playerFolder(), WordFile::exampleFolder());
}

QString OwnWordFile::path() const
{
    // Searched anew at each call. With no word file found, the answer is the name the file will
    // get, so the returned path need not exist.
    const QString existing = WordFile::find({playerFolder_});
    return existing.isEmpty() ? QDir(playerFolder_).filePath(QString::fromLatin1(WordFile::kFileName))
                              : existing;
}

bool OwnWordFile::isExample(const QString &wordFilePath) const
{
    if (wordFilePath.isEmpty())
        return false;
    // Compares folders, not file names: a file directly in exampleFolder_ counts as the example.
    // cleanPath() makes "/a/b/../c" and "/a/c" equal.
    return QDir::cleanPath(QFileInfo(wordFilePath).absolutePath())
           == QDir::cleanPath(QDir(exampleFolder_).absolutePath());
}

OwnWordFile::Outcome OwnWordFile::createAndOpen() const
{
    // NotCreated stands from the start, so early returns that set no status report it. path() is
    // called once, so the check, the copy and the editor all concern one file.
    Outcome outcome{Status::NotCreated, path()};
    if (!QFileInfo(outcome.path).isFile()) {
        const QString example = WordFile::find({exampleFolder_});
        if (example.isEmpty()) {
            outcome.status = Status::ExampleMissing;
            return outcome;
        }
        if (!QDir().mkpath(playerFolder_))
            return outcome;
        // A failed copy may still have lost a race to a file of the player's.
        if (!copyExample(example, outcome.path) && !QFileInfo(outcome.path).isFile())
            return outcome;
    }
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

QString OwnWordFile::failureMessage(const Outcome &outcome)
{
    const QString file = nativePath(outcome.path);
    // There is no default case, so a compiler can point out a Status without a text. Opened gives
    // an empty string, as there is nothing to tell.
    switch (outcome.status) {
    case Status::Opened:
        return {};
    case Status::EditorNotOpened:
        return QStringLiteral("Non riesco ad aprire l'editor di testo.\n\n"
                              "Apri tu con un editor di testo questo file e scrivi le tue parole, "
                              "una per riga, in stampatello:\n  %1\n\n%2")
            .arg(file, kPlayedNextTime);
    case Status::ExampleMissing:
        return QStringLiteral("Non trovo il file di esempio da copiare.\n\n"
                              "Crea tu con un editor di testo questo file e scrivi le tue parole, "
                              "una per riga, in stampatello:\n  %1\n\n%2")
            .arg(file, kPlayedNextTime);
    case Status::NotCreated:
        return QStringLiteral("Non riesco a creare il file:\n  %1\n\n"
                              "Controlla di poter scrivere in quella cartella.")
            .arg(file);
    }
    return {};
}
