#pragma once

// Where the game looks for the word file on each system, apart from the
// reader itself (wordfile.h).

#include "wordfile.h"

#include <QString>
#include <QStringList>

namespace WordFile {

/// The path of a file named Parole.txt, in any letter case, in the first of
/// \a folders that has one; empty when none has. Only regular files (or
/// links to one) count. Within a folder the exact spelling wins, otherwise
/// the first spelling in code-point order.
QString find(const QStringList &folders);

/// The player's own folder for the program, where their word file belongs:
/// the application's data location (~/.local/share/ombrastro on Linux,
/// %APPDATA%\ombrastro on Windows), or the program's own folder when it
/// keepsWordsBesideProgram(). Follows the application name, so main() sets
/// that first.
QString playerFolder();

/// Whether the program is a folder of its own that brings the player's
/// Parole.txt beside the program and no example (the portable zip, unzipped
/// anywhere): then that file is the player's list, as the start window says.
bool keepsWordsBesideProgram();

/// The installed data folder that holds the example file. It is found from
/// the program's own folder, so that an installed tree moved as a whole
/// still finds its example.
QString exampleFolder();

/// The folders searched, in order and each once: the current directory, the
/// player's own folder, \a programFolder (skipped when empty), then
/// \a exampleFolder.
QStringList searchFolders(const QString &programFolder, const QString &exampleFolder);

/// searchFolders() with the program's own folder and exampleFolder().
QStringList defaultFolders();

/// Finds the file in \a folders and loads it; NotFound lists the folders.
WordFileResult findAndLoad(const QStringList &folders = defaultFolders());

} // namespace WordFile
