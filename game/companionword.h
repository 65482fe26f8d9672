#pragma once

// The rule for a word that a person gives the game to guess: the one a
// companion types, and the one a friend's link carries.

#include "game.h"

#include <QString>

namespace CompanionWord {

/// An entry as the game takes it: the word without the blanks and U+FEFF
/// around it, and what is wrong with it, if anything.
struct Checked
{
    QString word;
    Game::WordProblem problem = Game::WordProblem::None;
};

/// Checks \a entry as a word to play. Blanks around it are slips of the
/// hand, and a U+FEFF comes in unseen with text pasted from a file that
/// starts with a byte-order mark: both are dropped from either end. The
/// word is checked in capitals, as the game plays it, except for a
/// surrogate without its partner, which upper-casing would hide.
Checked check(const QString &entry);

/// What the player is told of \a problem (not None), in Italian.
QString problemText(Game::WordProblem problem);

} // namespace CompanionWord
