#include "browser.h"

#include "wordfile.h"

#include <QWidget>

// On the desktop the program is no web page: the windows take their focus
// as they are shown, the word file is read from the disk, and the program
// ends with its last window.

bool Browser::isBrowser()
{
    return false;
}

void Browser::prepare(std::function<void()>) {}

void Browser::show(QWidget *window)
{
    window->setVisible(true);
}

QStringList Browser::wordFileFolders()
{
    return {};
}

QString Browser::exampleFolder()
{
    return {};
}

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

bool Browser::canWriteOwnWords()
{
    return true;
}

void Browser::announce(const QString &) {}
