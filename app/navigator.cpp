// The navigation between the windows: which window opens, and what it is handed.
#include "navigator.h"

#include "browser.h"
#include "builtinwords.h"
#include "challengewindow.h"
#include "device.h"
#include "gamewindow.h"
#include "inizio.h"
#include "inser.h"
#include "keptlist.h"
#include "ownwordswindow.h"
#include "sharelistwindow.h"
#include "windowmessage.h"
#include "wordfile.h"
#include "wordfilemessages.h"
#include "wordfolders.h"
#include "wordlist.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// A word-file message over \a window; not shown yet.
WindowMessage *createMessage(QWidget *window, QMessageBox::Icon icon, const QString &title,
                             const QString &text)
{
    auto *box = new WindowMessage(icon, title, text, window);
    box->setObjectName(QStringLiteral("wordFileMessage"));
    return box;
}

void showMessage(QWidget *window, QMessageBox::Icon icon, const QString &text)
{
    createMessage(window, icon, window->windowTitle(), text)->showOverWindow();
}

} // namespace

Navigator::Navigator(QStringList wordFileFolders, QObject *parent)
    : QObject(parent)
    , wordFileFolders_(std::move(wordFileFolders))
    , ownWordFile_(OwnWordFile::forThisUser())
{
}

Navigator::~Navigator()
{
    // A window still open when the navigation goes (the tests end that way)
    // goes with it.
    delete open_.data();
}

void Navigator::setWordFile(const QString &path)
{
    wordFile_ = path;
}

void Navigator::setOwnWordFile(const OwnWordFile &ownWordFile)
{
    ownWordFile_ = ownWordFile;
}

void Navigator::setOpenedLink(OpenedLink link)
{
    link_ = std::move(link);
    linkTold_ = false;
}

void Navigator::start()
{
    const bool tell = !linkTold_;
    linkTold_ = true;
    if (link_.brings == OpenedLink::Brings::Word) {
        openForm3(link_.word);
        return;
    }
    openInizio();
    if (!tell)
        return;
    if (link_.brings == OpenedLink::Brings::List) {
        WindowMessage *box = createMessage(open_, QMessageBox::Information, open_->windowTitle(), link_.message);
        box->setObjectName(QStringLiteral("linkListMessage"));
        box->showOverWindow();
    } else if (link_.brings == OpenedLink::Brings::Fault) {
        WindowMessage *box = createMessage(open_, QMessageBox::Warning, open_->windowTitle(), link_.message);
        box->setObjectName(QStringLiteral("linkFaultMessage"));
        box->showOverWindow();
    }
}

QWidget *Navigator::openWindow() const
{
    return open_;
}

void Navigator::open(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    open_ = window;
    // Not show(): in a web page that makes a plain window fill the page,
    // without its title bar.
    Browser::show(window);
}

void Navigator::closeOpenWindow()
{
    if (QWidget *window = open_.data()) {
        open_ = nullptr;
        Browser::leave(window);
    }
}

void Navigator::openInizio()
{
    auto *inizio = new Inizio;
    const auto leaveFor = [this](void (Navigator::*target)()) {
        return [this, target] {
            closeOpenWindow();
            (this->*target)();
        };
    };
    connect(inizio, &Inizio::builtinWordsChosen, this, leaveFor(&Navigator::openForm1));
    connect(inizio, &Inizio::wordFileChosen, this, [this, inizio] { chooseWordFile(inizio); });
    connect(inizio, &Inizio::companionWordChosen, this, leaveFor(&Navigator::openInser));
    open(inizio);
}

void Navigator::openForm1()
{
    WordList words;
    BuiltinWords::loadInto(words);
    GameWindow *form1 = GameWindow::createForm1(std::move(words));
    connectGameWindow(form1);
    open(form1);
}

void Navigator::chooseWordFile(Inizio *inizio)
{
    // The list the page's address brings comes before any other.
    if (link_.brings == OpenedLink::Brings::List) {
        closeOpenWindow();
        openForm2(link_.list);
        return;
    }
    if (!Browser::isBrowser()) {
        // The file is read once the start window has closed.
        closeOpenWindow();
        openForm2(wordFile_.isEmpty() ? WordFile::findAndLoad(wordFileFolders_)
                                      : WordFile::load(wordFile_));
        return;
    }
    // In a web page the file comes from the site, and only once it is there
    // does the start window close. A player who went elsewhere meanwhile
    // stays there.
    Browser::fetchWordFile(inizio, [this, inizio = QPointer<QWidget>(inizio)](const WordFileResult &wordFile) {
        if (!inizio || open_ != inizio)
            return;
        closeOpenWindow();
        openForm2(wordFile);
    });
}

