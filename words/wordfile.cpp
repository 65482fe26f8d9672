// The word-file reader: the file's bytes decoded, split into items and sorted
// into the words a game can play and the items it leaves out.
#include "wordfile.h"

#include "game.h"
#include "wordlist.h"

#include <QFile>
#include <QFileInfo>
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
