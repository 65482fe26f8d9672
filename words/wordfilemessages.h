// The Italian messages about the word file that the player is shown.

#pragma once

#include <QString>

struct WordFileResult;

/// The Italian messages about the word file that the player is shown.
///
/// Whatever the file holds, a message stays short enough for its box to fit
/// a 1024 x 768 screen: it lists at most kListedItems items, quotes each in
/// at most kQuotedItemLength characters, and shortens long paths in the middle.
namespace WordFileMessages {

/// Items listed one per line; a closing line counts the rest.
inline constexpr int kListedItems = 15;
/// Characters (code points) of an item as quoted, ellipsis included.
inline constexpr int kQuotedItemLength = 40;
/// Characters of a path as quoted; its start and its file name stay.
inline constexpr int kQuotedPathLength = 80;

/// Why no game can be played from the file (any status but Ok), and the
/// folders searched when the file was searched for.
QString problem(const WordFileResult &result);

/// The items left out of a readable file; empty when nothing was left out.
QString warning(const WordFileResult &result);

} // namespace WordFileMessages
