// What the page's address brings the game, and what the player is told of it.
#include "openedlink.h"

#include "companionword.h"
#include "sharedlink.h"
#include "wordfilemessages.h"

namespace {

using Status = SharedLink::Reading::Status;

// Each branch of read() that sets Fault ends its message with this; the two line breaks set it
// apart as a paragraph of its own.
const QString kPlaysOn = QStringLiteral("\n\nIntanto il gioco va avanti come sempre, senza le parole del link.");

// Why a link cannot be played, in the words of someone who got it in a chat.
QString fault(Status status)
{
    switch (status) {
    // Neither is a fault, so both give no text. read() does not ask for them: it returns on
    // NotALink first and calls this only when the status is not Ok.
    case Status::NotALink:
    case Status::Ok:
        return {};
    case Status::Cut:
        return QStringLiteral("Il link è incompleto: manca la sua parte finale, forse tagliata dal "
                              "programma con cui è arrivato. Chiedi a chi te l'ha mandato di mandarlo "
                              "di nuovo, intero, oppure di farti vedere il suo codice QR.");
    case Status::Changed:
        return QStringLiteral("Il link è stato cambiato: alcuni suoi caratteri non sono quelli che il "
                              "gioco ha scritto. Chiedi a chi te l'ha mandato di mandarlo di nuovo, "
                              "oppure di farti vedere il suo codice QR.");
    case Status::OtherVersion:
        return QStringLiteral("Il link è stato fatto da un'altra versione del gioco, che questa non sa "
                              "leggere. Chiedi a chi te l'ha mandato di crearlo di nuovo con questa "
                              "pagina.");
    case Status::TooLong:
        return QStringLiteral("Il link è troppo lungo: il gioco non crea mai link così lunghi. Forse "
                              "qualcosa è stato aggiunto alla sua fine.");
    case Status::TooMuchText:
        return QStringLiteral("Il link porta più testo di quanto un link del gioco possa portare "
                              "(più di %1 KB una volta aperto): il gioco non lo apre.")
            .arg(SharedLink::kMaxTextBytes / 1024);
    }
    // Each case returns, so this is reached only by a status without a case. One added to the
    // enumeration needs its text above, or the player would be shown kPlaysOn alone.
    return {};
}

} // namespace

QString OpenedLink::listName()
{
    return QStringLiteral("lista del link");
}

// Turns the link's status, kind and text into what the page acts on. Only the members that belong
// to brings are filled: Word leaves message empty, List leaves word empty, and Fault leaves both
// word and list at their defaults.
OpenedLink OpenedLink::read(QStringView fragment)
{
    OpenedLink opened;
    const SharedLink::Reading reading = SharedLink::read(fragment);
    if (reading.status == Status::NotALink)
        return opened;
    if (reading.status != Status::Ok) {
        opened.brings = Brings::Fault;
        opened.message = fault(reading.status) + kPlaysOn;
        return opened;
    }
    if (reading.kind == SharedLink::Kind::Word) {
        const CompanionWord::Checked checked = CompanionWord::check(reading.text);
        // An intact link can still carry a word that cannot be played, since
        // SharedLink::fragment() encodes its text without checking it.
        if (checked.problem != Game::WordProblem::None) {
            opened.brings = Brings::Fault;
            opened.message = QStringLiteral("La parola di questo link non si può giocare: %1")
                                 .arg(CompanionWord::problemText(checked.problem))
                             + kPlaysOn;
            return opened;
        }
        opened.brings = Brings::Word;
        // The checked word, not reading.text, which may still have blanks around it.
        opened.word = checked.word;
        return opened;
    }
    // The list is read as the word file is, with its limits and messages.
    WordFileResult list = WordFile::parse(reading.text.toUtf8());
    // The bytes come from no file, so the link's name takes the place of a path, before the list
    // is passed to problem() or handed out.
    list.path = listName();
    if (list.status != WordFileResult::Status::Ok) {
        opened.brings = Brings::Fault;
        opened.message = QStringLiteral("Il link non porta nessuna parola da giocare.\n\n")
                         + WordFileMessages::problem(list) + kPlaysOn;
        return opened;
    }
    const qsizetype count = list.words.size();
    opened.brings = Brings::List;
    opened.message = (count == 1 ? QStringLiteral("Questo link porta una lista di 1 parola.")
                                 : QStringLiteral("Questo link porta una lista di %1 parole.").arg(count))
                     + QStringLiteral("\n\nSi gioca con il pulsante \"Gioca con le Parole che vuoi "
                                      "inserire tu\", finché la pagina resta aperta a questo indirizzo. "
                                      "Per tenerla in questo browser, aprila in \"Le tue parole\" e "
                                      "premi \"Conserva\".");
    // Moved last, once the count and the messages have been taken from it.
    opened.list = std::move(list);
    return opened;
}
