// Random bytes into the word-file reader: it must neither crash nor hang,
// and whatever it keeps must be a word a game can be played with, as the
// engine's own check decides.
#include "game.h"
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
    return Game::checkPlayable(word) == Game::WordProblem::None;
}

// The reason a skipped item is listed under, as the engine's problem maps to it.
bool reasonMatches(SkippedItem::Reason reason, Game::WordProblem problem)
{
    switch (problem) {
    case Game::WordProblem::None:
        return false;
    case Game::WordProblem::TooShort:
        return reason == SkippedItem::Reason::TooShort;
    case Game::WordProblem::DashAtEnd:
        return reason == SkippedItem::Reason::DashAtEnd;
    case Game::WordProblem::UnguessableCharacter:
        return reason == SkippedItem::Reason::UnguessableCharacter;
    case Game::WordProblem::UnpairedSurrogate:
        return reason == SkippedItem::Reason::UnpairedSurrogate;
    }
    return false;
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
        require(!item.text.isEmpty() && reasonMatches(item.reason, Game::checkPlayable(item.text)));
        previousLine = item.line;
    }

    WordList list;
    WordFile::fillWordList(result, list);
    require(list.wordCount() == result.words.size());
    return 0;
}
