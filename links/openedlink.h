// What the page's address brings the game.

#pragma once

#include "wordfile.h"

#include <QString>
#include <QStringView>

/// What the page's address brings the game: a list of words for the
/// word-file game, a friend's word for Form3, a link that cannot be played
/// and why, or nothing.
struct OpenedLink
{
    enum class Brings {
        Nothing, ///< no link of the game's: the page opens as usual
        List,    ///< a list with at least one word to play
        Word,    ///< a word to guess, checked as Inser checks it
        Fault,   ///< a link that cannot be played; message says why
    };

    Brings brings = Brings::Nothing;
    WordFileResult list; ///< the list as the reader made it, for List
    QString word;        ///< the word, for Word
    QString message;     ///< what the player is told as the page opens

    /// The name under which the link's list is shown in messages.
    static QString listName();

    /// What the fragment of the page's address (with or without its "#")
    /// brings.
    static OpenedLink read(QStringView fragment);
};
