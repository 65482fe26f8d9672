// An empty window of the start window's size, with nothing of the game:
// what any Qt Widgets program costs a browser before it draws its first
// window. As the game does in a page, it returns from main() and lives on
// in the page, the browser's event loop its own, its application, window
// and arguments (which Qt keeps) outliving main().
#include <QApplication>
#include <QWidget>

int main(int, char *[])
{
    static int argumentCount = 1;
    static char name[] = "finestra-vuota";
    static char *arguments[] = {name, nullptr};
    new QApplication(argumentCount, arguments);
    auto *window = new QWidget;
    window->setWindowTitle(QStringLiteral("Finestra vuota"));
    window->resize(366, 341);
    window->setVisible(true);
    return 0;
}
