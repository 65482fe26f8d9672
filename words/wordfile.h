// The word-file reader: from the file's bytes to the words a game plays.

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class WordList;

/// An item of the word file that is not stored, with the line it stands on.
struct SkippedItem
{
    enum class Reason {
        TooShort,             ///< a single character: nothing to guess
        DashAtEnd,            ///< begins or ends with "-", which stays in the mask for ever
        UnguessableCharacter, ///< an inner character that no letter key gives
        UnpairedSurrogate,    ///< a UTF-16 surrogate without its partner, anywhere in the item
    };
    int line = 0;   ///< 1-based line number in the file
    QString text;   ///< the item as read, trimmed, in capitals unless its text is broken
    Reason reason = Reason::TooShort;
};

/// What reading the word file gave: the usable words, or why there are none.
struct WordFileResult
{
    enum class Status {
        Ok,           ///< at least one usable word
        NotFound,     ///< no file of that name in any folder searched
        Unreadable,   ///< the file exists but cannot be opened or read
        TooLarge,     ///< larger than kMaxFileBytes; refused before reading it whole
        NoUsableWord, ///< read, but not one item can make a game
    };

    Status status = Status::NotFound;
    QString path;                  ///< the file read, or the last one tried
    QStringList searchedFolders;   ///< the folders looked in, for the message
    QStringList words;             ///< usable words in file order, at most WordList::kCapacity
    QList<SkippedItem> skipped;    ///< unusable items, in file order
    int leftOutBeyondCapacity = 0; ///< usable items after the 2500th, not stored
};

namespace WordFile {

inline constexpr auto kFileName = "Parole.txt";
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;

/// Splits the file's bytes into items and sorts them into usable words and
/// skipped items. Status is Ok or NoUsableWord.
///
/// Encoding: the one a byte-order mark announces (UTF-8, UTF-16 or UTF-32);
/// without a mark UTF-8 when the bytes are valid UTF-8, otherwise
/// Windows-1252. A byte-order mark is never part of a word.
///
/// Items: an item ends at a line end (CR LF, a lone LF or a lone CR) or at a
/// comma, which is consumed with it. Blanks and tabs in front of an item are
/// skipped. An item that begins with a double quote runs to the next double
/// quote, commas included, but never past its line: a quote left open ends
/// with the line, and anything between a closing quote and the next comma or
/// line end is dropped. The end of the file is tested before every read, so
/// a line end after the last item gives no further item.
///
/// Every item is trimmed of white space (blanks, tabs) at both ends and put
/// in capitals. Empty items are dropped without a report. An item that
/// Game::checkPlayable() refuses (one character, "-" at its start or end, a
/// character other than A to Z between its first and last, or a surrogate
/// without its partner, which a UTF-16 file with a broken pair gives) is
/// listed in \c skipped with the line it stands on. An item with such broken
/// text is checked and listed before upper-casing, which would turn the lone
/// surrogate into U+FFFD. Usable items after the first WordList::kCapacity
/// are only counted.
WordFileResult parse(const QByteArray &bytes);

/// Reads and parses the file at \a path; only ever reads it. A file over
/// kMaxFileBytes is refused by its size, and anything but a regular file is
/// Unreadable. Never ends the program.
WordFileResult load(const QString &path);

/// Stores the result's words into \a words from slot 1 and sets the count.
void fillWordList(const WordFileResult &result, WordList &words);

} // namespace WordFile
