// Timings and memory of the running windows, on a real X server (xcb).
// Not a test: run it on an optimised build without sanitizers, under Xvfb.
//
//   bench_windows open Form1|Form2|Form3 [REOPENINGS]
//       time from creating the window to its first frame painted, the first
//       time in this process (after the start window, as in the program) and
//       then on every reopening (Form2 reads a word file of 2500 words as
//       part of its opening)
//   bench_windows cold Form1|Form2|Form3 [REOPENINGS]
//       the same with the game window as the first window of the process
//   bench_windows lock [LOCKS]
//       process CPU time spent during real one-second key locks, and how late
//       each lock ends
//   bench_windows session
//       peak resident memory after a scripted session over every window
//   bench_windows message [REPEATS]
//       time from the start window's second button to the first frame of the
//       word-file message, for a 900 KB Parole.txt of one line "A BA BA ..."
//       that holds no usable word: the file is found, read and parsed, and
//       the message composed and painted; first in this process, then the
//       median of the repeats
//   bench_windows bare
//       shows an empty window and waits: the yardstick for the start-up time
//
// Every mode prints "key value" lines that scripts/bench collects.
#include "builtinwords.h"
#include "fullwordfile.h"
#include "gamewindow.h"
#include "inizio.h"
#include "navigator.h"
#include "wordfile.h"
#include "wordfolders.h"
#include "wordlist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &tv) { return double(tv.tv_sec) * 1e3 + double(tv.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

