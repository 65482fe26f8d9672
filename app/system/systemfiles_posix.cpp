// The system's files on Linux and other POSIX systems.
#include "systemfiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SystemFiles {

namespace {

Result failure(int error)
{
    Fault fault = Fault::Other;
    switch (error) {
    case EEXIST:
        fault = Fault::Exists;
        break;
    case ENOSPC:
    case EDQUOT:
        fault = Fault::NoRoom;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        fault = Fault::NotWritable;
        break;
    default:
        break;
    }
    return {fault, QString::fromLocal8Bit(std::strerror(error))};
}

Result lastFailure()
{
    return failure(errno);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Makes the new name last through a power cut: the folder's own entry is
// written out. A failure here changes nothing of the file, which is named.
void syncFolderOf(const QString &path)
{
    const QByteArray folder = encoded(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

Result makeFolder(const QString &path)
{
    if (::mkdir(encoded(path).constData(), 0777) != 0)
        return lastFailure();
    return {};
}

Result writeNewFile(const QString &path, QByteArrayView bytes)
{
    const QByteArray name = encoded(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return lastFailure();

    Result result;
    const char *next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            result = lastFailure();
            break;
        }
        next += written;
        left -= written;
    }
    // A disk that takes the bytes into its cache may still refuse them when
    // they are written out, a network home or a quota above all: only a
    // file that has come through fsync and close is whole.
    if (result.ok() && ::fsync(fd) != 0)
        result = lastFailure();
    if (::close(fd) != 0 && result.ok())
        result = lastFailure();
    if (!result.ok())
        ::unlink(name.constData());
    return result;
}

Result renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        syncFolderOf(to);
        return {};
    }
    // A file system or kernel without the flag says so; any other answer is
    // the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return lastFailure();
#endif
    // A second link fails when the name is taken, as the flag would.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        syncFolderOf(to);
        return {};
    }
    return lastFailure();
}

} // namespace SystemFiles
