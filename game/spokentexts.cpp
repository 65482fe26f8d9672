// What a screen reader reads to the player of a game window.
#include "spokentexts.h"

#include "gallowsstages.h"
#include "game.h"

#include <QStringList>

#include <algorithm>

namespace {

QString character(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

QString SpokenTexts::spelledMask(const QString &mask)
{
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
    // The keys still answer once the game is lost, and each miss still
    // counts; past the six that lose it, the listener hears that it is lost.
    const QString count = game.misses() > GallowsStages::kMissesToLose
        ? QStringLiteral("Errori: più di %1, la partita è persa.").arg(GallowsStages::kMissesToLose)
        : QStringLiteral("Errori: %1.").arg(errors(game.misses()));
    return result + QStringLiteral(" Parola: %1. ").arg(spelledMask(game.maskedWord())) + count;
}

QString SpokenTexts::endOfGame(const QString &message, AncoraPlace ancora)
{
    QString text = message.simplified();
    if (!text.endsWith(u'!') && !text.endsWith(u'.'))
        text += u'.';
    return text
        + (ancora == AncoraPlace::AfterLetters
               ? QStringLiteral(" Per giocare ancora: il pulsante Ancora, dopo le lettere, prima di Menu.")
               : QStringLiteral(" Per giocare ancora: il pulsante Ancora, dopo Menu, prima delle lettere."));
}

QString SpokenTexts::gallows(int misses)
{
    // The drawing stays whole past the six misses that complete it.
    misses = std::min(misses, GallowsStages::kMissesToLose);
    return QStringLiteral("Forca: %1 %2 su %3")
        .arg(misses)
        .arg(misses == 1 ? QStringLiteral("errore") : QStringLiteral("errori"))
        .arg(GallowsStages::kMissesToLose);
}
