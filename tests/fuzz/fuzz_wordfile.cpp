// Random bytes into the word-file reader: it must neither crash nor hang,
// and whatever it keeps must be a word a game can be played with.
#include "wordfile.h"
#include "wordlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isPlayable(const QString &word)
{
    const QList<uint> chars = word.toUcs4();
    if (chars.size() < 2)
        return false;
    if (chars.front() == '-' || chars.back() == '-')
        return false;
    for (qsizetype i = 1; i + 1 < chars.size(); ++i) {
        if (chars[i] < 'A' || chars[i] > 'Z')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    const WordFileResult result = WordFile::parse(bytes);

    require(result.words.size() <= WordList::kCapacity);
    require(result.leftOutBeyondCapacity >= 0);
    require(result.leftOutBeyondCapacity == 0 || result.words.size() == WordList::kCapacity);
    require((result.status == WordFileResult::Status::Ok) == !result.words.isEmpty());
    for (const QString &word : result.words) {
        require(isPlayable(word));
        require(word == word.toUpper());
        require(!word.contains(QChar(0xFEFF)));
    }
    int previousLine = 1;
    for (const SkippedItem &item : result.skipped) {
        require(item.line >= previousLine);
        require(!item.text.isEmpty() && !isPlayable(item.text));
        previousLine = item.line;
    }

    WordList list;
    WordFile::fillWordList(result, list);
    require(list.wordCount() == result.words.size());
    return 0;
}
