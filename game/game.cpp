#include "game.h"

#include "gallowsstages.h"

#include <QList>

#include <limits>

namespace {

std::u32string toCodePoints(const QString &text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.cbegin(), ucs4.cend());
}

QString fromCodePoints(const std::u32string &chars)
{
    return QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size()));
}

} // namespace

Game::WordProblem Game::checkPlayable(const QString &word)
{
    const std::u32string chars = toCodePoints(word);
    if (chars.size() < 2)
        return WordProblem::TooShort;
    if (chars.front() == U'-' || chars.back() == U'-')
        return WordProblem::DashAtEnd;
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
        if (chars[i] < U'A' || chars[i] > U'Z')
            return WordProblem::UnguessableCharacter;
    }
    return WordProblem::None;
}

Game::StartResult Game::StartGame(const QString &word)
{
    std::u32string chars = toCodePoints(word);
    if (chars.size() < 2)
        return StartResult::WordTooShort;

    secretWord_ = word;
    const std::size_t innerCount = chars.size() - 2;
    maskChars_.assign(1, chars.front());
    maskChars_ += dashTemplate.substr(0, innerCount);
    if (innerCount > dashTemplate.size())
        maskChars_.append(innerCount - dashTemplate.size(), U'-');
    maskChars_ += chars.back();
    secretChars_ = std::move(chars);
    maskedWord_ = fromCodePoints(maskChars_);
    misses_ = 0;
    return StartResult::Started;
}

int Game::RevealLetter(const QString &letter)
{
    const std::u32string guess = toCodePoints(letter);
    if (guess.size() != 1 || secretChars_.size() < 3)
        return 0;

    int hits = 0;
    for (std::size_t i = 1; i + 1 < secretChars_.size(); ++i) {
        if (secretChars_[i] == guess.front()) {
            maskChars_[i] = guess.front();
            ++hits;
        }
    }
    if (hits > 0)
        maskedWord_ = fromCodePoints(maskChars_);
    return hits;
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
