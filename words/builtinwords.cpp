// The built-in word table copied into a word list.
#include "builtinwords.h"

#include "wordlist.h"

#include <QString>

// Sets the word count first, then converts each Latin-1 entry to a QString and stores it in table
// order.
void BuiltinWords::loadInto(WordList &words)
{
    static_assert(kWordCount >= 1 && kWordCount <= WordList::kCapacity,
                  "the table must fit the word list");
    words.setWordCount(kWordCount);
    int slot = 1;
    for (const std::string_view entry : table) {
        // The call stays outside Q_ASSERT, which does not evaluate its condition in release
        // builds.
        const bool stored = words.store(slot++, QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
        Q_ASSERT(stored);
    }
}
