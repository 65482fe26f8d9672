// The device's files in a web page: the browser's own file chooser, which
// reads no file over the word file's size limit, and the download that
// saves a file to the device.

#include "pagedevice.h"

#include "wordfile.h"

#include <QPointer>
#include <QTimer>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>
#include <vector>

// devicefiles.js
extern "C" {
// The browser's file chooser, for one file; its answer goes to
// Module.ombrastroFileChosen(). A file over \a limit bytes is named, not read.
void ombrastro_chooseDeviceFile(int request, int limit);
// The browser downloads \a size bytes at \a data as a file named \a name,
// of the media type \a type.
void ombrastro_downloadFile(const char *data, int size, const char *name, const char *type);
}

namespace {

struct PendingChoice
{
    QPointer<QObject> context;
    std::function<void(const Device::ChosenFile &)> then;
};
std::map<int, PendingChoice> g_choices;
int g_nextChoice = 1;

void fileChosen(int request, std::string name, bool tooLarge, bool unreadable, emscripten::val body)
{
    const auto found = g_choices.find(request);
    if (found == g_choices.end())
        return;
    PendingChoice choice = std::move(found->second);
    g_choices.erase(found);
    if (name.empty() || !choice.context)
        return;
    Device::ChosenFile file;
    file.name = QString::fromStdString(name);
    file.tooLarge = tooLarge;
    file.unreadable = unreadable;
    if (!tooLarge && !unreadable) {
        const std::vector<unsigned char> bytes = emscripten::convertJSArrayToNumberVector<unsigned char>(body);
        file.bytes = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }
    QTimer::singleShot(0, choice.context.data(), [then = std::move(choice.then), file] { then(file); });
}

} // namespace

EMSCRIPTEN_BINDINGS(ombrastro_device_files)
{
    emscripten::function("ombrastroFileChosen", &fileChosen);
}

void PageDevice::chooseFile(QObject *context, std::function<void(const ChosenFile &)> then)
{
    const int request = g_nextChoice++;
    g_choices.emplace(request, PendingChoice{context, std::move(then)});
    ombrastro_chooseDeviceFile(request, int(WordFile::kMaxFileBytes));
}

void PageDevice::saveFile(const QByteArray &bytes, const QString &name)
{
    const char *type = name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "image/png" : "text/plain";
    ombrastro_downloadFile(bytes.constData(), int(bytes.size()), name.toUtf8().constData(), type);
}
