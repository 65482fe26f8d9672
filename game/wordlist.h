// The candidate words of a game window and the draw of one.

#pragma once

#include <QString>

#include <array>

class RandomSource;

/// The candidate words of one game window: slots numbered 1 to kCapacity,
/// of which slots 1 to wordCount() hold the stored words.
class WordList
{
public:
    static constexpr int kCapacity = 2500;

    /// Stores \a word in \a slot (1 to kCapacity). Returns false, storing
    /// nothing, for a slot outside that range.
    [[nodiscard]] bool store(int slot, const QString &word);

    /// The text of \a slot; empty for an unwritten slot or one out of range.
    QString word(int slot) const;

    int wordCount() const { return wordCount_; }
    /// Sets the count of stored words, clamped to 0..kCapacity.
    void setWordCount(int count);

    /// Empties every slot and sets the count to 0.
    void clear();

    /// Picks slot Int(wordCount * r) + 1 with r from \a random; on an empty
    /// list that is slot 1, whose text is empty.
    QString PickWord(RandomSource &random) const;

private:
    std::array<QString, kCapacity> words_;
    int wordCount_ = 0;
};
