#include "browser.h"

#include "keptlist.h"
#include "wordfile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <map>
#include <vector>

// The page's side of these calls is web/pagina.js.

namespace {

// Where the fetched files are copied, in the program's in-memory file
// system, and where they are on the site, relative to the page.
const QString kPlayerCopy = QStringLiteral("/pagina/giocatore");
const QString kSiteCopy = QStringLiteral("/pagina/sito");
const QString kExampleCopy = QStringLiteral("/pagina/esempio");
const QString kSitePath = QString::fromLatin1(WordFile::kFileName);
const QString kExamplePath = QStringLiteral("esempio/") + QString::fromLatin1(WordFile::kFileName);

std::function<void()> g_playAgain;

// Asks the page for \a address with the browser's fetch and hands the answer
// to wordFileFetched(): the HTTP status (0 when nothing came), whether it is
// an HTML page, and at most limit + 1 bytes of the body, so that a file over
// the reader's limit is refused by its size without being read whole.
// "no-cache" asks the server each time, so that a teacher's new list is
// played at the next opening.
EM_JS(void, fetchFromSite, (int request, const char *address, int limit), {
    const url = new URL(UTF8ToString(address), document.baseURI).href;
    (async () => {
        let status = 0;
        let html = false;
        let bytes = new Uint8Array(0);
        try {
            const response = await fetch(url, {cache: "no-cache"});
            status = response.status;
            const type = response.headers.get("Content-Type") || "";
            html = type.trim().toLowerCase().startsWith("text/html");
            if (response.ok && !html && response.body) {
                const reader = response.body.getReader();
                const parts = [];
                let size = 0;
                while (size <= limit) {
                    const {done, value} = await reader.read();
                    if (done)
                        break;
                    parts.push(value);
                    size += value.length;
                }
                if (size > limit)
                    reader.cancel();
                bytes = new Uint8Array(Math.min(size, limit + 1));
                let at = 0;
                for (const part of parts) {
                    const taken = part.subarray(0, bytes.length - at);
                    bytes.set(taken, at);
                    at += taken.length;
                }
            } else if (response.body) {
                response.body.cancel();
            }
        } catch (error) {
            status = 0;
        }
        Module.ombrastroWordFileFetched(request, status, html, bytes);
    })();
});

// The folder that holds the page, as an address ending in "/".
EM_JS(char *, pageFolder, (), {
    return stringToNewUTF8(new URL(".", document.baseURI).href);
});

// Qt lets a screen reader see the windows only once the player has pressed
// a hidden button in each window's screen-reader view; the game presses it
// for them. It is pressed from the page's own turn of events, not from
// inside the program's call, once the first window has been drawn.
EM_JS(void, turnOnScreenReaderView, (), {
    requestAnimationFrame(() => setTimeout(() => {
        for (const host of document.querySelectorAll("#qt-shadow-container")) {
            if (!host.shadowRoot)
                continue;
            for (const button of host.shadowRoot.querySelectorAll(
                     "button.hidden-visually-read-by-screen-reader"))
                button.click();
        }
    }, 0));
});

EM_JS(void, tellPage, (const char *event), {
    document.dispatchEvent(new CustomEvent(UTF8ToString(event)));
});

EM_JS(void, speak, (const char *text), {
    const region = document.getElementById("annuncio");
    if (!region)
        return;
    // Emptied first, so that the same news twice is read twice.
    region.textContent = "";
    const news = UTF8ToString(text);
    setTimeout(() => { region.textContent = news; }, 50);
});

// The answer to one fetchFromSite(): the HTTP status, whether it is an HTML
// page, and the body's bytes (a Uint8Array).
using FetchAnswer = std::function<void(int status, bool html, emscripten::val body)>;

std::map<int, FetchAnswer> g_pending;
int g_nextRequest = 1;

void fetchFile(const QString &address, FetchAnswer answer)
{
    const int request = g_nextRequest++;
    g_pending.emplace(request, std::move(answer));
    fetchFromSite(request, address.toUtf8().constData(), int(WordFile::kMaxFileBytes));
}

void wordFileFetched(int request, int status, bool html, emscripten::val body)
{
    const auto found = g_pending.find(request);
    if (found == g_pending.end())
        return;
    const FetchAnswer answer = std::move(found->second);
    g_pending.erase(found);
    answer(status, html, body);
}

// The copy of a file: written whole, or removed when there is none.
bool keepCopy(const QString &folder, const QByteArray *bytes)
{
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(WordFile::kFileName);
    if (!bytes)
        return !QFile::exists(path) || QFile::remove(path);
    QDir().mkpath(folder);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() && file.commit();
}

// What became of a file fetched from the site into its copy.
enum class Copy {
    Made,   ///< the copy holds the site's file
    None,   ///< the site has no such file (404 or 410), and there is no copy
    Failed, ///< an error, a page where the file belongs, or no answer
};

void fetchCopy(const QString &address, const QString &folder, std::function<void(Copy)> done)
{
    fetchFile(address, [folder, done = std::move(done)](int status, bool html, emscripten::val body) {
        if (status == 404 || status == 410) {
            keepCopy(folder, nullptr);
            done(Copy::None);
            return;
        }
        if (status < 200 || status > 299 || html) {
            done(Copy::Failed);
            return;
        }
        const std::vector<unsigned char> bytes = emscripten::convertJSArrayToNumberVector<unsigned char>(body);
        const QByteArray copy(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        done(keepCopy(folder, &copy) ? Copy::Made : Copy::Failed);
    });
}

// The file at \a folder could not be had from the site: the same result as
// a file on a disk that cannot be read.
WordFileResult unreadable(const QString &folder)
{
    WordFileResult result;
    result.status = WordFileResult::Status::Unreadable;
    result.path = folder + QLatin1Char('/') + QString::fromLatin1(WordFile::kFileName);
    result.searchedFolders = Browser::wordFileFolders();
    return result;
}

using WordFileCall = std::function<void(const WordFileResult &)>;

// Hands \a result to \a then in the program's own turn of events, not inside
// the page's call, unless \a context has gone meanwhile.
WordFileCall deliverTo(QObject *context, WordFileCall then)
{
    return [context = QPointer<QObject>(context), then = std::move(then)](const WordFileResult &result) {
        if (!context)
            return;
        QTimer::singleShot(0, context.data(), [then, result] { then(result); });
    };
}

// The player's own list, in the site's localStorage under one key: a
// setItem() keeps the whole value or throws and leaves the old one. Each
// answer starts with a letter: "N" none, "K" the list follows, "E" the
// error's name, a line end and its message ("Z" the same for a storage
// without room for anything at all); "" kept, "W" kept otherwise than
// given (the old value is put back).
EM_JS(char *, readKeptList, (), {
    try {
        const value = window.localStorage.getItem("ombrastro.parole");
        return stringToNewUTF8(value === null ? "N" : "K" + value);
    } catch (error) {
        return stringToNewUTF8("E" + error.name + String.fromCharCode(10) + error.message);
    }
});

EM_JS(char *, writeKeptList, (const char *text), {
    const key = "ombrastro.parole";
    try {
        const storage = window.localStorage;
        if (!storage)
            throw new DOMException("localStorage is missing", "SecurityError");
        const list = UTF8ToString(text);
        const before = storage.getItem(key);
        storage.setItem(key, list);
        if (storage.getItem(key) !== list) {
            try {
                if (before === null)
                    storage.removeItem(key);
                else
                    storage.setItem(key, before);
            } catch (ignored) {
            }
            return stringToNewUTF8("W");
        }
        // A browser short of room may drop a site's data unless asked to keep it.
        if (navigator.storage && navigator.storage.persist)
            navigator.storage.persisted().then(kept => kept || navigator.storage.persist()).catch(() => {});
        return stringToNewUTF8("");
    } catch (error) {
        // No room even for a first entry: a browser that gives the site none
        // at all, as some do in a private window.
        let none = false;
        try {
            none = (error.name === "QuotaExceededError" || error.name === "NS_ERROR_DOM_QUOTA_REACHED")
                   && window.localStorage.length === 0;
        } catch (ignored) {
        }
        return stringToNewUTF8((none ? "Z" : "E") + error.name + String.fromCharCode(10) + error.message);
    }
});

EM_JS(char *, removeKeptList, (), {
    try {
        window.localStorage.removeItem("ombrastro.parole");
        return stringToNewUTF8("");
    } catch (error) {
        return stringToNewUTF8("E" + error.name + String.fromCharCode(10) + error.message);
    }
});

QString takeString(char *text)
{
    const QString taken = QString::fromUtf8(text);
    free(text);
    return taken;
}

KeptList::Outcome outcomeOf(const QString &answer)
{
    KeptList::Outcome outcome;
    if (answer.isEmpty())
        return outcome;
    if (answer == QLatin1String("W")) {
        outcome.fault = KeptList::Fault::NotKeptWhole;
        return outcome;
    }
    const QString error = answer.mid(1);
    const QString name = error.section(QLatin1Char('\n'), 0, 0);
    const QString message = error.section(QLatin1Char('\n'), 1);
    if (answer.startsWith(QLatin1Char('Z')))
        outcome.fault = KeptList::Fault::Refused; // room for nothing: as good as forbidden
    else if (name == QLatin1String("QuotaExceededError") || name == QLatin1String("NS_ERROR_DOM_QUOTA_REACHED"))
        outcome.fault = KeptList::Fault::Full;
    else if (name == QLatin1String("SecurityError") || name == QLatin1String("TypeError"))
        outcome.fault = KeptList::Fault::Refused; // no localStorage at all
    else
        outcome.fault = KeptList::Fault::Other;
    outcome.browserSays = message.isEmpty() ? name : name + QStringLiteral(": ") + message;
    return outcome;
}

class KeptInBrowser final : public KeptList
{
public:
    std::optional<QString> read(Outcome *outcome) const override
    {
        const QString answer = takeString(readKeptList());
        if (outcome)
            *outcome = answer.startsWith(QLatin1Char('E')) ? outcomeOf(answer) : Outcome{};
        if (answer.startsWith(QLatin1Char('K')))
            return answer.mid(1);
        return std::nullopt;
    }

    Outcome keep(const QString &list) override
    {
        return outcomeOf(takeString(writeKeptList(list.toUtf8().constData())));
    }

    Outcome forget() override { return outcomeOf(takeString(removeKeptList())); }
};

// The browser's file chooser, for one file; its answer goes to fileChosen().
// A file over \a limit bytes is named, not read.
EM_JS(void, chooseDeviceFile, (int request, int limit), {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = ".txt,text/plain";
    input.hidden = true;
    document.body.appendChild(input);
    const answer = (name, tooLarge, unreadable, bytes) => {
        input.remove();
        Module.ombrastroFileChosen(request, name, tooLarge, unreadable, bytes);
    };
    input.addEventListener("cancel", () => answer("", false, false, new Uint8Array(0)));
    input.addEventListener("change", async () => {
        const file = input.files && input.files[0];
        if (!file) {
            answer("", false, false, new Uint8Array(0));
        } else if (file.size > limit) {
            answer(file.name, true, false, new Uint8Array(0));
        } else {
            try {
                answer(file.name, false, false, new Uint8Array(await file.arrayBuffer()));
            } catch (error) {
                answer(file.name, false, true, new Uint8Array(0));
            }
        }
    });
    input.click();
});

// The browser downloads \a size bytes at \a data as a file named \a name.
EM_JS(void, downloadFile, (const char *data, int size, const char *name), {
    const blob = new Blob([HEAPU8.slice(data, data + size)], {type: "text/plain"});
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

struct PendingChoice
{
    QPointer<QObject> context;
    std::function<void(const Browser::ChosenFile &)> then;
};
std::map<int, PendingChoice> g_choices;

void fileChosen(int request, std::string name, bool tooLarge, bool unreadable, emscripten::val body)
{
    const auto found = g_choices.find(request);
    if (found == g_choices.end())
        return;
    PendingChoice choice = std::move(found->second);
    g_choices.erase(found);
    if (name.empty() || !choice.context)
        return;
    Browser::ChosenFile file;
    file.name = QString::fromStdString(name);
    file.tooLarge = tooLarge;
    file.unreadable = unreadable;
    if (!tooLarge && !unreadable) {
        const std::vector<unsigned char> bytes = emscripten::convertJSArrayToNumberVector<unsigned char>(body);
        file.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }
    QTimer::singleShot(0, choice.context.data(), [then = std::move(choice.then), file] { then(file); });
}

std::function<void()> g_writeOwnWords;

void writeOwnWords()
{
    if (g_writeOwnWords)
        QTimer::singleShot(0, qApp, g_writeOwnWords);
}

void playAgain()
{
    if (g_playAgain)
        QTimer::singleShot(0, qApp, g_playAgain);
}

// A box that only shows a text, as the screen reader in the page sees it:
// Qt turns a read-only text into a read-only text area that holds it, and an
// editable one into an input field that stays empty. The text is given with
// the box's name in front, and each change is passed on.
class ShownText final : public QAccessibleWidget
{
public:
    explicit ShownText(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString shown = content();
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? shown : name + QStringLiteral(": ") + shown;
    }

private:
    QString content() const
    {
        if (const auto *line = qobject_cast<const QLineEdit *>(widget()))
            return line->text();
        if (const auto *box = qobject_cast<const QPlainTextEdit *>(widget()))
            return box->toPlainText();
        return {};
    }
};

void nameChanged(QObject *object)
{
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface *shownTextFactory(const QString &, QObject *object)
{
    if (auto *line = qobject_cast<QLineEdit *>(object); line && !line->isEnabled()) {
        QObject::connect(line, &QLineEdit::textChanged, line, [line] { nameChanged(line); });
        return new ShownText(line);
    }
    // The player's list box too, which is editable: as a text that holds its
    // words a screen reader reads the list, where the empty input field
    // would give nothing; typing still goes to the focused box.
    if (auto *box = qobject_cast<QPlainTextEdit *>(object)) {
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] { nameChanged(box); });
        return new ShownText(box);
    }
    return nullptr;
}

// Whether any window of the game is on the screen.
bool anyWindowShown()
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget *window) { return window->isVisible(); });
}

