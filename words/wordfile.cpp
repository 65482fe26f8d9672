#include "wordfile.h"

#include "game.h"
#include "wordlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

// The bytes 0x80 to 0x9F in Windows-1252, where it differs from Latin-1: the
// euro sign, curly quotes, dashes and a few letters. The five bytes it leaves
// unassigned read as the control characters of the same value, as Windows
// itself reads them.
constexpr std::array<char16_t, 32> kWindows1252From0x80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Windows-1252 is read here rather than by Qt, which knows it only when
// built with ICU, as Qt for Windows usually is not: the words read the same
// on every system.
QString decodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<uchar>(byte);
        *out++ = QChar(code >= 0x80 && code < 0xA0 ? kWindows1252From0x80[code - 0x80] : char16_t(code));
    }
    return text;
}

// A file with a byte-order mark is read in the encoding it announces; one
// without is UTF-8 when its bytes are valid UTF-8, otherwise Windows-1252,
// which is what a simple editor on an Italian Windows system saves as "ANSI".
QString decode(const QByteArray &bytes)
{
    QString text;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        // The decoder drops the mark itself.
        QStringDecoder decoder(*marked, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = decodeWindows1252(bytes);
    }
    // A byte-order mark never belongs to a word, not even one left in the
    // middle of the text where two files were joined.
    text.remove(QChar(kByteOrderMark));
    return text;
}

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
bool isBlank(QChar c) { return c.isSpace() && !isLineEnd(c); }
bool isDelimiter(QChar c) { return c == u',' || isLineEnd(c); }

// Why an item cannot make a winnable game, if it cannot.
std::optional<SkippedItem::Reason> unusableReason(const QString &item)
{
    switch (Game::checkPlayable(item)) {
    case Game::WordProblem::None:
        return std::nullopt;
    case Game::WordProblem::TooShort:
        return SkippedItem::Reason::TooShort;
    case Game::WordProblem::DashAtEnd:
        return SkippedItem::Reason::DashAtEnd;
    case Game::WordProblem::UnguessableCharacter:
        return SkippedItem::Reason::UnguessableCharacter;
    case Game::WordProblem::UnpairedSurrogate:
        return SkippedItem::Reason::UnpairedSurrogate;
    }
    return std::nullopt;
}

// Reads the next item from position \a pos on, as the delimited reading of
// the word file does, and moves \a pos and \a line past it and its delimiter.
QString readItem(const QString &text, qsizetype &pos, int &line)
{
    const qsizetype size = text.size();
    while (pos < size && isBlank(text[pos]))
        ++pos;

    QString item;
    if (pos < size && text[pos] == u'"') {
        // A quoted item keeps its commas. It never runs past its line: a
        // quote left open would otherwise swallow every following word.
        const qsizetype start = ++pos;
        while (pos < size && text[pos] != u'"' && !isLineEnd(text[pos]))
            ++pos;
        item = text.sliced(start, pos - start);
        if (pos < size && text[pos] == u'"') {
            ++pos;
            // Whatever follows the closing quote up to the delimiter is dropped.
            while (pos < size && !isDelimiter(text[pos]))
                ++pos;
        }
    } else {
        const qsizetype start = pos;
        while (pos < size && !isDelimiter(text[pos]))
            ++pos;
        item = text.sliced(start, pos - start);
    }

    if (pos < size) {
        const QChar delimiter = text[pos++];
        if (delimiter == u'\r' && pos < size && text[pos] == u'\n')
            ++pos;
        if (isLineEnd(delimiter))
            ++line;
    }
    return item;
}

} // namespace

WordFileResult WordFile::parse(const QByteArray &bytes)
{
    WordFileResult result;
    const QString text = decode(bytes);

    qsizetype pos = 0;
    int line = 1;
    // The end-of-file test comes before every read, so a line end after the
    // last item gives no further item.
    while (pos < text.size()) {
        const int itemLine = line;
        const QString asRead = readItem(text, pos, line).trimmed();
        if (asRead.isEmpty())
            continue;
        // Upper-casing turns a surrogate without its partner into U+FFFD, which
        // would hide the broken text: such an item is checked and listed as read.
        const bool broken = Game::checkPlayable(asRead) == Game::WordProblem::UnpairedSurrogate;
        const QString item = broken ? asRead : asRead.toUpper();
        if (const auto reason = unusableReason(item)) {
            result.skipped.append(SkippedItem{itemLine, item, *reason});
        } else if (result.words.size() < WordList::kCapacity) {
            result.words.append(item);
        } else {
            ++result.leftOutBeyondCapacity;
        }
    }

    result.status = result.words.isEmpty() ? WordFileResult::Status::NoUsableWord
                                           : WordFileResult::Status::Ok;
    return result;
}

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

WordFileResult WordFile::load(const QString &path)
{
    WordFileResult failure;
    failure.path = path;

    const QFileInfo info(path);
    if (!info.exists()) {
        failure.status = WordFileResult::Status::NotFound;
        return failure;
    }
    failure.status = WordFileResult::Status::Unreadable;
    if (!info.isFile())
        return failure;
    if (info.size() > kMaxFileBytes) {
        failure.status = WordFileResult::Status::TooLarge;
        return failure;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure;
    // The file may have grown since its size was looked at: never read more
    // than one byte past the limit.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure;
    if (bytes.size() > kMaxFileBytes) {
        failure.status = WordFileResult::Status::TooLarge;
        return failure;
    }

    WordFileResult result = parse(bytes);
    result.path = path;
    return result;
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

void WordFile::fillWordList(const WordFileResult &result, WordList &words)
{
    words.clear();
    const int count = int(std::min<qsizetype>(result.words.size(), WordList::kCapacity));
    for (int slot = 1; slot <= count; ++slot) {
        const bool stored = words.store(slot, result.words.at(slot - 1));
        Q_ASSERT(stored);
        Q_UNUSED(stored);
    }
    words.setWordCount(count);
}
