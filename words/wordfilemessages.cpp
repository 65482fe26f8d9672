// The Italian messages about the word file that the player is shown.
#include "wordfilemessages.h"

#include "wordfile.h"
#include "wordlist.h"

#include <QDir>

#include <algorithm>
#include <string>

namespace {

using WordFileMessages::kListedItems;

constexpr char32_t kEllipsis = U'\u2026';
constexpr char32_t kReplacement = U'\uFFFD';

// The code points of \a text, at most \a limit of them when limit >= 0,
// each one that would start a new line or show nothing replaced by a visible
// one: an item holds anything a hostile file puts in it, and forty line
// separators would make a message as tall as the screen.
std::u32string visibleCodePoints(QStringView text, qsizetype limit = -1)
{
    std::u32string chars;
    for (qsizetype i = 0; i < text.size() && (limit < 0 || qsizetype(chars.size()) < limit); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c == U'\t') {
            c = U' ';
        } else {
            switch (QChar::category(c)) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Other_Surrogate:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                c = kReplacement;
                break;
            default:
                break;
            }
        }
        chars.push_back(c);
    }
    return chars;
}

QString fromCodePoints(const std::u32string &chars)
{
    return QString::fromUcs4(chars.data(), qsizetype(chars.size()));
}

// An item as a message quotes it: one longer than kQuotedItemLength keeps
// its beginning and ends in an ellipsis. Only the beginning is looked at, so
// an item as long as the file costs no more than a short one.
QString quotedItem(const QString &item)
{
    constexpr qsizetype kLimit = WordFileMessages::kQuotedItemLength;
    std::u32string chars = visibleCodePoints(item, kLimit + 1);
    if (qsizetype(chars.size()) > kLimit) {
        chars.resize(kLimit - 1);
        chars.push_back(kEllipsis);
    }
    return fromCodePoints(chars);
}

// The heading over the listed items left out for \a reason.
QString reasonHeading(SkippedItem::Reason reason)
{
    switch (reason) {
    case SkippedItem::Reason::TooShort:
        return QStringLiteral("Di una sola lettera:");
    case SkippedItem::Reason::DashAtEnd:
        return QStringLiteral("Cominciano o finiscono con \"-\":");
    case SkippedItem::Reason::UnguessableCharacter:
        return QStringLiteral("Contengono caratteri che non si possono indovinare:");
    case SkippedItem::Reason::UnpairedSurrogate:
        // The broken unit itself is quoted as the replacement character.
        return QStringLiteral("Contengono caratteri rovinati, mostrati come \"\uFFFD\":");
    }
    return {};
}

// The first kListedItems items left out, under a heading per reason and in
// file order within it, and a closing line that counts the rest. A reason
// written once per group, not once per item, keeps each item on one line
// in a box of ordinary width.
QString skippedList(const WordFileResult &result)
{
    const auto listed = result.skipped.first(std::min<qsizetype>(result.skipped.size(), kListedItems));
    QStringList lines;
    for (const auto reason : {SkippedItem::Reason::TooShort, SkippedItem::Reason::DashAtEnd,
                              SkippedItem::Reason::UnguessableCharacter,
                              SkippedItem::Reason::UnpairedSurrogate}) {
        bool headed = false;
        for (const SkippedItem &item : listed) {
            if (item.reason != reason)
                continue;
            if (!headed) {
                lines << reasonHeading(reason);
                headed = true;
            }
            lines << QStringLiteral("Riga %1: \"%2\"").arg(item.line).arg(quotedItem(item.text));
        }
    }
    if (result.skipped.size() > kListedItems)
        lines << QStringLiteral("... e altre %1.").arg(result.skipped.size() - kListedItems);
    return lines.join(QLatin1Char('\n'));
}

// A path as a message quotes it. A long one loses its middle, so that the
// reader still sees where it starts and the file or folder it ends in.
QString nativePath(const QString &path)
{
    constexpr qsizetype kLimit = WordFileMessages::kQuotedPathLength;
    std::u32string chars = visibleCodePoints(QDir::toNativeSeparators(path));
    if (qsizetype(chars.size()) > kLimit) {
        constexpr qsizetype kHead = (kLimit - 1) / 2;
        constexpr qsizetype kTail = kLimit - 1 - kHead;
        chars = chars.substr(0, kHead) + kEllipsis + chars.substr(chars.size() - kTail);
    }
    return fromCodePoints(chars);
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
        if (!result.skipped.isEmpty())
            text += QStringLiteral("\n\n") + skippedList(result);
        return text;
    }
    }
    return {};
}

} // namespace

QString WordFileMessages::problem(const WordFileResult &result)
{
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
    if (result.leftOutBeyondCapacity > 0) {
        parts << QStringLiteral("Il file contiene più di %1 parole: le %2 successive sono state "
                                "lasciate fuori.")
                     .arg(WordList::kCapacity)
                     .arg(result.leftOutBeyondCapacity);
    }
    return parts.join(QStringLiteral("\n\n"));
}
