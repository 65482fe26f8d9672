// The program's start: the command line, the page's seam, then the navigation.
#include "browser.h"
#include "commandline.h"
#include "gallowspictures.h"
#include "navigator.h"
#include "openedlink.h"
#include "ownwordfile.h"
#include "wordfile.h"
#include "wordfolders.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The arguments as Qt keeps them: it reads argc and argv for as long as the
// application lives, which in a web page is longer than main() and its
// arguments.
struct KeptArguments
{
    KeptArguments(int argc, char *argv[])
        : count(argc)
    {
        for (int i = 0; i < argc; ++i)
            texts.emplace_back(argv[i]);
        for (QByteArray &text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }

    int count;
    std::vector<QByteArray> texts;
    std::vector<char *> pointers;
};

} // namespace

int main(int argc, char *argv[])
{
    // The name gives the player's folder, ~/.local/share/ombrastro; there
    // is no organisation name to put in front of it.
    QCoreApplication::setApplicationName(QStringLiteral("ombrastro"));
    QCoreApplication::setApplicationVersion(CommandLine::version());

    // Read before QApplication, which needs a display: the help and the
    // version need none.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::parse(arguments);
    switch (commandLine.action()) {
    case CommandLine::Action::Help:
        print(stdout, CommandLine::helpText());
        return 0;
    case CommandLine::Action::Version:
        print(stdout, CommandLine::versionText());
        return 0;
    case CommandLine::Action::Error:
        print(stderr, QStringLiteral("ombrastro: %1\n\n").arg(commandLine.error()));
        print(stderr, CommandLine::helpText());
        return 2;
    case CommandLine::Action::Play:
    case CommandLine::Action::EditOwnWords:
        break;
    }

    static KeptArguments kept(argc, argv);
    auto app = std::make_unique<QApplication>(kept.count, kept.pointers.data());
    // Desktops, Wayland ones too, match the windows to the desktop entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrastro"));
    QApplication::setWindowIcon(GallowsPictures::programIcon());

    if (commandLine.action() == CommandLine::Action::EditOwnWords) {
        const OwnWordFile::Outcome outcome = OwnWordFile::forThisUser().createAndOpen();
        if (outcome.status == OwnWordFile::Status::Opened)
            return 0;
        print(stderr, OwnWordFile::failureMessage(outcome) + QLatin1Char('\n'));
        return 1;
    }

    // The program ends when the player closes the one open window; a web
    // page stays, and its "Gioca ancora" opens the start window again.
    auto navigation = std::make_unique<Navigator>(WordFile::defaultFolders());
    Navigator *navigator = navigation.get();
    if (!commandLine.wordFile().isEmpty())
        navigator->setWordFile(commandLine.wordFile());
    if (Browser::isBrowser()) {
        navigator->setOwnWordFile(OwnWordFile(QString(), Browser::exampleFolder()));
        // A list or a friend's word in the page's address, after its "#".
        const QString address = Browser::pageAddress();
        const qsizetype hash = address.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            navigator->setOpenedLink(OpenedLink::read(QStringView(address).sliced(hash + 1)));
    }
    Browser::prepare({[navigator] { navigator->start(); }, [navigator] { navigator->openOwnWords(); },
                      [navigator] { navigator->openChallenge(); }});
    navigator->start();
    if (Browser::isBrowser()) {
        // A web page's event loop is the browser's own: the program returns
        // from here and lives on in the page, its state left on the heap.
        static_cast<void>(navigation.release());
        static_cast<void>(app.release());
        return 0;
    }
    return QApplication::exec();
}