// Should the page's activation of a window still leave the focus elsewhere
// than on the control the window chose (a window that opens while another is
// still closing is activated once more later), each activation, until the
// player first presses a key, clicks or touches, gives the chosen control its
// focus back once the page is done: at once, the page's text input would be
// left with nothing to type into.
class FocusKeeper final : public QObject
{
public:
    FocusKeeper(QWidget *window, QWidget *chosen)
        : QObject(window)
        , window_(window)
        , chosen_(chosen)
    {
        qApp->installEventFilter(this);
        // Given anew even where Qt left it: the page has put its own focus on
        // the window's canvas meanwhile, and a line edit's text input needs
        // the focus to come to it again.
        giveBackLater(Again::Always);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // The player has taken over: a give-back after an activation
            // already on its way is dropped too, but not the first one,
            // which the text input needs.
            playerActed_ = true;
            qApp->removeEventFilter(this);
            if (!firstPending_)
                deleteLater();
            break;
        case QEvent::WindowActivate:
            if (watched == window_)
                giveBackLater(Again::OnlyIfMoved);
            break;
        default:
            break;
        }
        return false;
    }

private:
    enum class Again { Always, OnlyIfMoved };

    void giveBackLater(Again again)
    {
        QTimer::singleShot(0, this, [this, again] {
            if (again == Again::Always) {
                firstPending_ = false;
                if (playerActed_)
                    deleteLater();
            }
            if (!chosen_ || !chosen_->isVisible() || !chosen_->isEnabled()
                || (again == Again::OnlyIfMoved && (playerActed_ || QApplication::focusWidget() == chosen_)))
                return;
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            chosen_->setFocus(Qt::OtherFocusReason);
        });
    }

    QWidget *window_;
    QPointer<QWidget> chosen_;
    bool playerActed_ = false;
    bool firstPending_ = true;
};

} // namespace

