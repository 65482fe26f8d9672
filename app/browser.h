#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;
struct WordFileResult;

/// What the game does differently when it runs in a web page: the one place
/// for it, as systemfiles.h is for the system's files. On the desktop each
/// call does nothing, or does at once what the page does later.
///
/// In the page the word file is the site's own Parole.txt, the file beside
/// the page, and the example is the one the site keeps in esempio/. Both are
/// fetched anew each time the word-file game opens and copied into folders
/// of the program's in-memory file system, where the ordinary reader finds
/// them with its own limits and messages.
namespace Browser {

/// Whether the program runs in a web page.
bool isBrowser();

/// Gets the page ready before the first window opens: the game's fonts, the
/// screen reader's view of the windows, and the page's "Gioca ancora",
/// which calls \a playAgain once the last window has been closed. The
/// program then stays loaded when its last window closes, and the page says
/// that the game is over.
void prepare(std::function<void()> playAgain);

/// Shows \a window at its design size. In the page, the control the window
/// chose for the focus gets it back once the page has activated the window.
void show(QWidget *window);

/// The folders the word-file game searches in the page, in order: the
/// site's and the example's copies. Empty on the desktop.
QStringList wordFileFolders();

/// The folder of the example's copy in the page; empty on the desktop.
QString exampleFolder();

/// Fetches the site's word file and, when the site has none, its example,
/// into wordFileFolders(), and reads it; then hands what the reader made of
/// it to \a then, in a later turn of events, unless \a context has been
/// deleted meanwhile. An answer that is an error or an HTML page counts as a
/// file that cannot be read. On the desktop, where there is nothing to
/// fetch, \a then gets the file found in the default folders at once.
void fetchWordFile(QObject *context, std::function<void(const WordFileResult &)> then);

/// \a result with the copies' paths and folders written as the site's
/// addresses, as the player knows them. Unchanged on the desktop.
WordFileResult asOnSite(WordFileResult result);

/// The address of the folder that holds the page, where the site's
/// Parole.txt belongs; empty on the desktop.
QString siteFolder();

/// Whether "Scrivi le tue parole" can work here: the page has no text
/// editor to open a file in.
bool canWriteOwnWords();

/// Hands \a text to the page's screen reader, which reads it at once.
void announce(const QString &text);

} // namespace Browser
