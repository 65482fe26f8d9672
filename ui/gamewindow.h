// The game window: Form1, Form2 and Form3 in one class.

#pragma once

#include "game.h"
#include "gamewindowdesign.h"
#include "randomsource.h"
#include "wordlist.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>

class QLabel;
class QLineEdit;
class QPushButton;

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

    ~GameWindow() override;

    // Each factory returns a new top-level window, loaded and ready to be
    // shown, that nothing owns yet: the caller takes it.

    /// Form1: games on \a words, the built-in table's.
    [[nodiscard]] static GameWindow *createForm1(WordList words);
    /// Form2: games on \a words, the usable words of the word file.
    [[nodiscard]] static GameWindow *createForm2(WordList words);
    /// Form3: one game on the companion's entry, upper-cased.
    [[nodiscard]] static GameWindow *createForm3(const QString &companionEntry);

    const Game &game() const { return game_; }
    const WordList &wordList() const { return words_; }
    /// True while the letter keys are locked after a guess or a message.
    bool isLocked() const { return lockTimer_.isActive(); }

    /// How long one second of key lock lasts; shortened by tests and by
    /// the soak run so that they need not wait.
    static void setLockUnit(std::chrono::milliseconds unit);

    /// Where something else reads announced() aloud as it comes (a web
    /// page's live region), the focused control is no longer given the same
    /// news to say: only a control that the focus has yet to reach carries
    /// them, for when it gets there.
    void setNewsReadElsewhere(bool elsewhere) { newsReadElsewhere_ = elsewhere; }

signals:
    /// "Menu": the window wants to be closed and the start window opened.
    void menuRequested();
    /// "Ancora" on Form3: the next word has to come from the companion.
    void nextCompanionWordRequested();
    /// What a screen reader is given to read after a guess or at a new word.
    void announced(const QString &text);
    /// A key lock has run its length and the letter keys are enabled again;
    /// the check goes on right after (a message may start the next lock).
    void lockEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    /// What a letter check still has to do when the running lock ends.
    enum class AfterLock {
        FinishGuess,  ///< empty Text3, count a miss, then the win and loss tests
        AfterWin,     ///< offer "Ancora", then the loss test
        AfterLoss,    ///< offer "Ancora"
    };

    GameWindow(Kind kind, const GameWindowDesign &design);

    void createControls(const GameWindowDesign &design);
    void setTabOrder(const GameWindowDesign &design);
    void layOut(bool touch);
    void fitMaskedWord();
    void Form_Load(WordList words);
    void NewWord();
    void letterKeyClicked(int index);
    void holdFocusForGuess(QPushButton *pressed);
    bool isLetterKey(const QWidget *widget) const;
    QWidget *nextInTabOrder(QWidget *from) const;
    void finishCheck();
    void CheckLetter(const QString &letter);
    void PauseLetters(AfterLock next);
    void lockTimeout();
    void continueCheck();
    void testForLoss();
    void showMessage(const QString &message, AfterLock next);
    void stopLock();
    void ShowNextStage();
    void showStage(int stage);
    void loadPicture(QLabel *image, int stage);
    void Command27_Click();
    void Command28_Click();
    void describeStage();
    void announce(const QString &text);
    void takeBackAnnouncement(QWidget *focusLeft, QWidget *focusNow);

    const Kind kind_;
    const GameWindowDesign &design_;
    const GameWindowDesign::TabOrder tabOrder_;
    // Whether the controls stand in the touch design now: only their
    // layout and the masked word's size follow it.
    bool touchDesign_ = false;
    Game game_;
    WordList words_;
    RandomSource random_;
    QString companionEntry_;

    // The key lock: the letter keys are disabled while lockTimer_ runs, and
    // the check goes on with afterLock_ when it fires.
    int pauseSeconds_ = 1;
    QTimer lockTimer_;
    QElapsedTimer lockClock_;
    AfterLock afterLock_ = AfterLock::FinishGuess;
    int lastHits_ = 0;
    QString lastLetter_;
    // What the running check will read out once it is over.
    QString report_;
    // The button whose accessible description carries the last report, and
    // its own description, given back when the focus leaves it.
    QPointer<QWidget> announcedOn_;
    QString descriptionBefore_;
    bool newsReadElsewhere_ = false;
    // Where the focus goes back once a check is over; the window holds it
    // meanwhile.
    QPointer<QWidget> focusAfterCheck_;

    std::array<QPushButton *, kLetterCount> letterKeys_{};
    std::array<QLabel *, 7> images_{};
    QLineEdit *text1_ = nullptr;
    QLineEdit *text2_ = nullptr;
    QLineEdit *text3_ = nullptr;
    QPushButton *command27_ = nullptr;
    QPushButton *command28_ = nullptr;
    QLabel *label1_ = nullptr;
};