EMSCRIPTEN_BINDINGS(ombrastro)
{
    emscripten::function("ombrastroWordFileFetched", &wordFileFetched);
    emscripten::function("ombrastroPlayAgain", &playAgain);
    emscripten::function("ombrastroWriteOwnWords", &writeOwnWords);
    emscripten::function("ombrastroFileChosen", &fileChosen);
}

bool Browser::isBrowser()
{
    return true;
}

void Browser::prepare(std::function<void()> playAgainCall, std::function<void()> writeOwnWordsCall)
{
    // The faces the windows have on Linux; the page itself has only Qt's
    // own DejaVu Sans, which is wider and would cut texts short.
    for (const char *face : {":/web-fonts/LiberationSans-Regular.ttf", ":/web-fonts/LiberationSans-Bold.ttf",
                             ":/web-fonts/LiberationSansNarrow-Regular.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(face));

    // Qt asks the factory installed last first, before its own for widgets.
    QAccessible::installFactory(shownTextFactory);

    // The page stays when the last window closes: it says that the game is
    // over and offers to play again. A window that closes to open the next
    // one is followed by that one within the same turn, so the page is told
    // only once a turn has passed with no window left.
    g_playAgain = std::move(playAgainCall);
    g_writeOwnWords = std::move(writeOwnWordsCall);
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] {
        QTimer::singleShot(0, qApp, [] {
            if (!anyWindowShown())
                tellPage("ombrastro-fine");
        });
    });
}

