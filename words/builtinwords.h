// The built-in word table of the game.

#pragma once

#include <array>
#include <string_view>

class WordList;

/// The built-in word table of the game with the program's own words.
namespace BuiltinWords {

inline constexpr int kWordCount = 2173;

/// The table in its fixed order: Italian words in capitals A to Z.
extern const std::array<std::string_view, kWordCount> table;

/// Copies the whole table into \a words, slot k holding entry k - 1, and
/// sets the word count to the table's size.
void loadInto(WordList &words);

} // namespace BuiltinWords
