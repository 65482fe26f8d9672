#pragma once

#include <QString>

struct WordFileResult;

/// The Italian messages about the word file that the player is shown.
namespace WordFileMessages {

/// Why no game can be played from the file (any status but Ok), and the
/// folders searched when the file was searched for.
QString problem(const WordFileResult &result);

/// The items left out of a readable file; empty when nothing was left out.
QString warning(const WordFileResult &result);

} // namespace WordFileMessages