void Browser::show(QWidget *window)
{
    // The page activates a window while showing it, before its controls count
    // as shown: Qt then moves the focus on from the control the window chose
    // to the next one in the tab order. With no control chosen yet, it starts
    // from the first one, where every window puts its focus.
    QWidget *chosen = window->focusWidget();
    if (chosen)
        chosen->clearFocus();
    window->setVisible(true);

    static bool screenReaderViewOn = false;
    if (!screenReaderViewOn) {
        screenReaderViewOn = true;
        turnOnScreenReaderView();
    }
    tellPage("ombrastro-finestra");

    if (chosen)
        new FocusKeeper(window, chosen);
}

QStringList Browser::wordFileFolders()
{
    return {kPlayerCopy, kSiteCopy, kExampleCopy};
}

QString Browser::exampleFolder()
{
    return kExampleCopy;
}

void Browser::fetchWordFile(QObject *context, std::function<void(const WordFileResult &)> then)
{
    const WordFileCall deliver = deliverTo(context, std::move(then));
    // The player's own list comes first, as on the desktop their folder
    // comes before the program's; it needs no network.
    if (const std::optional<QString> list = keptList().read()) {
        const QByteArray bytes = list->toUtf8();
        if (keepCopy(kPlayerCopy, &bytes)) {
            deliver(WordFile::findAndLoad(wordFileFolders()));
            return;
        }
    }
    keepCopy(kPlayerCopy, nullptr);
    fetchCopy(kSitePath, kSiteCopy, [deliver](Copy site) {
        if (site == Copy::Failed) {
            deliver(unreadable(kSiteCopy));
        } else if (site == Copy::Made) {
            deliver(WordFile::findAndLoad(wordFileFolders()));
        } else {
            // No list of the site's own: its example, as the desktop falls
            // back on the installed one.
            fetchCopy(kExamplePath, kExampleCopy, [deliver](Copy example) {
                deliver(example == Copy::Failed ? unreadable(kExampleCopy)
                                                : WordFile::findAndLoad(wordFileFolders()));
            });
        }
    });
}

