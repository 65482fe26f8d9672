// A new file written whole or not at all, never over another one.
#include "newfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

using SystemFiles::Fault;

namespace {

// Makes \a folder and the folders above it that are missing, the topmost
// first; \a made gets each one made, for taking them back.
NewFile::Outcome makeFolders(const QString &folder, QStringList &made)
{
    QStringList missing;
    for (QString next = folder; !QFileInfo::exists(next);) {
        missing.prepend(next);
        const QString parent = QFileInfo(next).path();
        if (parent == next)
            break;
        next = parent;
    }
    for (const QString &path : std::as_const(missing)) {
        const SystemFiles::Result result = SystemFiles::makeFolder(path);
        // A folder that another program made in the meantime will do.
        if (result.fault == Fault::Exists && QFileInfo(path).isDir())
            continue;
        if (!result.ok()) {
            // A folder that refuses writing is the one above; a name taken
            // by a file is a folder that cannot be made.
            const bool refused = result.fault == Fault::NotWritable;
            return {result.fault == Fault::Exists ? Fault::Other : result.fault, true,
                    refused ? QFileInfo(path).path() : path, result.systemText};
        }
        made.append(path);
    }
    if (!QFileInfo(folder).isDir())
        return {Fault::Other, true, folder, QString()};
    return {};
}

// Removes the folders that makeFolders() made, the deepest first, as long as
// they are empty.
void takeBack(const QStringList &made)
{
    for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
        QDir().rmdir(*folder);
}

// A name beside \a path that no other file has and that the word-file search
// never takes for a word file.
QString temporaryName(const QString &path)
{
    const QFileInfo target(path);
    return target.dir().filePath(QStringLiteral(".%1.%2")
                                     .arg(target.fileName())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

} // namespace

NewFile::Outcome NewFile::write(const QString &path, QByteArrayView bytes)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    QStringList made;
    Outcome outcome = makeFolders(folder, made);
    if (outcome.fault != Fault::None) {
        takeBack(made);
        return outcome;
    }

    QString temporary;
    SystemFiles::Result result;
    // A name that happens to be taken is drawn again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryName(path);
        result = SystemFiles::writeNewFile(temporary, bytes);
        if (result.fault != Fault::Exists)
            break;
    }
    if (result.fault == Fault::Exists)
        result.fault = Fault::Other;
    if (result.ok()) {
        result = SystemFiles::renameWithoutReplacing(temporary, path);
        if (!result.ok())
            QFile::remove(temporary);
    }
    if (!result.ok()) {
        // Exists is the file's own name taken in the meantime: the player's
        // file, which stays as it is.
        takeBack(made);
        return {result.fault, false, folder, result.systemText};
    }
    return {};
}
