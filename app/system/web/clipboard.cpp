// The clipboard, and the page's own address, which carries a link's words
// in its fragment.

#include "browser.h"
#include "pagedevice.h"

#include <QPointer>
#include <QTimer>

#include <emscripten/bind.h>

#include <cstdlib>
#include <map>

// clipboard.js
extern "C" {
// The page's address, fragment included; the caller frees it.
char *ombrastro_pageAddress();
// Writes \a text to the clipboard; the answer goes to Module.ombrastroTextCopied().
void ombrastro_copyText(int request, const char *text);
}

namespace {

struct PendingCopy
{
    QPointer<QObject> context;
    std::function<void(bool)> then;
};
std::map<int, PendingCopy> g_copies;
int g_nextCopy = 1;

void textCopied(int request, bool copied)
{
    const auto found = g_copies.find(request);
    if (found == g_copies.end())
        return;
    PendingCopy copy = std::move(found->second);
    g_copies.erase(found);
    if (copy.context)
        QTimer::singleShot(0, copy.context.data(), [then = std::move(copy.then), copied] { then(copied); });
}

} // namespace

EMSCRIPTEN_BINDINGS(ombrastro_clipboard)
{
    emscripten::function("ombrastroTextCopied", &textCopied);
}

QString Browser::pageAddress()
{
    char *address = ombrastro_pageAddress();
    const QString taken = QString::fromUtf8(address);
    free(address);
    return taken;
}

void PageDevice::copyText(QObject *context, const QString &text, std::function<void(bool)> then)
{
    const int request = g_nextCopy++;
    g_copies.emplace(request, PendingCopy{context, std::move(then)});
    ombrastro_copyText(request, text.toUtf8().constData());
}
