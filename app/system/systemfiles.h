// The seam for what each system does with files.

#pragma once

#include <QByteArrayView>
#include <QString>

/// The few file operations that the player's word file needs straight from
/// the operating system, because each failure must keep its cause: Qt's
/// file classes say that a write failed, not that the disk is full. One
/// source file per system implements them; nothing else in the program
/// talks to the system's files directly.
namespace SystemFiles {

enum class Fault {
    None,
    Exists,      ///< the name is taken
    NoRoom,      ///< the disk, or the user's share of it, is full
    NotWritable, ///< no permission to write there, or a read-only disk
    Other,
};

struct Result
{
    Fault fault = Fault::None;
    QString systemText; ///< the system's own words for a failure
    bool ok() const { return fault == Fault::None; }
};

/// Makes the folder \a path inside an existing folder.
Result makeFolder(const QString &path);

/// Writes \a bytes into a new file \a path, never into an existing one, and
/// returns once they are on the disk and the file is closed. A file that it
/// made and could not finish is removed again.
Result writeNewFile(const QString &path, QByteArrayView bytes);

/// Gives the file \a from the name \a to in the same folder, unless a file
/// of that name exists: then it fails with Fault::Exists and both stay.
Result renameWithoutReplacing(const QString &from, const QString &to);

} // namespace SystemFiles