// Notes when a given top-level widget has been painted.
class PaintWatcher final : public QObject
{
public:
    QObject *target = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == target && event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Handles events until \a window has been painted once; the painting and
// the flush to the server happen inside the event that started it, so the
// frame is complete when processEvents() returns.
bool waitForFirstFrame(PaintWatcher &watcher, QWidget *window)
{
    QElapsedTimer guard;
    guard.start();
    watcher.target = window;
    watcher.painted = false;
    while (!watcher.painted && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return watcher.painted;
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void writeWordFile(const QString &folder)
{
    const QByteArray bytes = fullWordFile();
    QFile file(folder + QLatin1Char('/') + QLatin1String(WordFile::kFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the word file");
}

std::unique_ptr<GameWindow> createWindow(const QString &form, const QString &folder)
{
    if (form == QLatin1String("Form1")) {
        // The window's opening as the navigation makes it: the table first.
        WordList table;
        BuiltinWords::loadInto(table);
        return std::unique_ptr<GameWindow>(GameWindow::createForm1(std::move(table)));
    }
    if (form == QLatin1String("Form2")) {
        WordList words;
        WordFile::fillWordList(WordFile::findAndLoad({folder}), words);
        return std::unique_ptr<GameWindow>(GameWindow::createForm2(std::move(words)));
    }
    return std::unique_ptr<GameWindow>(GameWindow::createForm3(QStringLiteral("ombrastro")));
}

int benchOpen(const QString &form, int reopenings, bool afterStartWindow)
{
    QTemporaryDir folder;
    writeWordFile(folder.path());
    PaintWatcher watcher;
    qApp->installEventFilter(&watcher);

    if (afterStartWindow) {
        // As in the program, the start window has been shown and closed
        // before the first game window opens: the toolkit's own start-up
        // (fonts, style, the connection to the server) is behind us.
        auto inizio = std::make_unique<Inizio>();
        inizio->show();
        waitForFirstFrame(watcher, inizio.get());
        inizio.reset();
        settle(30);
    }

    std::vector<double> reopened;
    for (int i = 0; i <= reopenings; ++i) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<GameWindow> window = createWindow(form, folder.path());
        const double created = double(timer.nsecsElapsed()) / 1e6;
        window->show();
        if (!waitForFirstFrame(watcher, window.get())) {
            std::fprintf(stderr, "%s was never painted\n", qPrintable(form));
            return 1;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i == 0)
            std::printf("first %.2f\nfirst-created %.2f\n", ms, created);
        else
            reopened.push_back(ms);
        window.reset();
        settle(30);
    }
    std::printf("reopen %.2f\n", median(reopened));
    return 0;
}

int benchLock(int locks)
{
    GameWindow::setLockUnit(1000ms);
    // "CANE" and five letters that miss it: each press is one plain lock,
    // with no message and no loss.
    std::unique_ptr<GameWindow> window(GameWindow::createForm3(QStringLiteral("CANE")));
    window->show();
    settle(300);
    const QString misses = QStringLiteral("BDFGH");
    std::vector<double> cpu, late;
    for (int i = 0; i < std::min(locks, int(misses.size())); ++i) {
        auto *key = window->findChild<QPushButton *>(
            QStringLiteral("Command%1").arg(misses.at(i).unicode() - u'A' + 1));
        // The process sleeps in the event loop until the lock ends.
        QEventLoop untilUnlocked;
        QObject::connect(window.get(), &GameWindow::lockEnded, &untilUnlocked, &QEventLoop::quit);
        const double cpuBefore = cpuMs();
        QElapsedTimer timer;
        timer.start();
        key->click();
        untilUnlocked.exec();
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        cpu.push_back(cpuMs() - cpuBefore);
        late.push_back(elapsed - 1000.0);
        std::printf("lock %d: cpu %.2f ms, late %.2f ms\n", i + 1, cpu.back(), late.back());
        settle(100);
    }
    std::printf("cpu %.2f\nlate %.2f\n", median(cpu), median(late));
    return 0;
}

void clickIn(Navigator &navigator, const char *button)
{
    QWidget *window = navigator.openWindow();
    if (!window)
        qFatal("no window open before %s", button);
    auto *target = window->findChild<QPushButton *>(QLatin1String(button));
    if (!target)
        qFatal("%s has no %s", qPrintable(window->objectName()), button);
    target->click();
    settle(60);
}

void pressLetters(Navigator &navigator, const char *letters)
{
    for (const char *letter = letters; *letter; ++letter) {
        const QByteArray name = "Command" + QByteArray::number(*letter - 'A' + 1);
        QWidget *window = navigator.openWindow();
        auto *key = window ? window->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
        if (key && key->isVisible() && key->isEnabled())
            clickIn(navigator, name.constData());
    }
}

int benchSession()
{
    QTemporaryDir folder;
    writeWordFile(folder.path());
    GameWindow::setLockUnit(20ms);
    Navigator navigator({folder.path()});
    navigator.start();
    settle(200);
    for (int round = 0; round < 3; ++round) {
        clickIn(navigator, "Command1");
        pressLetters(navigator, "AEIOURSTJKW");
        clickIn(navigator, "Command28");
        clickIn(navigator, "Command2");
        pressLetters(navigator, "AEIOURSTJKW");
        clickIn(navigator, "Command28");
        clickIn(navigator, "Command3");
        navigator.openWindow()->findChild<QLineEdit *>(QStringLiteral("Text1"))
            ->setText(QStringLiteral("precipitevolissimevolmente"));
        clickIn(navigator, "Command1");
        pressLetters(navigator, "AEIOURSTJKW");
        clickIn(navigator, "Command28");
    }
    std::printf("peak %ld\nrss %ld\n", statusKb("VmHWM"), statusKb("VmRSS"));
    return 0;
}

// Notes when the word-file message has been painted, whichever box it is.
class MessageWatcher final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("wordFileMessage"))
            painted = true;
        return false;
    }
};

int benchMessage(int repeats)
{
    QTemporaryDir folder;
    QByteArray line("A");
    while (line.size() < 900 * 1024)
        line.append(" BA");
    QFile file(folder.filePath(QLatin1String(WordFile::kFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size())
        qFatal("cannot write the word file");
    file.close();

    PaintWatcher startWindow;
    MessageWatcher message;
    qApp->installEventFilter(&startWindow);
    qApp->installEventFilter(&message);
    Navigator navigator({folder.path()});
    navigator.start();
    waitForFirstFrame(startWindow, navigator.openWindow());
    settle(30);

    std::vector<double> again;
    for (int i = 0; i <= repeats; ++i) {
        auto *button = navigator.openWindow()->findChild<QPushButton *>(QStringLiteral("Command2"));
        message.painted = false;
        QElapsedTimer timer;
        timer.start();
        button->click();
        while (!message.painted && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!message.painted) {
            std::fprintf(stderr, "the word-file message was never painted\n");
            return 1;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i == 0)
            std::printf("first %.2f\n", ms);
        else
            again.push_back(ms);
        auto *box = navigator.openWindow()->findChild<QMessageBox *>(QStringLiteral("wordFileMessage"));
        if (!box)
            qFatal("the word-file message is not over the start window");
        box->accept();
        settle(30);
    }
    std::printf("again %.2f\n", median(again));
    return 0;
}

int bare()
{
    QWidget window;
    window.resize(366, 341);
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("open") || mode == QLatin1String("cold"))
        return benchOpen(args.value(2, QStringLiteral("Form1")), args.value(3, QStringLiteral("9")).toInt(),
                         mode == QLatin1String("open"));
    if (mode == QLatin1String("lock"))
        return benchLock(args.value(2, QStringLiteral("5")).toInt());
    if (mode == QLatin1String("session"))
        return benchSession();
    if (mode == QLatin1String("message"))
        return benchMessage(args.value(2, QStringLiteral("9")).toInt());
    if (mode == QLatin1String("bare"))
        return bare();
    std::fprintf(stderr, "usage: bench_windows open FORM [N] | lock [N] | message [N] | session | bare\n");
    return 2;
}
