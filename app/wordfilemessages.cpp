#include "wordfilemessages.h"

#include "wordfile.h"
#include "wordlist.h"

#include <QDir>

namespace {

constexpr int kListedItems = 15;

QString reasonText(SkippedItem::Reason reason)
{
    switch (reason) {
    case SkippedItem::Reason::TooShort:
        return QStringLiteral("una sola lettera");
    case SkippedItem::Reason::DashAtEnd:
        return QStringLiteral("comincia o finisce con \"-\"");
    case SkippedItem::Reason::UnguessableCharacter:
        return QStringLiteral("contiene caratteri che non si possono indovinare");
    }
    return {};
}

QString skippedList(const WordFileResult &result)
{
    QStringList lines;
    for (const SkippedItem &item : result.skipped) {
        if (lines.size() == kListedItems) {
            lines << QStringLiteral("... e altre %1.").arg(result.skipped.size() - kListedItems);
            break;
        }
        lines << QStringLiteral("Riga %1: \"%2\" (%3)").arg(item.line).arg(item.text, reasonText(item.reason));
    }
    return lines.join(QLatin1Char('\n'));
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString WordFileMessages::problem(const WordFileResult &result)
{
    switch (result.status) {
    case WordFileResult::Status::Ok:
        return {};
    case WordFileResult::Status::NotFound: {
        QStringList folders;
        for (const QString &folder : result.searchedFolders)
            folders << QStringLiteral("  ") + nativePath(folder);
        return QStringLiteral("Non ho trovato il file \"parole.txt\".\n\n"
                              "L'ho cercato in queste cartelle:\n%1\n\n"
                              "Crea il file con Blocco Note, una parola per riga, in stampatello.")
            .arg(folders.join(QLatin1Char('\n')));
    }
    case WordFileResult::Status::Unreadable:
        return QStringLiteral("Non riesco a leggere il file \"%1\".\n\n"
                              "Controlla che sia un file di testo e che tu possa aprirlo.")
            .arg(nativePath(result.path));
    case WordFileResult::Status::TooLarge:
        return QStringLiteral("Il file \"%1\" è troppo grande (più di 1 MB): "
                              "non sembra un elenco di parole.")
            .arg(nativePath(result.path));
    case WordFileResult::Status::NoUsableWord: {
        QString text = QStringLiteral("Il file \"%1\" non contiene nessuna parola valida.\n\n"
                                      "Scrivi una parola per riga, in stampatello, "
                                      "con le lettere dalla A alla Z.")
                           .arg(nativePath(result.path));
        if (!result.skipped.isEmpty())
            text += QStringLiteral("\n\n") + skippedList(result);
        return text;
    }
    }
    return {};
}

QString WordFileMessages::warning(const WordFileResult &result)
{
    QStringList parts;
    if (!result.skipped.isEmpty()) {
        parts << QStringLiteral("Alcune righe del file \"%1\" non sono parole valide "
                                "e sono state lasciate fuori:\n\n%2")
                     .arg(nativePath(result.path), skippedList(result));
    }
    if (result.leftOutBeyondCapacity > 0) {
        parts << QStringLiteral("Il file contiene più di %1 parole: le %2 successive sono state "
                                "lasciate fuori.")
                     .arg(WordList::kCapacity)
                     .arg(result.leftOutBeyondCapacity);
    }
    return parts.join(QStringLiteral("\n\n"));
}
