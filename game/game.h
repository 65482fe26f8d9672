// The rules of one game: the mask, a guess, the misses, the win and the loss.

#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

/// The 28 dashes from whose front every initial mask takes its dashes. A word
/// with more than 28 inner characters gets one further dash for each of them,
/// so that every inner character has its own place in the mask.
inline constexpr std::u16string_view dashTemplate = u"----------------------------";

/// One game of hangman, running or finished. The word's first and last
/// characters are shown from the start; every inner character is hidden
/// behind a "-" until the player guesses it.
///
/// Characters are read from the word's UTF-16 units in one way everywhere:
/// a surrogate pair is one character (an emoji counts as one, as does an
/// accented letter), and so is every other unit, a surrogate without its
/// partner included. Such a lone surrogate stands for itself: the mask shows
/// that very unit, and only a guess of that same unit matches it. The engine
/// keeps every word exactly as given, a leading U+FEFF included; checkPlayable()
/// is where broken text is refused.
class Game
{
public:
    /// Why a word cannot make a game that the letter keys can win.
    enum class WordProblem {
        None,
        TooShort,             ///< fewer than two characters
        DashAtEnd,            ///< a "-" as first or last character: the mask keeps it for ever
        UnguessableCharacter, ///< an inner character other than the capitals A to Z
        UnpairedSurrogate,    ///< a UTF-16 surrogate without its partner: broken text
    };

    /// Checks \a word as the game would play it: its first and last
    /// characters are shown from the start, every inner one must be a key's
    /// letter. A shown "-" would read as a hidden letter, and the win test
    /// would never see the mask free of dashes. Broken text is refused
    /// first, wherever the lone surrogate stands and whatever else is wrong.
    static WordProblem checkPlayable(const QString &word);

    enum class StartResult {
        Started,
        WordTooShort, ///< fewer than two characters: there is nothing to mask
    };

    /// Begins a game on \a word: sets the secret word, builds the mask and
    /// sets the miss count to 0. A word of fewer than two characters (a lone
    /// surrogate is one) is refused and leaves the game unchanged: word,
    /// mask and misses.
    [[nodiscard]] StartResult StartGame(const QString &word);

    /// Shows \a letter (one character, read as the word is) at every inner
    /// position where the word has it, and returns the number of such
    /// positions. The first and the last position are never compared;
    /// comparison is exact and case-sensitive. A text of no or of several
    /// characters matches nothing.
    int RevealLetter(const QString &letter);

    /// Counts one miss.
    void AddMiss();
    /// Sets the miss count back to 0, as a game handed back to the companion does.
    void ResetMisses() { misses_ = 0; }

    /// True while the mask holds no "-".
    bool IsWon() const;
    /// True while the miss count is exactly six; a seventh miss makes it false again.
    bool IsLost() const;

    static QString WinMessage();
    /// The loss message with the secret word appended.
    QString LossMessage() const;

    const QString &secretWord() const { return secretWord_; }
    const QString &maskedWord() const { return maskedWord_; }
    qint16 misses() const { return misses_; }

private:
    qsizetype characterCount() const { return characterStarts_.size() - 1; }
    QStringView character(qsizetype index) const;
    void rebuildMask();

    QString secretWord_;
    QString maskedWord_;
    /// Where each character of secretWord_ begins, in UTF-16 units, and its end last.
    QList<qsizetype> characterStarts_{0};
    /// For each character of secretWord_, whether the mask shows it.
    std::vector<bool> shown_;
    qint16 misses_ = 0;
};
