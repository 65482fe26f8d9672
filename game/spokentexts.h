// What a screen reader reads to the player of a game window.

#pragma once

#include <QString>

class Game;

/// What a screen reader reads to the player of a game window, in Italian
/// like the rest of the window. Characters are counted as code points.
namespace SpokenTexts {

/// The mask spelled character by character, each "-" named "trattino", so
/// that a screen reader neither skips a run of dashes nor reads it as one sign.
QString spelledMask(const QString &mask);
/// The misses out of the six that lose the game: "2 su 6".
QString errors(int misses);
/// A new game: the length of the word and its first and last characters.
QString newWord(const QString &mask);
/// The result of a guess once its lock is over: the letter found or not,
/// the word as it now stands, the misses; past the six that lose the game,
/// that it is lost.
QString guess(const QString &letter, int hits, const Game &game);
/// Where "Ancora" stands in the window's tab order.
enum class AncoraPlace {
    AfterLetters, ///< after the letter keys, before "Menu"
    AfterMenu,    ///< after "Menu", before the letter keys
};
/// The win or loss message, and where "Ancora" stands in the tab order.
QString endOfGame(const QString &message, AncoraPlace ancora);
/// The name of the gallows drawing: "Forca: 2 errori su 6"; past six
/// misses, the whole drawing's "Forca: 6 errori su 6".
QString gallows(int misses);

} // namespace SpokenTexts
