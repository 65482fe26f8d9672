// The rule for a word that a person gives the game, and what is said of a
// word that breaks it.
#include "companionword.h"

namespace {

constexpr QChar kZeroWidthNoBreakSpace(0xFEFF);

// The entry without the blanks and U+FEFF at either end, which would
// otherwise be the word's first or last character, shown from the start.
QString withoutEdges(const QString &entry)
{
    const auto droppable = [](QChar c) { return c.isSpace() || c == kZeroWidthNoBreakSpace; };
    qsizetype begin = 0;
    qsizetype end = entry.size();
    while (begin < end && droppable(entry[begin]))
        ++begin;
    while (end > begin && droppable(entry[end - 1]))
        --end;
    return entry.sliced(begin, end - begin);
}

} // namespace

CompanionWord::Checked CompanionWord::check(const QString &entry)
{
    Checked checked{withoutEdges(entry), Game::WordProblem::None};
    // Upper-casing turns a surrogate without its partner into U+FFFD, which
    // would hide the broken text: look for it in the entry as typed.
    checked.problem = Game::checkPlayable(checked.word);
    if (checked.problem != Game::WordProblem::UnpairedSurrogate)
        checked.problem = Game::checkPlayable(checked.word.toUpper());
    return checked;
}

QString CompanionWord::problemText(Game::WordProblem problem)
{
    switch (problem) {
    case Game::WordProblem::None:
        break;
    case Game::WordProblem::TooShort:
        return QStringLiteral("Scrivi una parola di almeno due lettere.");
    case Game::WordProblem::DashAtEnd:
        return QStringLiteral("La parola non può cominciare o finire con un trattino \"-\".");
    case Game::WordProblem::UnguessableCharacter:
        return QStringLiteral("Tra la prima e l'ultima lettera usa solo le lettere dalla A alla Z: "
                              "niente spazi, numeri, accenti o apostrofi.");
    case Game::WordProblem::UnpairedSurrogate:
        // Only pasted text can hold half of a character; typing it again mends it.
        return QStringLiteral("La parola contiene un carattere rovinato, forse incollato da un "
                              "altro testo: scrivila di nuovo con la tastiera.");
    }
    return {};
}
