// The rules of one game: the mask, a guess, the misses, the win and the loss.
#include "game.h"

#include "gallowsstages.h"

#include <algorithm>
#include <limits>

namespace {

// The end of the character that begins at \a pos, in UTF-16 units. A high
// surrogate followed by a low one is one character; every other unit is one
// character of its own, a lone surrogate included. This is the one reading of
// characters that the engine uses, for the word and for a guess alike, so the
// mask can never count or show them differently.
qsizetype characterEnd(QStringView text, qsizetype pos)
{
    const bool pair = text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate();
    return pos + (pair ? 2 : 1);
}

// Where each character of \a text begins, and the text's end last.
QList<qsizetype> characterStarts(QStringView text)
{
    QList<qsizetype> starts;
    for (qsizetype pos = 0; pos < text.size(); pos = characterEnd(text, pos))
        starts.append(pos);
    starts.append(text.size());
    return starts;
}

QStringView characterAt(QStringView text, const QList<qsizetype> &starts, qsizetype index)
{
    return text.sliced(starts[index], starts[index + 1] - starts[index]);
}

bool isLoneSurrogate(QStringView character)
{
    return character.size() == 1 && character.front().isSurrogate();
}

bool isKeyLetter(QStringView character)
{
    return character.size() == 1 && character.front() >= u'A' && character.front() <= u'Z';
}

} // namespace

Game::WordProblem Game::checkPlayable(const QString &word)
{
    // One pass without a list of the characters: a word-file line can be as
    // long as the file.
    const QStringView text(word);
    qsizetype count = 0;
    qsizetype lastStart = 0;
    bool unguessableInside = false;
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype end = characterEnd(text, pos);
        const QStringView character = text.sliced(pos, end - pos);
        if (isLoneSurrogate(character))
            return WordProblem::UnpairedSurrogate;
        // Every character but the first is inner until a later one follows it.
        if (count > 1 && !isKeyLetter(text.sliced(lastStart, pos - lastStart)))
            unguessableInside = true;
        lastStart = pos;
        ++count;
        pos = end;
    }
    if (count < 2)
        return WordProblem::TooShort;
    if (text.sliced(0, characterEnd(text, 0)) == u"-" || text.sliced(lastStart) == u"-")
        return WordProblem::DashAtEnd;
    return unguessableInside ? WordProblem::UnguessableCharacter : WordProblem::None;
}

Game::StartResult Game::StartGame(const QString &word)
{
    QList<qsizetype> starts = characterStarts(word);
    const qsizetype count = starts.size() - 1;
    if (count < 2)
        return StartResult::WordTooShort;

    secretWord_ = word;
    characterStarts_ = std::move(starts);
    shown_.assign(std::size_t(count), false);
    shown_.front() = true;
    shown_.back() = true;

    // The first character, the dashes from the front of the template (one
    // more for each inner character past its 28), the last character: each
    // character shown is the word's own units.
    const qsizetype innerCount = count - 2;
    const auto templateDashes = std::min<qsizetype>(innerCount, qsizetype(dashTemplate.size()));
    maskedWord_.clear();
    maskedWord_.reserve(secretWord_.size());
    maskedWord_.append(character(0));
    maskedWord_.append(QStringView(dashTemplate.substr(0, std::size_t(templateDashes))));
    maskedWord_.append(QString(innerCount - templateDashes, QLatin1Char('-')));
    maskedWord_.append(character(count - 1));
    misses_ = 0;
    return StartResult::Started;
}

int Game::RevealLetter(const QString &letter)
{
    // The guess is read as the word is: one character, paired or not.
    const bool oneCharacter = !letter.isEmpty() && characterEnd(letter, 0) == letter.size();
    if (!oneCharacter || characterCount() < 3)
        return 0;

    int hits = 0;
    for (qsizetype k = 1; k + 1 < characterCount(); ++k) {
        if (character(k) == QStringView(letter)) {
            shown_[std::size_t(k)] = true;
            ++hits;
        }
    }
    if (hits > 0)
        rebuildMask();
    return hits;
}

QStringView Game::character(qsizetype index) const
{
    return characterAt(secretWord_, characterStarts_, index);
}

// The mask from the word's own units where a character is shown, "-" where
// it is hidden: a revealed character takes exactly the units it has in the word.
void Game::rebuildMask()
{
    maskedWord_.clear();
    maskedWord_.reserve(secretWord_.size());
    for (qsizetype k = 0; k < characterCount(); ++k) {
        if (shown_[std::size_t(k)])
            maskedWord_.append(character(k));
        else
            maskedWord_.append(QLatin1Char('-'));
    }
}

void Game::AddMiss()
{
    // A game has at most 26 checks, so the count cannot overflow; stay safe anyway.
    if (misses_ < std::numeric_limits<qint16>::max())
        ++misses_;
}

bool Game::IsWon() const
{
    return !maskedWord_.contains(QLatin1Char('-'));
}

bool Game::IsLost() const
{
    return misses_ == GallowsStages::kMissesToLose;
}

QString Game::WinMessage()
{
    return QStringLiteral("BRAVISSIMO!!      HAI INDOVINATO!!");
}

QString Game::LossMessage() const
{
    return QStringLiteral("SEI STATO OMBRASTRO! LA PAROLA ERA : ") + secretWord_;
}
