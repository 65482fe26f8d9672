// The seam for what the game does differently in a web page.

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class KeptList;
class QObject;
class QWidget;
struct WordFileResult;

/// What the game does differently when it runs in a web page: the one place
/// for it, as systemfiles.h is for the system's files, and device.h for what
/// a window asks of the device. On the desktop each
/// call does nothing, or does at once what the page does later.
///
/// In the page the word file is the player's own list, kept in the browser,
/// or else the site's own Parole.txt, the file beside the page, or else the
/// example that the site keeps in esempio/. The site's files are fetched
/// anew each time the word-file game opens; each is copied into a folder of
/// the program's in-memory file system, where the ordinary reader finds it
/// with its own limits and messages.
namespace Browser {

/// Whether the program runs in a web page.
bool isBrowser();

/// What the page's own buttons call.
struct PageButtons
{
    std::function<void()> playAgain;      ///< "Gioca ancora", once the last window has closed
    std::function<void()> writeOwnWords;  ///< "Scrivi le tue parole"
    std::function<void()> challengeFriend; ///< "Sfida un amico"
};

/// Gets the page ready before the first window opens: the game's fonts, the
/// screen reader's view of the windows and the page's own \a buttons. The
/// program then stays loaded when its last window closes, and the page says
/// that the game is over.
void prepare(PageButtons buttons);

/// The page's address, its fragment included; empty on the desktop.
QString pageAddress();

/// Shows \a window at its design size. In the page, the control the window
/// chose for the focus gets it back once the page has activated the window.
void show(QWidget *window);

/// Closes \a window, which the window shown next replaces: at once on the
/// desktop; in the page, once the next window's control has the page's
/// focus, and unseen meanwhile, so that a screen reader follows the focus
/// from the one window into the next and says the next window's title.
void leave(QWidget *window);

/// The folders the word-file game searches in the page, in order: the
/// copies of the player's kept list, of the site's file and of the example.
/// Empty on the desktop.
QStringList wordFileFolders();

/// The folder of the example's copy in the page; empty on the desktop.
QString exampleFolder();

/// Reads the player's kept list or, when there is none, fetches the site's
/// word file and, when the site has none, its example, into
/// wordFileFolders(), and reads it; then hands what the reader made of it to
/// \a then, in a later turn of events, unless \a context has been deleted
/// meanwhile. An answer that is an error or an HTML page counts as a file
/// that cannot be read. On the desktop, where there is nothing to fetch,
/// \a then gets the file found in the default folders at once.
void fetchWordFile(QObject *context, std::function<void(const WordFileResult &)> then);

/// Fetches the site's example and hands what the reader made of it to
/// \a then, as fetchWordFile() does; on the desktop the installed example.
void fetchExample(QObject *context, std::function<void(const WordFileResult &)> then);

/// Where the player's own list is kept: in the page, the browser's storage
/// for the site; on the desktop, where the list is a file, only in memory.
KeptList &keptList();

/// \a result with the copies' paths and folders written as the site's
/// addresses, as the player knows them. Unchanged on the desktop.
WordFileResult asOnSite(WordFileResult result);

/// The address of the folder that holds the page, where the site's
/// Parole.txt belongs; empty on the desktop.
QString siteFolder();

} // namespace Browser
