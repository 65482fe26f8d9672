#include "gallowspictures.h"
#include "navigator.h"
#include "wordfile.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(GallowsPictures::programIcon());

    // The program ends when the player closes the one open window.
    Navigator navigator(WordFile::defaultFolders());
    navigator.start();
    return QApplication::exec();
}
