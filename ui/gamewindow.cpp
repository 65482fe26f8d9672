// The behaviour of the three game windows: a new word, the guess of a
// letter and its lock, the gallows, the end of a game, and what a screen
// reader is told of each.
#include "gamewindow.h"

#include "gallowspictures.h"
#include "gallowsstages.h"
#include "screendesign.h"
#include "spokentexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

std::chrono::milliseconds g_lockUnit{1000};

// Where the spoken end of a game says "Ancora" is.
SpokenTexts::AncoraPlace ancoraPlaceIn(GameWindowDesign::TabOrder tabOrder)
{
    return tabOrder == GameWindowDesign::TabOrder::LettersFirst ? SpokenTexts::AncoraPlace::AfterLetters
                                                                : SpokenTexts::AncoraPlace::AfterMenu;
}

} // namespace

GameWindow *GameWindow::createForm1(WordList words)
{
    auto *window = new GameWindow(Kind::Form1, GameWindowDesign::form1());
    window->Form_Load(std::move(words));
    return window;
}

GameWindow *GameWindow::createForm2(WordList words)
{
    auto *window = new GameWindow(Kind::Form2, GameWindowDesign::form2());
    window->Form_Load(std::move(words));
    return window;
}

GameWindow *GameWindow::createForm3(const QString &companionEntry)
{
    auto *window = new GameWindow(Kind::Form3, GameWindowDesign::form3());
    window->companionEntry_ = companionEntry;
    window->Form_Load(WordList());
    return window;
}

GameWindow::GameWindow(Kind kind, const GameWindowDesign &design)
    : kind_(kind)
    , design_(design)
    , tabOrder_(design.tabOrder)
{
    // A precise timer: a lock ends within a millisecond or two of its length.
    lockTimer_.setSingleShot(true);
    lockTimer_.setTimerType(Qt::PreciseTimer);
    connect(&lockTimer_, &QTimer::timeout, this, &GameWindow::lockTimeout);
    createControls(design);
    setTabOrder(design);
    connect(qApp, &QApplication::focusChanged, this, &GameWindow::takeBackAnnouncement);
    ScreenDesign::manage(this, design.clientSize, [this](bool touch) { layOut(touch); });
}

// Destroying the controls moves the focus; a window half destroyed must no
// longer hear of it.
GameWindow::~GameWindow()
{
    disconnect(qApp, &QApplication::focusChanged, this, &GameWindow::takeBackAnnouncement);
}

void GameWindow::setLockUnit(std::chrono::milliseconds unit)
{
    g_lockUnit = unit;
}

void GameWindow::Form_Load(WordList words)
{
    random_.seedFromClock();
    // Form3 has none: NewWord takes the companion's entry.
    words_ = std::move(words);
    NewWord();
}

void GameWindow::NewWord()
{
    for (QPushButton *key : letterKeys_)
        key->show();
    showStage(1);
    text1_->clear();
    text2_->clear();
    text3_->clear();

    const QString word = kind_ == Kind::Form3 ? companionEntry_.toUpper() : words_.PickWord(random_);
    if (game_.StartGame(word) == Game::StartResult::Started) {
        text2_->setText(game_.maskedWord());
        fitMaskedWord();
        command27_->hide();
        text1_->hide();
        announce(SpokenTexts::newWord(game_.maskedWord()));
    } else {
        // The word sources hand over playable words only; should one slip
        // through, say so instead of playing a game that cannot be played.
        for (QPushButton *key : letterKeys_)
            key->hide();
        text1_->setText(QStringLiteral("PAROLA NON VALIDA: SERVONO ALMENO DUE LETTERE"));
        text1_->show();
        command27_->show();
    }
    describeStage();
}

void GameWindow::letterKeyClicked(int index)
{
    QPushButton *key = letterKeys_[static_cast<std::size_t>(index)];
    text3_->setText(key->text());
    holdFocusForGuess(key);
    key->hide();
    CheckLetter(key->text());
}

// Hiding or disabling the focused key would hand the focus along the tab
// order, past every locked key on to "Menu", and a screen reader reads each
// step. The window itself holds the focus until the check is over (it
// handles no key of its own); the key that had it, or the one after the
// pressed key, gets it back then.
void GameWindow::holdFocusForGuess(QPushButton *pressed)
{
    QWidget *focused = focusWidget();
    if (!isLetterKey(focused)) {
        focusAfterCheck_ = nullptr;
        return;
    }
    focusAfterCheck_ = focused == pressed ? nextInTabOrder(pressed) : focused;
    setFocus(Qt::OtherFocusReason);
}

bool GameWindow::isLetterKey(const QWidget *widget) const
{
    return std::find(letterKeys_.begin(), letterKeys_.end(), widget) != letterKeys_.end();
}

