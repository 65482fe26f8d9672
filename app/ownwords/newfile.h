// A new file written whole or not at all, never over another one.

#pragma once

#include "systemfiles.h"

#include <QByteArrayView>
#include <QString>

/// A file written whole or not at all, and never over another one: the
/// bytes go into a temporary file in the same folder, which takes the
/// file's name only once it is complete on the disk. Whatever fails, no
/// file or folder made on the way is left behind.
class NewFile final
{
public:
    struct Outcome
    {
        /// None: written. Exists: a file of that name was there first and
        /// is left as it is.
        SystemFiles::Fault fault = SystemFiles::Fault::None;
        /// The failure came while making the folders on the file's path.
        bool makingFolder = false;
        /// The folder of a failure: the one that could not be made, or the
        /// one that could not be written into.
        QString folder;
        QString systemText;
    };

    /// Writes \a bytes as the new file \a path, making its missing folders.
    static Outcome write(const QString &path, QByteArrayView bytes);
};
