// An empty window of the start window's size, with nothing of the game:
// what any Qt Widgets program costs a browser before it draws its first
// window.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Finestra vuota"));
    window.resize(366, 341);
    window.setVisible(true);
    return QApplication::exec();
}
