// The candidate words of a game window and the draw of one.
#include "wordlist.h"

#include "randomsource.h"

#include <algorithm>

// Keeps a fixed array of texts, addressed by slots from 1, beside a count that is set separately:
// store() leaves the count alone, so setWordCount() has to follow before PickWord() can draw the
// added words.
bool WordList::store(int slot, const QString &word)
{
    if (slot < 1 || slot > kCapacity)
        return false;
    words_[static_cast<std::size_t>(slot - 1)] = word;
    return true;
}

QString WordList::word(int slot) const
{
    if (slot < 1 || slot > kCapacity)
        return {};
    return words_[static_cast<std::size_t>(slot - 1)];
}

void WordList::setWordCount(int count)
{
    wordCount_ = std::clamp(count, 0, kCapacity);
}

void WordList::clear()
{
    std::fill(words_.begin(), words_.end(), QString());
    wordCount_ = 0;
}

QString WordList::PickWord(RandomSource &random) const
{
    const double r = random.next();
    const int index = static_cast<int>(wordCount_ * r) + 1;
    // With 3 words, r = 0.5 gives int(1.5) + 1 = slot 2. The max keeps the bound at 1 for an empty
    // list.
    return word(std::min(index, std::max(wordCount_, 1)));
}
