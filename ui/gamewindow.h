#pragma once

#include "game.h"
#include "gamewindowdesign.h"
#include "randomsource.h"
#include "wordlist.h"

#include <QWidget>

#include <array>
#include <chrono>
#include <memory>

class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;
struct WordFileResult;

/// One game window: 26 letter keys, the masked word, the gallows drawing,
/// "Ancora" and "Menu". Form1, Form2 and Form3 are this class with their
/// own design and word source: the built-in table, the word file, or the
/// word a companion typed.
class GameWindow final : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Form1, Form2, Form3 };

    static constexpr int kLetterCount = 26;

    /// Form1: games on words from the built-in table.
    static std::unique_ptr<GameWindow> createForm1();
    /// Form2: games on the usable words of the word file.
    static std::unique_ptr<GameWindow> createForm2(const WordFileResult &wordFile);
    /// Form3: one game on the companion's entry, upper-cased.
    static std::unique_ptr<GameWindow> createForm3(const QString &companionEntry);

    ~GameWindow() override;

    const Game &game() const { return game_; }
    const WordList &wordList() const { return words_; }
    /// True while the letter keys are locked after a guess.
    bool isLocked() const { return activeLock_ != nullptr; }

    /// How long one second of key lock lasts; shortened by tests and by
    /// the soak run so that they need not wait.
    static void setLockUnit(std::chrono::milliseconds unit);

signals:
    /// "Menu": the window wants to be closed and the start window opened.
    void menuRequested();
    /// "Ancora" on Form3: the next word has to come from the companion.
    void nextCompanionWordRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    GameWindow(Kind kind, const GameWindowDesign &design);

    void createControls(const GameWindowDesign &design);
    void setTabOrder(const GameWindowDesign &design);
    void Form_Load(const WordFileResult *wordFile);
    void NewWord();
    void letterKeyClicked(int index);
    void CheckLetter();
    bool PauseLetters();
    void ShowNextStage();
    void showStage(int stage);
    void loadPicture(QLabel *image, int stage);
    bool showMessageAndPause(const QString &message);
    void Command27_Click();
    void Command28_Click();
    void interruptLock();
    void describeStage();

    const Kind kind_;
    Game game_;
    WordList words_;
    RandomSource random_;
    QString companionEntry_;
    int pauseSeconds_ = 1;
    /// Bumped by every new game and by closing, so that a check interrupted
    /// inside its lock knows that its game is gone.
    quint64 gameSerial_ = 0;
    bool closing_ = false;
    QEventLoop *activeLock_ = nullptr;

    std::array<QPushButton *, kLetterCount> letterKeys_{};
    std::array<QLabel *, 7> images_{};
    QLineEdit *text1_ = nullptr;
    QLineEdit *text2_ = nullptr;
    QLineEdit *text3_ = nullptr;
    QPushButton *command27_ = nullptr;
    QPushButton *command28_ = nullptr;
    QLabel *label1_ = nullptr;
};
