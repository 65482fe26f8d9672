// The desktop's side of the web seam: no page, so each call is plain.
#include "browser.h"

#include "keptlist.h"
#include "wordfile.h"
#include "wordfolders.h"

#include <QWidget>

// On the desktop the program is no web page: the windows take their focus
// as they are shown, the word file is read from the disk, and the program
// ends with its last window.

bool Browser::isBrowser()
{
    return false;
}

void Browser::prepare(PageButtons) {}

QString Browser::pageAddress()
{
    return {};
}

void Browser::show(QWidget *window)
{
    window->setVisible(true);
}

void Browser::leave(QWidget *window)
{
    window->close();
}

QStringList Browser::wordFileFolders()
{
    return {};
}

QString Browser::exampleFolder()
{
    return {};
}

// Calls then before returning, so a caller must have its state ready before it asks; context is
// not needed, as nothing is left pending.
void Browser::fetchWordFile(QObject *, std::function<void(const WordFileResult &)> then)
{
    then(WordFile::findAndLoad());
}

WordFileResult Browser::asOnSite(WordFileResult result)
{
    return result;
}

QString Browser::siteFolder()
{
    return {};
}

void Browser::fetchExample(QObject *, std::function<void(const WordFileResult &)> then)
{
    then(WordFile::findAndLoad({WordFile::exampleFolder()}));
}

KeptList &Browser::keptList()
{
    // Made on first use and the same object on each call, so callers may hold the reference while
    // the program runs.
    static KeptListInMemory kept;
    return kept;
}

