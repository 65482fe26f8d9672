/*
 * Stands in for the web page with ordinary Qt calls and the disk. Questions about the page get
 * empty answers, and the word file is read by WordFile and handed over before the call returns.
 * The one state held here is the kept list, which lasts as long as the program.
 */
#include "browser.h"

#include "keptlist.h"
#include "wordfile.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QFileInfo>
#include <QPointer>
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

void Browser::copyText(QObject *context, const QString &text, std::function<void(bool)> then)
{
    QGuiApplication::clipboard()->setText(text);
    // Answers from the event loop, as the page does, and not inside this call. With context as the
    // timer's receiver, deleting it first drops the answer.
    QTimer::singleShot(0, context, [then] { then(true); });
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

void Browser::chooseFile(QObject *context, std::function<void(const ChosenFile &)> then)
{
    // The context may be deleted while the dialog is open, so the callback holds a QPointer, which
    // turns null then. An empty path means that no file was chosen.
    QFileDialog::getOpenFileContent(
        QStringLiteral("Elenchi di parole (*.txt);;Tutti i file (*)"),
        [context = QPointer<QObject>(context), then](const QString &path, const QByteArray &bytes) {
            if (!context || path.isEmpty())
                return;
            ChosenFile file;
            file.name = QFileInfo(path).fileName();
            // A file of exactly kMaxFileBytes is accepted; a larger one is reported with its name
            // and with bytes left empty.
            file.tooLarge = bytes.size() > WordFile::kMaxFileBytes;
            if (!file.tooLarge)
                file.bytes = bytes;
            then(file);
        });
}

void Browser::saveFile(const QByteArray &bytes, const QString &name)
{
    QFileDialog::saveFileContent(bytes, name);
}

void Browser::announce(const QString &) {}
