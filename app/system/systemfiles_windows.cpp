// The system's files on Windows.
#include "systemfiles.h"

#include <QDir>

#include <algorithm>
#include <string>

#include <windows.h>

// A quota used up on a server's share; older headers lack its name.
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L
#endif

namespace SystemFiles {

namespace {

// Windows allocates the message buffer itself, so the address of the pointer is passed in place of
// a buffer, and LocalFree must release it. A code without a message gives length 0 and falls back
// to its number.
QString systemText(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString result = length ? QString::fromWCharArray(text, int(length)).trimmed()
                            : QStringLiteral("errore %1").arg(error);
    LocalFree(text);
    return result;
}

// A taken name has two codes: CREATE_NEW reports ERROR_FILE_EXISTS, while making a folder or
// moving a file reports ERROR_ALREADY_EXISTS.
Result failure(DWORD error)
{
    Fault fault = Fault::Other;
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        fault = Fault::Exists;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_QUOTA_EXCEEDED:
        fault = Fault::NoRoom;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        fault = Fault::NotWritable;
        break;
    default:
        break;
    }
    return {fault, systemText(error)};
}

// Call this straight after the failed call, since a later system call may overwrite the thread's
// error code.
Result lastFailure()
{
    return failure(GetLastError());
}

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

Result makeFolder(const QString &path)
{
    if (!CreateDirectoryW(native(path).c_str(), nullptr))
        return lastFailure();
    return {};
}

Result writeNewFile(const QString &path, QByteArrayView bytes)
{
    const std::wstring name = native(path);
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // Returning here skips the deletion below, so a file that already held the name stays.
    if (file == INVALID_HANDLE_VALUE)
        return lastFailure();

    Result result;
    const char *next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // WriteFile counts in 32 bits, so the bytes go in pieces of at most 1 MiB: 2,500,000 bytes
        // go as 1,048,576 twice, then 402,848.
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr)) {
            result = lastFailure();
            break;
        }
        next += written;
        left -= written;
    }
    // Only a file whose bytes have reached the disk is whole.
    if (result.ok() && !FlushFileBuffers(file))
        result = lastFailure();
    // The handle is closed even after a failure, and before the deletion, because it was opened
    // without sharing. The first fault is the one reported.
    if (!CloseHandle(file) && result.ok())
        result = lastFailure();
    if (!result.ok())
        DeleteFileW(name.c_str());
    return result;
}

// Write-through delays the return until the move is on the disk, as syncFolderOf() attempts on
// POSIX.
Result renameWithoutReplacing(const QString &from, const QString &to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
    if (!MoveFileExW(native(from).c_str(), native(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return lastFailure();
    return {};
}

} // namespace SystemFiles