void Navigator::openForm2(const WordFileResult &wordFile)
{
    // Messages name the site's addresses in a web page, the files elsewhere.
    const WordFileResult shown = Browser::asOnSite(wordFile);
    if (wordFile.status != WordFileResult::Status::Ok) {
        // No game can be played from the file: back to the start window, which
        // says what went wrong and where the file was looked for.
        openInizio();
        showMessage(open_, QMessageBox::Warning, WordFileMessages::problem(shown));
        return;
    }
    WordList words;
    WordFile::fillWordList(wordFile, words);
    GameWindow *form2 = GameWindow::createForm2(std::move(words));
    connectGameWindow(form2);
    open(form2);
    if (const QString warning = WordFileMessages::warning(shown); !warning.isEmpty())
        showMessage(form2, QMessageBox::Information, warning);
    // The search fell through to the installed example: the player has no
    // file of their own yet. A file named on the command line was chosen.
    if (wordFile_.isEmpty() && ownWordFile_.isExample(wordFile.path))
        showExampleMessage(form2);
}

void Navigator::showExampleMessage(QWidget *form2)
{
    // A web page has no folder of the player's and no text editor: there the
    // player writes their list in a window of the game.
    WindowMessage *box = createMessage(form2, QMessageBox::Information,
                                       QStringLiteral("Parole di esempio"),
                                       Browser::isBrowser()
                                           ? OwnWordFile::siteExampleMessage(Browser::siteFolder())
                                           : ownWordFile_.exampleMessage());
    box->setObjectName(QStringLiteral("exampleWordsMessage"));
    QPushButton *write = box->addButton(OwnWordFile::writeButtonText(), QMessageBox::AcceptRole);
    write->setObjectName(QStringLiteral("writeOwnWords"));
    box->setDefaultButton(write);
    box->setEscapeButton(QMessageBox::Ok);
    connect(write, &QPushButton::clicked, this,
            [this, form2 = QPointer<QWidget>(form2)] { writeOwnWords(form2); });
    box->showOverWindow();
}

void Navigator::writeOwnWords(QWidget *form2)
{
    if (Browser::isBrowser()) {
        openOwnWords();
        return;
    }
    const OwnWordFile::Outcome outcome = ownWordFile_.createAndOpen();
    if (outcome.status != OwnWordFile::Status::Opened && form2)
        showMessage(form2, QMessageBox::Warning, OwnWordFile::failureMessage(outcome));
}

void Navigator::openOwnWords()
{
    if (auto *open = qobject_cast<OwnWordsWindow *>(open_.data())) {
        open->activateWindow();
        return;
    }
    KeptList &kept = Browser::keptList();
    const auto openWindow = [this, &kept](const QString &startingList) -> OwnWordsWindow * {
        closeOpenWindow();
        auto *window = new OwnWordsWindow(kept, startingList);
        // Shown as a window of the game's, over the list, with the focus on
        // the link.
        connect(window, &OwnWordsWindow::shareRequested, window, [window](const QStringList &words) {
            Browser::show(new ShareListWindow(words, Browser::pageAddress(), window));
        });
        // Closed, it leads back to the start window, where the word-file
        // game plays the list.
        connect(window, &OwnWordsWindow::finished, this, [this, window] {
            if (open_ != window)
                return;
            open_ = nullptr;
            openInizio();
        });
        open(window);
        return window;
    };
    if (link_.brings == OpenedLink::Brings::List) {
        openWindow(QString())->showLinkList(link_.list.words);
        return;
    }
    if (kept.read()) {
        openWindow(QString());
        return;
    }
    // A new list starts from the example, as the desktop's file does.
    Browser::fetchExample(this, [openWindow](const WordFileResult &example) {
        openWindow(example.words.isEmpty() ? QString()
                                           : example.words.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    });
}

void Navigator::openChallenge()
{
    if (auto *open = qobject_cast<ChallengeWindow *>(open_.data())) {
        open->activateWindow();
        return;
    }
    // Words not yet kept are not lost: the player's list asks first, and
    // stays open.
    if (auto *own = qobject_cast<OwnWordsWindow *>(open_.data()); own && own->hasUnkeptChanges()) {
        own->close();
        return;
    }
    closeOpenWindow();
    auto *window = new ChallengeWindow(Browser::pageAddress());
    // Closed, it leads back to the start window.
    connect(window, &ChallengeWindow::finished, this, [this, window] {
        if (open_ != window)
            return;
        open_ = nullptr;
        openInizio();
    });
    open(window);
}

void Navigator::openInser()
{
    auto *inser = new Inser;
    connect(inser, &Inser::wordEntered, this, &Navigator::openForm3);
    open(inser);
}

void Navigator::openForm3(const QString &word)
{
    // Form3 opens while the entry window is still open, and only then does
    // the entry window close.
    QPointer<QWidget> inser = open_;
    GameWindow *form3 = GameWindow::createForm3(word);
    connectGameWindow(form3);
    open(form3);
    if (inser)
        Browser::leave(inser);
}

void Navigator::connectGameWindow(GameWindow *window)
{
    connect(window, &GameWindow::menuRequested, this, &Navigator::leaveForInizio);
    connect(window, &GameWindow::nextCompanionWordRequested, this, &Navigator::leaveForm3ForNextWord);
    connect(window, &GameWindow::announced, this, [](const QString &text) { Device::current().announce(text); });
    window->setNewsReadElsewhere(Browser::isBrowser());
}

void Navigator::leaveForInizio()
{
    closeOpenWindow();
    openInizio();
}

void Navigator::leaveForm3ForNextWord()
{
    closeOpenWindow();
    openInser();
}
