#include "game.h"

#include "gallowsstages.h"

#include <algorithm>
#include <limits>

namespace {

// Where each character of \a text begins, in UTF-16 units, and the text's
// end last. A high surrogate followed by a low one is one character; every
// other unit is one character of its own, a lone surrogate included. This is
// the one reading of characters that the engine uses, for the word and for a
// guess alike, so the mask can never count or show them differently.
QList<qsizetype> characterStarts(QStringView text)
{
    QList<qsizetype> starts;
    starts.reserve(text.size() + 1);
    qsizetype i = 0;
    while (i < text.size()) {
        starts.append(i);
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
    }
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

} // namespace

Game::WordProblem Game::checkPlayable(const QString &word)
{
    const QList<qsizetype> starts = characterStarts(word);
    const qsizetype count = starts.size() - 1;
    for (qsizetype k = 0; k < count; ++k) {
        if (isLoneSurrogate(characterAt(word, starts, k)))
            return WordProblem::UnpairedSurrogate;
    }
    if (count < 2)
        return WordProblem::TooShort;
    if (characterAt(word, starts, 0) == u"-" || characterAt(word, starts, count - 1) == u"-")
        return WordProblem::DashAtEnd;
    for (qsizetype k = 1; k + 1 < count; ++k) {
        const QStringView c = characterAt(word, starts, k);
        if (c.size() != 1 || c.front() < u'A' || c.front() > u'Z')
            return WordProblem::UnguessableCharacter;
    }
    return WordProblem::None;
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
    if (characterStarts(letter).size() != 2 || characterCount() < 3)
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
