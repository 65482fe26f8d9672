#include "gallowspictures.h"
#include "navigator.h"
#include "wordfile.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program ends when the player closes the window that is open, not
    // in the moment between closing one window and opening the next.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(GallowsPictures::programIcon());

    Navigator navigator(WordFile::defaultFolders());
    QObject::connect(&navigator, &Navigator::programEnded, &app, [] { QCoreApplication::exit(0); });
    navigator.start();
    return QApplication::exec();
}