// The button the tab order reaches from \a from once \a from is hidden:
// the one Qt itself would move the focus to.
QWidget *GameWindow::nextInTabOrder(QWidget *from) const
{
    for (QWidget *next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
        if (next->isVisibleTo(this) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
            return next;
    }
    return nullptr;
}

// The first half of a check: the mask shows the guess at once, then the
// keys lock; continueCheck() does the rest when the lock is over.
void GameWindow::CheckLetter(const QString &letter)
{
    lastLetter_ = letter;
    lastHits_ = game_.RevealLetter(letter);
    text2_->setText(game_.maskedWord());
    pauseSeconds_ = 1;
    PauseLetters(AfterLock::FinishGuess);
}

void GameWindow::PauseLetters(AfterLock next)
{
    for (QPushButton *key : letterKeys_)
        key->setEnabled(false);

    afterLock_ = next;
    lockClock_.start();
    lockTimer_.start(pauseSeconds_ * g_lockUnit);
}

void GameWindow::lockTimeout()
{
    // The lock lasts at least its length, even should the timer fire early.
    const auto left = pauseSeconds_ * g_lockUnit - std::chrono::milliseconds(lockClock_.elapsed());
    if (left.count() > 0) {
        lockTimer_.start(left);
        return;
    }
    for (QPushButton *key : letterKeys_)
        key->setEnabled(true);
    emit lockEnded();
    continueCheck();
    if (!isLocked())
        finishCheck();
}

void GameWindow::continueCheck()
{
    switch (afterLock_) {
    case AfterLock::FinishGuess:
        text3_->clear();
        if (lastHits_ == 0)
            ShowNextStage();
        report_ = SpokenTexts::guess(lastLetter_, lastHits_, game_);
        if (game_.IsWon())
            showMessage(Game::WinMessage(), AfterLock::AfterWin);
        else
            testForLoss();
        return;
    case AfterLock::AfterWin:
        command27_->show();
        report_ += u' ' + SpokenTexts::endOfGame(text1_->text(), ancoraPlaceIn(tabOrder_));
        testForLoss();
        return;
    case AfterLock::AfterLoss:
        command27_->show();
        report_ += u' ' + SpokenTexts::endOfGame(text1_->text(), ancoraPlaceIn(tabOrder_));
        return;
    }
}

// The check is over: the focus goes back to the letters, unless the player
// has moved it meanwhile, and what the check found out is read out.
void GameWindow::finishCheck()
{
    const QPointer<QWidget> target = std::exchange(focusAfterCheck_, nullptr);
    if (target && focusWidget() == this && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
    announce(std::exchange(report_, QString()));
}

// A game can be won and lost at once (the word completed at the sixth
// miss): the loss message then follows the win message and its lock.
void GameWindow::testForLoss()
{
    if (game_.IsLost())
        showMessage(game_.LossMessage(), AfterLock::AfterLoss);
}

void GameWindow::showMessage(const QString &message, AfterLock next)
{
    text1_->setText(message);
    text1_->show();
    pauseSeconds_ = 2;
    PauseLetters(next);
}

// Ends a running lock early: what its check had left to do, or to say, is
// dropped; the focus still goes back to the letters.
void GameWindow::stopLock()
{
    if (!lockTimer_.isActive())
        return;
    lockTimer_.stop();
    for (QPushButton *key : letterKeys_)
        key->setEnabled(true);
    report_.clear();
    finishCheck();
}

void GameWindow::ShowNextStage()
{
    game_.AddMiss();
    // Named before it is shown: a screen reader that meets the new picture
    // as it appears reads its own name, not the one before.
    describeStage();
    const int misses = game_.misses();
    if (misses >= 1 && misses <= GallowsStages::kMissesToLose) {
        QLabel *next = images_[static_cast<std::size_t>(misses)];
        loadPicture(next, misses + 1);
        images_[static_cast<std::size_t>(misses - 1)]->hide();
        next->show();
    }
}

// A picture is decoded when first shown, and again when shown in a square
// of another size than its last (the touch design follows the screen).
void GameWindow::loadPicture(QLabel *image, int stage)
{
    const QPixmap shown = image->pixmap();
    if (shown.isNull() || shown.deviceIndependentSize().toSize() != image->size()
        || shown.devicePixelRatio() != devicePixelRatioF())
        image->setPixmap(GallowsPictures::scaled(stage, image->size(), devicePixelRatioF()));
}

void GameWindow::showStage(int stage)
{
    loadPicture(images_[static_cast<std::size_t>(stage - 1)], stage);
    // Show the new picture before hiding the others, in one go without
    // handling events, so that the square is never empty or doubled on screen.
    images_[static_cast<std::size_t>(stage - 1)]->show();
    for (int other = 1; other <= GallowsStages::kStageCount; ++other) {
        if (other != stage)
            images_[static_cast<std::size_t>(other - 1)]->hide();
    }
}

void GameWindow::Command27_Click()
{
    stopLock();
    if (kind_ == Kind::Form3) {
        // The next word has to come from the companion again.
        game_.ResetMisses();
        emit nextCompanionWordRequested();
        return;
    }
    NewWord();
}

void GameWindow::Command28_Click()
{
    stopLock();
    emit menuRequested();
}

void GameWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    GallowsPictures::prepareInBackground(images_.front()->size(), devicePixelRatioF());
}

void GameWindow::closeEvent(QCloseEvent *event)
{
    stopLock();
    QWidget::closeEvent(event);
}

// The gallows is read by its name, which tells the stage in words.
void GameWindow::describeStage()
{
    const QString name = SpokenTexts::gallows(game_.misses());
    for (QLabel *image : images_)
        image->setAccessibleName(name);
}

// Qt 6.4 has no call that makes a screen reader speak. Orca reads a new
// description of the object it is reading, the focused button: the text is
// put there, and taken back when the focus leaves that button, so that
// coming back to it later does not repeat old news.
void GameWindow::announce(const QString &text)
{
    if (text.isEmpty())
        return;
    emit announced(text);
    QWidget *target = focusWidget();
    if (!target || target == this || (newsReadElsewhere_ && target->hasFocus()))
        return;
    if (target != announcedOn_) {
        takeBackAnnouncement(announcedOn_, target);
        announcedOn_ = target;
        descriptionBefore_ = target->accessibleDescription();
    }
    target->setAccessibleDescription(text);
}

// The news stay with their control while the focus is nowhere in the program
// (the window is being activated, or another program has it), and go once
// another control has the focus.
void GameWindow::takeBackAnnouncement(QWidget *, QWidget *focusNow)
{
    if (!announcedOn_ || !focusNow || focusNow == announcedOn_)
        return;
    announcedOn_->setAccessibleDescription(descriptionBefore_);
    announcedOn_ = nullptr;
}
