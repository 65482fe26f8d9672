// Random steps into the engine: words of arbitrary UTF-16, guesses of one or
// two arbitrary units, misses and resets. After every step the game must
// agree with a small model kept here, which reads characters with a decoder
// of its own. The same bytes also go through the word-file reader, and every
// word it keeps is played to its end.
//
// The input is a sequence of steps. Each step begins with one byte b:
//   b % 4 == 0  StartGame: the next two bytes, little-endian, masked to
//               12 bits, give the length n (0 to 4095); then n UTF-16 units,
//               two bytes each, little-endian (fewer when the input ends);
//   b % 4 == 1  RevealLetter with (b / 4) % 3 units, little-endian, as above;
//   b % 4 == 2  AddMiss;
//   b % 4 == 3  ResetMisses.
//
// Two seeds in corpus/game are former findings: utf16le-lone-high-surrogate,
// a UTF-16LE word file whose one word begins with half a pair, and
// leading-feff-casa, the word CASA after a U+FEFF, guessed to its end.
#include "game.h"
#include "wordfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr unsigned kWordLengthMask = 0x0FFF; // words of up to 4095 units
constexpr int kMissesToLose = 6;

// The model's own reading of characters: a high surrogate (D800 to DBFF)
// followed by a low one (DC00 to DFFF) is one character, and every other
// unit is one character by itself.
std::vector<std::u16string> charactersOf(const QString &text)
{
    std::vector<std::u16string> chars;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size) {
            const char16_t next = text[i + 1].unicode();
            if (next >= 0xDC00 && next <= 0xDFFF) {
                chars.push_back(std::u16string{unit, next});
                ++i;
                continue;
            }
        }
        chars.push_back(std::u16string(1, unit));
    }
    return chars;
}

bool isLoneSurrogate(const std::u16string &character)
{
    return character.size() == 1 && character.front() >= 0xD800 && character.front() <= 0xDFFF;
}

// What the game should be, step by step.
struct Model
{
    bool started = false;
    QString word;
    std::vector<std::u16string> chars;
    std::vector<bool> shown;
    int misses = 0;

    QString mask() const
    {
        QString text;
        for (std::size_t k = 0; k < chars.size(); ++k) {
            // Appended as a view of its units: QString::fromUtf16() would take a
            // leading U+FEFF for a byte-order mark and drop it.
            if (shown[k])
                text += QStringView(chars[k]);
            else
                text += QLatin1Char('-');
        }
        return text;
    }

    // A game the letter keys can win: no "-" shown at either end, and only
    // the capitals A to Z in between.
    bool winnableByKeys() const
    {
        if (chars.front() == u"-" || chars.back() == u"-")
            return false;
        for (std::size_t k = 1; k + 1 < chars.size(); ++k) {
            if (chars[k].size() != 1 || chars[k].front() < u'A' || chars[k].front() > u'Z')
                return false;
        }
        return true;
    }
};

void checkAgainst(const Game &game, const Model &model)
{
    require(game.secretWord() == model.word);
    const QString mask = game.maskedWord();
    require(mask == model.mask());
    if (model.started) {
        // The mask keeps the word's length and shows its first and last characters.
        const std::vector<std::u16string> shown = charactersOf(mask);
        require(shown.size() == model.chars.size());
        require(shown.front() == model.chars.front());
        require(shown.back() == model.chars.back());
    }
    require(game.misses() == model.misses);
    require(game.IsWon() == !mask.contains(QLatin1Char('-')));
    require(game.IsLost() == (model.misses == kMissesToLose));
}

