#include "navigator.h"

#include "gamewindow.h"
#include "inizio.h"
#include "inser.h"
#include "wordfile.h"
#include "wordfilemessages.h"

#include <QEvent>
#include <QMessageBox>

namespace {

// Shows a message over \a window without a nested event loop, so that the
// window's own buttons and close box behave as ever once it is read.
void showMessage(QWidget *window, QMessageBox::Icon icon, const QString &text)
{
    auto *box = new QMessageBox(icon, window->windowTitle(), text, QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("wordFileMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

} // namespace

Navigator::Navigator(QStringList wordFileFolders, QObject *parent)
    : QObject(parent)
    , wordFileFolders_(std::move(wordFileFolders))
{
}

Navigator::~Navigator()
{
    // Windows still open when the program ends are ours to free.
    navigating_ = true;
    for (QWidget *window : std::initializer_list<QWidget *>{inizio_, inser_, form1_, form2_, form3_})
        delete window;
}

void Navigator::start()
{
    openInizio();
}

QWidget *Navigator::openWindow() const
{
    for (QWidget *window : std::initializer_list<QWidget *>{inizio_, inser_, form1_, form2_, form3_}) {
        if (window && window->isVisible())
            return window;
    }
    return nullptr;
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    // A close that no transition asked for comes from the close box: the
    // only open window goes, and with it the program.
    if (event->type() == QEvent::Close && !navigating_ && watched->isWidgetType())
        emit programEnded();
    return QObject::eventFilter(watched, event);
}

void Navigator::showWindow(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    window->show();
}

void Navigator::closeWindow(QWidget *window)
{
    if (!window)
        return;
    navigating_ = true;
    window->close();
    navigating_ = false;
}

void Navigator::openInizio()
{
    auto *inizio = new Inizio;
    inizio_ = inizio;
    connect(inizio, &Inizio::builtinWordsChosen, this, [this] {
        closeWindow(inizio_);
        openForm1();
    });
    connect(inizio, &Inizio::wordFileChosen, this, [this] {
        closeWindow(inizio_);
        openForm2();
    });
    connect(inizio, &Inizio::companionWordChosen, this, [this] {
        closeWindow(inizio_);
        openInser();
    });
    showWindow(inizio);
}

void Navigator::openForm1()
{
    form1_ = GameWindow::createForm1().release();
    connectGameWindow(form1_);
    showWindow(form1_);
}

void Navigator::openForm2()
{
    const WordFileResult wordFile = WordFile::findAndLoad(wordFileFolders_);
    if (wordFile.status != WordFileResult::Status::Ok) {
        // No game can be played from the file: back to the start window, which
        // says what went wrong and where the file was looked for.
        openInizio();
        showMessage(inizio_, QMessageBox::Warning, WordFileMessages::problem(wordFile));
        return;
    }
    form2_ = GameWindow::createForm2(wordFile).release();
    connectGameWindow(form2_);
    showWindow(form2_);
    if (const QString warning = WordFileMessages::warning(wordFile); !warning.isEmpty())
        showMessage(form2_, QMessageBox::Information, warning);
}

void Navigator::openInser()
{
    auto *inser = new Inser;
    inser_ = inser;
    connect(inser, &Inser::wordEntered, this, &Navigator::openForm3);
    showWindow(inser);
}

void Navigator::openForm3(const QString &word)
{
    // Form3 opens while the entry window is still open, and only then does
    // the entry window close.
    form3_ = GameWindow::createForm3(word).release();
    connectGameWindow(form3_);
    showWindow(form3_);
    closeWindow(inser_);
}

void Navigator::connectGameWindow(GameWindow *window)
{
    connect(window, &GameWindow::menuRequested, this, [this, window] { leaveGameForMenu(window); });
    connect(window, &GameWindow::nextCompanionWordRequested, this, &Navigator::leaveForm3ForNextWord);
}

void Navigator::leaveGameForMenu(GameWindow *window)
{
    closeWindow(window);
    openInizio();
}

void Navigator::leaveForm3ForNextWord()
{
    closeWindow(form3_);
    openInser();
}
