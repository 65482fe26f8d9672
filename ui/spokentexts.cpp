/*
 * Puts the state of a game into Italian sentences to be read aloud. The functions keep no state:
 * each builds its text from its arguments, and guess() joins the result of a letter to the spelled
 * mask and the count of errors, taken from the game as it stands when called. The limit of errors
 * comes from GallowsStages, so the spoken total follows that constant.
 */
#include "spokentexts.h"

#include "gallowsstages.h"
#include "game.h"

#include <QStringList>

namespace {

QString character(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

QString SpokenTexts::spelledMask(const QString &mask)
{
    // Goes by code points, so a letter outside the basic plane stays whole. "C--A" becomes "C,
    // trattino, trattino, A".
    QStringList parts;
    for (const char32_t c : mask.toUcs4())
        parts << (c == U'-' ? QStringLiteral("trattino") : character(c));
    return parts.join(QStringLiteral(", "));
}

QString SpokenTexts::errors(int misses)
{
    return QStringLiteral("%1 su %2").arg(misses).arg(GallowsStages::kMissesToLose);
}

QString SpokenTexts::newWord(const QString &mask)
{
    const QList<uint> chars = mask.toUcs4();
    // front() and back() below need at least one character.
    if (chars.isEmpty())
        return {};
    return QStringLiteral("Parola di %1 lettere: inizia con %2, finisce con %3.")
        .arg(chars.size())
        .arg(character(chars.front()), character(chars.back()));
}

QString SpokenTexts::guess(const QString &letter, int hits, const Game &game)
{
    QString result;
    if (hits == 0)
        result = QStringLiteral("%1 non c'è.").arg(letter);
    else if (hits == 1)
        result = QStringLiteral("%1 c'è.").arg(letter);
    else
        result = QStringLiteral("%1 c'è %2 volte.").arg(letter).arg(hits);
    // Both texts go into one arg() call, so nothing in the mask can be taken for a place marker.
    return result + QStringLiteral(" Parola: %1. Errori: %2.")
                        .arg(spelledMask(game.maskedWord()), errors(game.misses()));
}

QString SpokenTexts::endOfGame(const QString &message, GameWindowDesign::TabOrder tabOrder)
{
    // Line breaks and runs of spaces become single spaces, so the last character tested is a
    // visible one.
    QString text = message.simplified();
    if (!text.endsWith(u'!') && !text.endsWith(u'.'))
        text += u'.';
    return text
        + (tabOrder == GameWindowDesign::TabOrder::LettersFirst
               ? QStringLiteral(" Per giocare ancora: il pulsante Ancora, dopo le lettere, prima di Menu.")
               : QStringLiteral(" Per giocare ancora: il pulsante Ancora, dopo Menu, prima delle lettere."));
}

QString SpokenTexts::gallows(int misses)
{
    return QStringLiteral("Forca: %1 %2 su %3")
        .arg(misses)
        .arg(misses == 1 ? QStringLiteral("errore") : QStringLiteral("errori"))
        .arg(GallowsStages::kMissesToLose);
}
