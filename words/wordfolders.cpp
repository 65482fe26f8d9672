// Where the game looks for the word file on each system: the folders in
// their order, the player's own folder and the installed example.
#include "wordfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

QString WordFile::find(const QStringList &folders)
{
    const QString fileName = QString::fromLatin1(kFileName);
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // The names as the folder lists them, so that the path found is
        // spelt as the file is, on a file system that ignores letter case too.
        // Only regular files (or links to one) count: a directory of that
        // name is no word file, and a FIFO would block the reading forever.
        QStringList candidates;
        QDirIterator it(dir.path(), {fileName}, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (!info.isFile() || info.fileName().compare(fileName, Qt::CaseInsensitive) != 0)
                continue;
            if (info.fileName() == fileName)
                return info.filePath();
            candidates.append(info.filePath());
        }
        if (!candidates.isEmpty()) {
            // Several spellings in one folder: take a fixed one, not the
            // order the file system happens to list them in.
            std::sort(candidates.begin(), candidates.end());
            return candidates.constFirst();
        }
    }
    return {};
}

QString WordFile::playerFolder()
{
    if (keepsWordsBesideProgram())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString WordFile::exampleFolder()
{
#ifdef OMBRASTRO_DATA_DIR_FROM_PROGRAM
    if (QCoreApplication::instance()) {
        return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral(OMBRASTRO_DATA_DIR_FROM_PROGRAM)));
    }
#endif
#ifdef OMBRASTRO_DATA_DIR
    return QDir::cleanPath(QStringLiteral(OMBRASTRO_DATA_DIR));
#else
    // A Windows program knows its example only from where it runs.
    return {};
#endif
}

bool WordFile::keepsWordsBesideProgram()
{
    if (!QCoreApplication::instance())
        return false;
    return !QFileInfo(exampleFolder()).isDir() && !find({QCoreApplication::applicationDirPath()}).isEmpty();
}

QStringList WordFile::searchFolders(const QString &programFolder, const QString &exampleFolder)
{
    QStringList folders{QDir::currentPath(), playerFolder()};
    if (!programFolder.isEmpty())
        folders.append(programFolder);
    folders.append(exampleFolder);

    QStringList unique;
    for (const QString &folder : std::as_const(folders)) {
        const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        if (!unique.contains(clean))
            unique.append(clean);
    }
    return unique;
}

QStringList WordFile::defaultFolders()
{
    const QString programFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return searchFolders(programFolder, exampleFolder());
}

WordFileResult WordFile::findAndLoad(const QStringList &folders)
{
    const QString path = find(folders);
    WordFileResult result;
    if (path.isEmpty()) {
        result.status = WordFileResult::Status::NotFound;
        if (!folders.isEmpty())
            result.path = QDir(folders.constLast()).filePath(QString::fromLatin1(kFileName));
    } else {
        result = load(path);
    }
    result.searchedFolders = folders;
    return result;
}
