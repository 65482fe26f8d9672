// What the word-file tests share: the skipped items as short lines, text in
// UTF-16 with or without its mark, and a file written whole.

#pragma once

#include "wordfile.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringEncoder>
#include <QStringList>

namespace WordFileTesting {

using Status = WordFileResult::Status;

inline const char *reasonName(SkippedItem::Reason reason)
{
    switch (reason) {
    case SkippedItem::Reason::TooShort:
        return "short";
    case SkippedItem::Reason::DashAtEnd:
        return "dash";
    case SkippedItem::Reason::UnguessableCharacter:
        return "inner";
    case SkippedItem::Reason::UnpairedSurrogate:
        return "broken";
    }
    return "?";
}

// "line|short|text", "line|dash|text", "line|inner|text" or
// "line|broken|text": one skipped item, easy to compare.
inline QStringList describe(const QList<SkippedItem> &skipped)
{
    QStringList lines;
    for (const SkippedItem &item : skipped) {
        const char *reason = reasonName(item.reason);
        lines.append(QStringLiteral("%1|%2|%3").arg(item.line).arg(QLatin1String(reason), item.text));
    }
    return lines;
}

inline QByteArray utf16(QStringConverter::Encoding encoding, const QByteArray &mark, const QString &text)
{
    QStringEncoder encoder(encoding);
    return mark + QByteArray(encoder.encode(text));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace WordFileTesting
