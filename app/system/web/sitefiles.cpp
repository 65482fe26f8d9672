// The site's files: the word file that the page fetches from beside itself,
// or the example in esempio/, with the reader's size limit, each copied into
// the program's in-memory file system, where the ordinary reader finds it.
// The player's kept list comes first, as on the desktop their folder does.

#include "browser.h"

#include "keptlist.h"
#include "wordfile.h"
#include "wordfolders.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdlib>
#include <map>
#include <vector>

// sitefiles.js
extern "C" {
// Fetches \a address, beside the page, and hands Module.ombrastroWordFileFetched()
// the answer's status, whether it is an HTML page, and at most limit + 1
// bytes of its body.
void ombrastro_fetchFromSite(int request, const char *address, int limit);
// The folder that holds the page, as an address ending in "/"; the caller
// frees it.
char *ombrastro_pageFolder();
}

namespace {

// Where the fetched files are copied, in the program's in-memory file
// system, and where they are on the site, relative to the page.
const QString kPlayerCopy = QStringLiteral("/pagina/giocatore");
const QString kSiteCopy = QStringLiteral("/pagina/sito");
const QString kExampleCopy = QStringLiteral("/pagina/esempio");
const QString kSitePath = QString::fromLatin1(WordFile::kFileName);
const QString kExamplePath = QStringLiteral("esempio/") + QString::fromLatin1(WordFile::kFileName);

// The answer to one ombrastro_fetchFromSite(): the HTTP status, whether it
// is an HTML page, and the body's bytes (a Uint8Array).
using FetchAnswer = std::function<void(int status, bool html, emscripten::val body)>;

std::map<int, FetchAnswer> g_pending;
int g_nextRequest = 1;

void fetchFile(const QString &address, FetchAnswer answer)
{
    const int request = g_nextRequest++;
    g_pending.emplace(request, std::move(answer));
    ombrastro_fetchFromSite(request, address.toUtf8().constData(), int(WordFile::kMaxFileBytes));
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

} // namespace

EMSCRIPTEN_BINDINGS(ombrastro_site_files)
{
    emscripten::function("ombrastroWordFileFetched", &wordFileFetched);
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

QString Browser::siteFolder()
{
    char *folder = ombrastro_pageFolder();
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
