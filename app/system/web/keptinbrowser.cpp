// The player's own list in a web page: kept in the site's localStorage,
// whole or not at all, with each of the browser's faults told apart.

#include "browser.h"

#include "keptlist.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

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

} // namespace

KeptList &Browser::keptList()
{
    static KeptInBrowser kept;
    return kept;
}