void Browser::fetchExample(QObject *context, std::function<void(const WordFileResult &)> then)
{
    const WordFileCall deliver = deliverTo(context, std::move(then));
    fetchCopy(kExamplePath, kExampleCopy, [deliver](Copy example) {
        deliver(example == Copy::Failed ? unreadable(kExampleCopy) : WordFile::findAndLoad({kExampleCopy}));
    });
}

KeptList &Browser::keptList()
{
    static KeptInBrowser kept;
    return kept;
}

void Browser::chooseFile(QObject *context, std::function<void(const ChosenFile &)> then)
{
    const int request = g_nextRequest++;
    g_choices.emplace(request, PendingChoice{context, std::move(then)});
    chooseDeviceFile(request, int(WordFile::kMaxFileBytes));
}

void Browser::saveFile(const QByteArray &bytes, const QString &name)
{
    downloadFile(bytes.constData(), int(bytes.size()), name.toUtf8().constData());
}

QString Browser::siteFolder()
{
    char *folder = pageFolder();
    const QString address = QString::fromUtf8(folder);
    free(folder);
    return address;
}

WordFileResult Browser::asOnSite(WordFileResult result)
{
    const QString site = siteFolder();
    const auto onSite = [&site](const QString &path) {
        // The player's list is no address: it is named as the player knows it.
        if (path == kPlayerCopy || path.startsWith(kPlayerCopy + QLatin1Char('/')))
            return QStringLiteral("la tua lista, conservata in questo browser");
        for (const auto &[copy, address] : {std::pair{kExampleCopy, QStringLiteral("esempio/")},
                                             std::pair{kSiteCopy, QString()}}) {
            if (path == copy)
                return site + address;
            if (path.startsWith(copy + QLatin1Char('/')))
                return site + address + path.mid(copy.size() + 1);
        }
        return path;
    };
    result.path = onSite(result.path);
    for (QString &folder : result.searchedFolders)
        folder = onSite(folder);
    return result;
}

void Browser::announce(const QString &text)
{
    speak(text.toUtf8().constData());
}
