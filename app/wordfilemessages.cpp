/*
 * Turns the result of loading the word file into Italian text for the player. problem() takes its
 * core from whatWentWrong(), which picks a text by status, and adds the searched folders where
 * that text lacks them; warning() reports what was left out. Rejected lines reach both through
 * skippedList(), and both return an empty string when there is nothing to say.
 */
#include "wordfilemessages.h"

#include "wordfile.h"
#include "wordlist.h"

#include <QDir>

namespace {

constexpr int kListedItems = 15;

QString skippedList(const WordFileResult &result)
{
    QStringList lines;
    for (const SkippedItem &item : result.skipped) {
        // Tested before an item is added, so only a sixteenth item brings the closing line: 18
        // skipped items give 15 lines and "... e altre 3.", while exactly 15 give no closing line.
        if (lines.size() == kListedItems) {
            lines << QStringLiteral("... e altre %1.").arg(result.skipped.size() - kListedItems);
            break;
        }
        const QString why = item.reason == SkippedItem::Reason::TooShort
                                ? QStringLiteral("una sola lettera")
                                : QStringLiteral("contiene caratteri che non si possono indovinare");
        // Both texts go in through one arg() call, so a "%3" inside the skipped text stays as it
        // is instead of being replaced.
        lines << QStringLiteral("Riga %1: \"%2\" (%3)").arg(item.line).arg(item.text, why);
    }
    return lines.join(QLatin1Char('\n'));
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString folderList(const QStringList &folders)
{
    QStringList lines;
    for (const QString &folder : folders)
        lines << QStringLiteral("  ") + nativePath(folder);
    return lines.join(QLatin1Char('\n'));
}

// What is wrong with the file, without the folders searched.
QString whatWentWrong(const WordFileResult &result)
{
    switch (result.status) {
    case WordFileResult::Status::Ok:
        return {};
    case WordFileResult::Status::NotFound:
        // A file named on the command line is not searched for.
        if (result.searchedFolders.isEmpty()) {
            return QStringLiteral("Non ho trovato il file \"%1\".\n\n"
                                  "Controlla il nome del file che hai indicato.")
                .arg(nativePath(result.path));
        }
        return QStringLiteral("Non ho trovato il file \"parole.txt\".\n\n"
                              "L'ho cercato in queste cartelle, in quest'ordine:\n%1\n\n"
                              "Crea il file con Blocco Note, una parola per riga, in stampatello.")
            .arg(folderList(result.searchedFolders));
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
        // The list is appended after arg() has run, so percent signs in the skipped items are
        // never read as place markers.
        if (!result.skipped.isEmpty())
            text += QStringLiteral("\n\n") + skippedList(result);
        return text;
    }
    }
    // Reached only by a status outside the cases above; without a default label, compilers can
    // warn about an unhandled new one.
    return {};
}

} // namespace

QString WordFileMessages::problem(const WordFileResult &result)
{
    // Empty for Ok, and the condition below keeps it so. NotFound is excluded there because its
    // text already lists the folders, if any were searched.
    QString text = whatWentWrong(result);
    // A file found but unusable may not be the one the player meant: say
    // where else the program looks, and that the first file found wins.
    if (result.status != WordFileResult::Status::Ok
        && result.status != WordFileResult::Status::NotFound && !result.searchedFolders.isEmpty()) {
        text += QStringLiteral("\n\nIl file delle parole viene cercato in queste cartelle, "
                               "in quest'ordine, e si usa il primo trovato:\n%1")
                    .arg(folderList(result.searchedFolders));
    }
    return text;
}

QString WordFileMessages::warning(const WordFileResult &result)
{
    QStringList parts;
    if (!result.skipped.isEmpty()) {
        parts << QStringLiteral("Alcune righe del file \"%1\" non sono parole valide "
                                "e sono state lasciate fuori:\n\n%2")
                     .arg(nativePath(result.path), skippedList(result));
    }
    // Independent of the skipped items, so both parts can appear, with a blank line between them;
    // 3 words too many give the numbers 2500 and 3.
    if (result.leftOutBeyondCapacity > 0) {
        parts << QStringLiteral("Il file contiene più di %1 parole: le %2 successive sono state "
                                "lasciate fuori.")
                     .arg(WordList::kCapacity)
                     .arg(result.leftOutBeyondCapacity);
    }
    return parts.join(QStringLiteral("\n\n"));
}