// Presses A to Z on a copy of a game just started on \a model's word: the
// game is won exactly when the model says the keys can win it, and the
// engine's own check agrees with both.
void checkWonByKeys(const Game &game, const Model &model)
{
    Game copy = game;
    for (char16_t key = u'A'; key <= u'Z'; ++key)
        copy.RevealLetter(QString(QChar(key)));
    const bool won = copy.IsWon();
    const bool winnable = model.winnableByKeys();
    require(won == winnable);

    bool hasLoneSurrogate = false;
    for (const std::u16string &c : model.chars)
        hasLoneSurrogate = hasLoneSurrogate || isLoneSurrogate(c);

    const Game::WordProblem problem = Game::checkPlayable(model.word);
    require((problem == Game::WordProblem::UnpairedSurrogate) == hasLoneSurrogate);
    require(problem != Game::WordProblem::TooShort);
    if (problem == Game::WordProblem::None)
        require(won);
    if (problem == Game::WordProblem::UnguessableCharacter || problem == Game::WordProblem::DashAtEnd)
        require(!won);
    if (!hasLoneSurrogate)
        require((problem == Game::WordProblem::None) == winnable);
}

void startGame(Game &game, Model &model, const QString &word)
{
    const Game::StartResult result = game.StartGame(word);
    std::vector<std::u16string> chars = charactersOf(word);
    if (chars.size() < 2) {
        // Refused: the game stays exactly as it was.
        require(result == Game::StartResult::WordTooShort);
        const Game::WordProblem problem = Game::checkPlayable(word);
        const bool lone = !chars.empty() && isLoneSurrogate(chars.front());
        require(problem == (lone ? Game::WordProblem::UnpairedSurrogate : Game::WordProblem::TooShort));
        return;
    }
    require(result == Game::StartResult::Started);
    model.started = true;
    model.word = word;
    model.shown.assign(chars.size(), false);
    model.shown.front() = true;
    model.shown.back() = true;
    model.chars = std::move(chars);
    model.misses = 0;
    checkAgainst(game, model);
    checkWonByKeys(game, model);
}

void revealLetter(Game &game, Model &model, const QString &guess)
{
    const int hits = game.RevealLetter(guess);
    const std::vector<std::u16string> guessed = charactersOf(guess);
    int expected = 0;
    if (model.started && guessed.size() == 1) {
        for (std::size_t k = 1; k + 1 < model.chars.size(); ++k) {
            if (model.chars[k] == guessed.front()) {
                model.shown[k] = true;
                ++expected;
            }
        }
    }
    require(hits == expected);
}

class Input
{
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool atEnd() const { return pos_ >= size_; }
    uint8_t byte() { return atEnd() ? 0 : data_[pos_++]; }
    // Up to \a count units, fewer when the input ends.
    QString units(std::size_t count)
    {
        QString text;
        while (count-- > 0 && pos_ + 1 < size_) {
            text += QChar(char16_t(data_[pos_] | (data_[pos_ + 1] << 8)));
            pos_ += 2;
        }
        return text;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Game game;
    Model model;
    checkAgainst(game, model);

    Input input(data, size);
    while (!input.atEnd()) {
        const uint8_t step = input.byte();
        switch (step % 4) {
        case 0: {
            const unsigned low = input.byte();
            const unsigned high = input.byte();
            startGame(game, model, input.units((low | (high << 8)) & kWordLengthMask));
            break;
        }
        case 1:
            revealLetter(game, model, input.units((step / 4) % 3));
            break;
        case 2:
            game.AddMiss();
            if (model.misses < 32767)
                ++model.misses;
            break;
        case 3:
            game.ResetMisses();
            model.misses = 0;
            break;
        }
        checkAgainst(game, model);
    }

    // Every word the reader keeps is played to its end.
    const WordFileResult file =
        WordFile::parse(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &word : file.words) {
        require(Game::checkPlayable(word) == Game::WordProblem::None);
        Game fileGame;
        Model fileModel;
        startGame(fileGame, fileModel, word);
        require(fileModel.started);
        for (char16_t key = u'A'; key <= u'Z'; ++key) {
            revealLetter(fileGame, fileModel, QString(QChar(key)));
            checkAgainst(fileGame, fileModel);
        }
        require(fileGame.IsWon());
    }
    return 0;
}
