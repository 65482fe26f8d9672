// The player's own list in a web page: kept in the site's localStorage,
// whole or not at all, with each of the browser's faults told apart.

#include "browser.h"

#include "keptlist.h"

#include <cstdlib>

// keptlist.js: each answer starts with a letter, "N" none, "K" the list
// follows, "E" the error's name, a line end and its message ("Z" the same
// for a storage without room for anything at all); "" kept, "W" kept
// otherwise than given (the old value is put back). The caller frees it.
extern "C" {
char *ombrastro_readKeptList();
char *ombrastro_writeKeptList(const char *text);
char *ombrastro_removeKeptList();
}

namespace {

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
        const QString answer = takeString(ombrastro_readKeptList());
        if (outcome)
            *outcome = answer.startsWith(QLatin1Char('E')) ? outcomeOf(answer) : Outcome{};
        if (answer.startsWith(QLatin1Char('K')))
            return answer.mid(1);
        return std::nullopt;
    }

    Outcome keep(const QString &list) override
    {
        return outcomeOf(takeString(ombrastro_writeKeptList(list.toUtf8().constData())));
    }

    Outcome forget() override { return outcomeOf(takeString(ombrastro_removeKeptList())); }
};

} // namespace

KeptList &Browser::keptList()
{
    static KeptInBrowser kept;
    return kept;
}
