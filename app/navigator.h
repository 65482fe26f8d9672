// The navigation between the windows, one open at a time.

#pragma once

#include "openedlink.h"
#include "ownwordfile.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class GameWindow;
class Inizio;
class QWidget;
struct WordFileResult;

/// Opens and closes the five windows, one open at a time. Each window is
/// created anew when it opens and deletes itself when it closes.
///
/// The program ends through Qt's quit on the last window closed: a close box
/// closes the only open window, and the program ends once its handler has
/// returned. A transition closes one window and opens the next within one
/// handler, and showing the new window cancels that quit before it is
/// delivered, so the program never ends between the two steps.
class Navigator final : public QObject
{
    Q_OBJECT

public:
    /// \a wordFileFolders are searched for the word file, in order.
    explicit Navigator(QStringList wordFileFolders, QObject *parent = nullptr);
    ~Navigator() override;

    /// Plays the file at \a path in Form2 instead of searching the folders;
    /// it is read anew at each opening, like a file found by the search.
    void setWordFile(const QString &path);

    /// The player's own file and the example; by default the current user's.
    void setOwnWordFile(const OwnWordFile &ownWordFile);

    /// What the page's address brings: a list that the word-file game plays
    /// before any other, or a friend's word that Form3 plays at the start.
    void setOpenedLink(OpenedLink link);

    /// Program start: opens the start window and nothing else; with a
    /// friend's word from the page's address, Form3 on that word instead.
    /// The first start says what the page's address brings.
    void start();

    /// Opens the window where the player writes their own list, in place of
    /// the window open now; in a web page, where the list is kept.
    void openOwnWords();

    /// Opens the window that makes a friend's word into a link, in place of
    /// the window open now.
    void openChallenge();

    /// The window open now, or null between the two steps of a transition
    /// and once the program has ended.
    QWidget *openWindow() const;

private:
    void openInizio();
    void openForm1();
    void chooseWordFile(Inizio *inizio);
    void openForm2(const WordFileResult &wordFile);
    void openInser();
    void openForm3(const QString &word);
    void leaveForInizio();
    void leaveForm3ForNextWord();
    void connectGameWindow(GameWindow *window);
    void open(QWidget *window);
    void closeOpenWindow();
    void showExampleMessage(QWidget *form2);
    void writeOwnWords(QWidget *form2);

    QStringList wordFileFolders_;
    QString wordFile_;
    OwnWordFile ownWordFile_;
    OpenedLink link_;
    bool linkTold_ = false;
    QPointer<QWidget> open_;
};
