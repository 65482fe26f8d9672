// "Le tue parole": the player's own list, written, kept and shared.
#include "ownwordswindow.h"

#include "device.h"
#include "fonts.h"
#include "gallowspictures.h"
#include "keptlist.h"
#include "ownwindowcontrols.h"
#include "screendesign.h"
#include "windowmessage.h"
#include "wordfile.h"
#include "wordfilemessages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>


using OwnWindowControls::button;

namespace {

// Opens the refusals that keep() decides before it writes to the store, when the list is too large
// or the reader cannot play it. It ends in a blank line, so the reader's own message follows as a
// separate paragraph. A write that fails is told through faultMessage() instead.
const QString kNotKept = QStringLiteral("La lista non è stata conservata.\n\n");

// What the player is told when the browser keeps nothing, and what became
// of the list kept before.
QString faultMessage(const KeptList::Outcome &outcome, const QString &doing, bool hadList)
{
    // Stays empty only for a fault that no case covers. There is no default case, so a new
    // KeptList::Fault needs its own text here, or the sentence below would stop after the colon.
    QString cause;
    switch (outcome.fault) {
    case KeptList::Fault::None:
        return {};
    case KeptList::Fault::Full:
        cause = QStringLiteral("lo spazio che il browser riserva ai dati di questo sito è pieno. "
                               "Libera spazio cancellando i dati di altri siti nelle impostazioni "
                               "del browser, oppure accorcia la lista, poi riprova.");
        break;
    case KeptList::Fault::Refused:
        cause = QStringLiteral("il browser non permette a questo sito di conservare dati. Succede in "
                               "una finestra privata (o in incognito), che non conserva niente, e "
                               "quando nelle impostazioni del browser i dati dei siti sono bloccati. "
                               "Apri il gioco in una finestra normale, oppure permetti a questo sito "
                               "di salvare dati, poi riprova.");
        break;
    case KeptList::Fault::NotKeptWhole:
        cause = QStringLiteral("il browser non l'ha conservata intera. Riprova; se non funziona "
                               "ancora, salva le tue parole sul dispositivo.");
        break;
    case KeptList::Fault::Other:
        cause = QStringLiteral("il browser non ha accettato la scrittura. Riprova; se non funziona "
                               "ancora, salva le tue parole sul dispositivo.");
        break;
    }
    // Both values go in with one arg() call, so a percent sign inside the first is not taken for a
    // placeholder. With "conservare la lista" the text begins "Non riesco a conservare la lista: "
    // and the cause follows.
    QString text = QStringLiteral("Non riesco a %1: %2").arg(doing, cause);
    // hadList tells the state before the failed attempt, so the caller has to find it out before
    // it writes.
    text += hadList ? QStringLiteral("\n\nLa lista conservata prima è rimasta com'era.")
                    : QStringLiteral("\n\nIn questo browser non c'era nessuna lista tua: "
                                     "si giocano le parole del sito.");
    if (!outcome.browserSays.isEmpty())
        text += QStringLiteral("\n\n(Il browser dice: %1)").arg(outcome.browserSays);
    return text;
}

// The list the reader makes of \a bytes, named \a name in its messages.
WordFileResult read(const QString &name, const QByteArray &bytes)
{
    // The parser gets bytes and no name, so the name is added afterwards, for the messages built
    // from the result. It is set whatever the status, since a refusal has to name the list too.
    WordFileResult result = WordFile::parse(bytes);
    result.path = name;
    return result;
}

// Makes the result for a list over the size limit without parsing it, so that typed text in keep()
// and a chosen file in takeFile() reach the player through the same messages as a list the reader
// refuses.
WordFileResult tooLarge(const QString &name)
{
    WordFileResult result;
    result.status = WordFileResult::Status::TooLarge;
    result.path = name;
    return result;
}

} // namespace

// Fills the list first, then makes the buttons and the status label, and only then connects the
// signals, because showStatus() writes to both status_ and siteButton_. The window holds \a kept
// by reference, so the store must outlive it.
OwnWordsWindow::OwnWordsWindow(KeptList &kept, const QString &startingList, QWidget *parent)
    : QWidget(parent)
    , kept_(kept)
{
    setObjectName(QStringLiteral("OwnWordsWindow"));
    setWindowTitle(QStringLiteral("Le tue parole"));
    setWindowIcon(GallowsPictures::programIcon());
    resize(kDesignSize);

    instructions_ = new QLabel(QStringLiteral("Scrivi le tue parole, una per riga, in stampatello. "
                                        "Premi \"Conserva\": restano in questo browser e si giocano "
                                        "con il pulsante \"Gioca con le Parole che vuoi inserire tu\"."),
                         this);
    instructions_->setObjectName(QStringLiteral("instructions"));
    instructions_->setGeometry(12, 8, 456, 48);
    instructions_->setWordWrap(true);
    instructions_->setFont(DesignFonts::msSansSerif(8.25, true));

    listEdit_ = new QPlainTextEdit(this);
    listEdit_->setObjectName(QStringLiteral("listEdit"));
    listEdit_->setGeometry(12, 60, 296, 256);
    listEdit_->setFont(listFace());
    listEdit_->setTabChangesFocus(true);
    listEdit_->setAccessibleName(QStringLiteral("Le tue parole, una per riga"));

    KeptList::Outcome readOutcome;
    // One read gives both the list and the reason for a failure. Without a list the box shows
    // startingList; the reason waits in readOutcome until the status label exists.
    const std::optional<QString> keptList = kept_.read(&readOutcome);
    listEdit_->setPlainText(keptList.value_or(startingList));
    // From here on the modified flag means "differs from what was loaded", which is what changed()
    // reports to the status line and to closeEvent().
    listEdit_->document()->setModified(false);

    keepButton_ = button(QStringLiteral("Conserva"), QStringLiteral("keepList"), {320, 60, 148, 33}, this);
    keepButton_->setAccessibleDescription(QStringLiteral("Conserva la lista in questo browser"));
    openButton_ = button(QStringLiteral("Apri un file..."), QStringLiteral("openFile"), {320, 101, 148, 33}, this);
    openButton_->setAccessibleDescription(
        QStringLiteral("Prende le parole da un file Parole.txt del dispositivo"));
    saveButton_ = button(QStringLiteral("Salva sul dispositivo"), QStringLiteral("saveToDevice"),
                         {320, 142, 148, 33}, this);
    saveButton_->setAccessibleDescription(QStringLiteral("Salva la lista nel file Parole.txt"));
    siteButton_ = button(QStringLiteral("Usa le parole del sito"), QStringLiteral("useSiteList"),
                         {320, 183, 148, 33}, this);
    siteButton_->setAccessibleDescription(
        QStringLiteral("Toglie la tua lista da questo browser: si giocano le parole del sito"));
    shareButton_ = button(QStringLiteral("Condividi con un link"), QStringLiteral("shareList"),
                          {320, 224, 148, 33}, this);
    shareButton_->setAccessibleDescription(
        QStringLiteral("Crea un link e un codice QR che fanno giocare questa lista a chi li apre"));
    closeButton_ = button(QStringLiteral("Chiudi"), QStringLiteral("closeList"), {320, 283, 148, 33}, this);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("listStatus"));
    status_->setGeometry(12, 322, 456, 44);
    status_->setWordWrap(true);
    status_->setFont(DesignFonts::msSansSerif(8.25, true));

    connect(keepButton_, &QPushButton::clicked, this, &OwnWordsWindow::keep);
    connect(openButton_, &QPushButton::clicked, this, &OwnWordsWindow::chooseFile);
    connect(saveButton_, &QPushButton::clicked, this, &OwnWordsWindow::saveToDevice);
    connect(siteButton_, &QPushButton::clicked, this, &OwnWordsWindow::askToUseSiteList);
    connect(shareButton_, &QPushButton::clicked, this, &OwnWordsWindow::share);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // The signal comes when the modified flag flips, not at each key. The store is therefore read
    // again and the words counted at the first edit, or when undo brings the loaded text back, and
    // not while the player goes on typing.
    connect(listEdit_->document(), &QTextDocument::modificationChanged, this, &OwnWordsWindow::showStatus);

    QWidget::setTabOrder(listEdit_, keepButton_);
    QWidget::setTabOrder(keepButton_, openButton_);
    QWidget::setTabOrder(openButton_, saveButton_);
    QWidget::setTabOrder(saveButton_, siteButton_);
    QWidget::setTabOrder(siteButton_, shareButton_);
    QWidget::setTabOrder(shareButton_, closeButton_);
    listEdit_->setFocus();
    showStatus();
    // showStatus() reads the store without asking for the fault, so the failure is reported after
    // it; in the other order its text would replace this one. The message lasts until the next
    // showStatus().
    if (readOutcome.fault != KeptList::Fault::None) {
        status_->setText(QStringLiteral("Questo browser non lascia leggere la lista conservata: "
                                        "si giocano le parole del sito."));
    }
    // Comes last because layOut() uses the labels, the list and all six buttons, which must exist
    // by the time the callback runs.
    ScreenDesign::manage(this, kDesignSize, [this](bool touch) { layOut(touch); });
}

QString OwnWordsWindow::listName()
{
    return QString::fromLatin1(WordFile::kFileName);
}

// Expects line ends of a bare "\n", as the text box gives them: a "\r\n" in \a list would come out
// as "\r\r\n". An empty list becomes a file of the three mark bytes alone.
QByteArray OwnWordsWindow::asFile(const QString &list)
{
    // The last line end is added before the replacement, so it becomes a Windows one too:
    // "casa\nmela" turns into "CASA\nMELA\n" and then "CASA\r\nMELA\r\n".
    QString text = list.toUpper();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// The document's modified flag is the only record of unkept changes, so code that fills the box
// must set it to match. takeFile() sets it, while showLinkList() clears it although the link's
// list is not in the store.
bool OwnWordsWindow::changed() const
{
    return listEdit_->document()->isModified();
}

// Tells which list is played, in this order: the link's, then a warning about unkept changes, then
// the kept list, then the site's. The store is read afresh each time, so a call after each write
// or removal is enough to keep the text and siteButton_ right.
void OwnWordsWindow::showStatus()
{
    QString text;
    const std::optional<QString> kept = kept_.read();
    // An edit ends the link's state, because the text in the box is then no longer the list that
    // the link brought.
    if (changed())
        showingLinkList_ = false;
    if (showingLinkList_) {
        // Counts the words the reader finds, not the lines in the box, so a blank line adds
        // nothing. One word needs its own sentence, as the Italian noun changes from "parola" to
        // "parole".
        const int words = int(WordFile::parse(listEdit_->toPlainText().toUtf8()).words.size());
        text = (words == 1 ? QStringLiteral("Si gioca la lista del link: 1 parola.")
                           : QStringLiteral("Si gioca la lista del link: %1 parole.").arg(words))
               + QStringLiteral(" Premi \"Conserva\" per tenerla in questo browser.");
    } else if (changed()) {
        text = QStringLiteral("Ci sono modifiche non ancora conservate: premi \"Conserva\" per "
                              "giocarle.");
    } else if (kept) {
        // Counted from the stored text and not from the box, since the stored text is what the
        // sentence speaks of.
        const int words = int(WordFile::parse(kept->toUtf8()).words.size());
        text = words == 1 ? QStringLiteral("Si gioca la tua lista: 1 parola, conservata in questo browser.")
                          : QStringLiteral("Si gioca la tua lista: %1 parole, conservate in questo browser.")
                                .arg(words);
    } else {
        text = QStringLiteral("In questo browser non è conservata nessuna lista tua: si giocano le "
                              "parole del sito.");
    }
    status_->setText(text);
    // Can be pressed only while there is a kept list to remove. useSiteList() relies on this when
    // it tells faultMessage() that a list was there.
    siteButton_->setEnabled(kept.has_value());
    // In the touch design the label's height follows its wrapped text, so a new text needs a new
    // layout. The design's rectangle is fixed and needs none. layOut() must not call showStatus()
    // in turn, or the two would go round without end.
    if (touch_)
        layOut(true);
}

void OwnWordsWindow::showMessage(const QString &text, bool problem)
{
    // The window is the box's parent, so the box cannot outlive it. \a problem chooses the icon
    // and nothing else.
    auto *box = new WindowMessage(problem ? QMessageBox::Warning : QMessageBox::Information,
                                  windowTitle(), text, this);
    box->setObjectName(QStringLiteral("ownWordsMessage"));
    box->showOverWindow();
}

// Checks the size, then the words, then writes, and clears the modified flag only after the write
// has succeeded. A false return therefore leaves the box and its flag as they were, and closing
// still asks. askBeforeClosing() closes the window only on true.
bool OwnWordsWindow::keep()
{
    // Put in capitals before it is measured, so the bytes checked are those of the text that is
    // kept. The limit counts bytes, not letters: "PERCHÉ" has 6 letters and takes 7 bytes in
    // UTF-8.
    const QString list = listEdit_->toPlainText().toUpper();
    const QByteArray bytes = list.toUtf8();
    // Kept only as the word-file game would play it.
    if (bytes.size() > WordFile::kMaxFileBytes) {
        showMessage(kNotKept + WordFileMessages::problem(tooLarge(listName())), true);
        return false;
    }
    const WordFileResult result = read(listName(), bytes);
    if (result.status != WordFileResult::Status::Ok) {
        showMessage(kNotKept + WordFileMessages::problem(result), true);
        return false;
    }
    // Asked before the write, because faultMessage() has to say whether an earlier list is still
    // there.
    const bool hadList = kept_.read().has_value();
    const KeptList::Outcome outcome = kept_.keep(list);
    if (outcome.fault != KeptList::Fault::None) {
        showMessage(faultMessage(outcome, QStringLiteral("conservare la lista"), hadList), true);
        return false;
    }
    listEdit_->document()->setModified(false);
    showingLinkList_ = false;
    // Needed besides the signal, which comes only when the modified flag flips. A list from a link
    // that is kept unedited was never modified, so without this call the status would go on asking
    // the player to press "Conserva".
    showStatus();
    // A warning does not undo the keeping: the list is already stored, and the method still
    // returns true.
    if (const QString warning = WordFileMessages::warning(result); !warning.isEmpty())
        showMessage(QStringLiteral("La lista è conservata.\n\n") + warning, false);
    return true;
}

void OwnWordsWindow::showLinkList(const QStringList &words)
{
    listEdit_->setPlainText(words.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    listEdit_->document()->setModified(false);
    // Set after the modified flag is cleared, since showStatus() drops it whenever changed() is
    // true. With the flag clear, the window also closes without a question while the link's list
    // is shown.
    showingLinkList_ = true;
    showStatus();
}

// Works on the text in the box, kept or not, and leaves the store and the modified flag alone. The
// signal carries the words the reader accepted, not the raw lines.
void OwnWordsWindow::share()
{
    const WordFileResult result = read(listName(), listEdit_->toPlainText().toUpper().toUtf8());
    if (result.status != WordFileResult::Status::Ok) {
        showMessage(QStringLiteral("Non c'è niente da condividere.\n\n") + WordFileMessages::problem(result), true);
        return;
    }
    emit shareRequested(result.words);
}

void OwnWordsWindow::chooseFile()
{
    // The file comes back through the callback, so code after this call cannot count on one having
    // been chosen. takeFile() does all the checking.
    Device::current().chooseFile(this, [this](const Device::ChosenFile &file) { takeFile(file); });
}

void OwnWordsWindow::takeFile(const Device::ChosenFile &file)
{
    // Each way a file can fail becomes a status in the same result, so one test and one message
    // below serve them all. The device's two flags are looked at before the bytes, which are
    // parsed only when neither is set.
    WordFileResult result;
    if (file.tooLarge) {
        result = tooLarge(file.name);
    } else if (file.unreadable) {
        result.status = WordFileResult::Status::Unreadable;
        result.path = file.name;
    } else {
        result = read(file.name, file.bytes);
    }
    if (result.status != WordFileResult::Status::Ok) {
        showMessage(WordFileMessages::problem(result), true);
        return;
    }
    // The box gets the words the reader accepted, one per line, in place of the file's own text:
    // CASA and MELA become "CASA\nMELA\n". What the reader left out does not appear.
    listEdit_->setPlainText(result.words.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Words from a file are not in the browser's store yet, so they count as a change: the status
    // asks for "Conserva", and closing asks first.
    listEdit_->document()->setModified(true);
    showStatus();
    if (const QString warning = WordFileMessages::warning(result); !warning.isEmpty())
        showMessage(warning, false);
}

// Saves the box as it stands, without the checks of keep(). The modified flag stays set, because a
// file on the device is not the browser's copy, so closing still asks.
void OwnWordsWindow::saveToDevice()
{
    Device::current().saveFile(asFile(listEdit_->toPlainText()), listName());
}

// Removes nothing itself: only the click on its first button leads to useSiteList(). "Annulla" has
// no handler, so the list stays.
void OwnWordsWindow::askToUseSiteList()
{
    auto *box = new WindowMessage(QMessageBox::Question, windowTitle(),
                                  QStringLiteral("La tua lista sarà tolta da questo browser e si "
                                                 "giocheranno le parole del sito.\n\n"
                                                 "Se vuoi tenerla, prima salvala sul dispositivo "
                                                 "con \"Salva sul dispositivo\"."),
                                  this);
    box->setObjectName(QStringLiteral("useSiteListQuestion"));
    // A question has its own answers, and no "OK".
    box->setStandardButtons(QMessageBox::NoButton);
    QPushButton *use = box->addButton(QStringLiteral("Usa le parole del sito"), QMessageBox::AcceptRole);
    use->setObjectName(QStringLiteral("useSiteList"));
    box->addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
    connect(use, &QPushButton::clicked, this, &OwnWordsWindow::useSiteList);
    box->showOverWindow();
}

void OwnWordsWindow::useSiteList()
{
    const KeptList::Outcome outcome = kept_.forget();
    if (outcome.fault != KeptList::Fault::None) {
        showMessage(faultMessage(outcome, QStringLiteral("togliere la lista"), true), true);
        return;
    }
    // The player chose the site's list: what the box still shows is theirs
    // to keep again, not a change to ask about.
    listEdit_->document()->setModified(false);
    // Called even if the flag was already clear and no signal came, because the store has changed:
    // the status must now name the site's words, and siteButton_ must be disabled.
    showStatus();
}

void OwnWordsWindow::askBeforeClosing()
{
    auto *box = new WindowMessage(QMessageBox::Question, windowTitle(),
                                  QStringLiteral("Le modifiche alla lista non sono state conservate.\n\n"
                                                 "Vuoi conservarle prima di chiudere?"),
                                  this);
    box->setObjectName(QStringLiteral("closeQuestion"));
    box->setStandardButtons(QMessageBox::NoButton);
    QPushButton *keepAndClose = box->addButton(QStringLiteral("Conserva"), QMessageBox::AcceptRole);
    keepAndClose->setObjectName(QStringLiteral("keepAndClose"));
    QPushButton *discard = box->addButton(QStringLiteral("Non conservare"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("closeWithoutKeeping"));
    QPushButton *cancel = box->addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
    // Enter keeps the list and Escape goes back to it, so neither key throws the changes away;
    // that takes a press of "Non conservare".
    box->setDefaultButton(keepAndClose);
    box->setEscapeButton(cancel);
    const QPointer<OwnWordsWindow> window(this);
    connect(keepAndClose, &QPushButton::clicked, this, [window] {
        // Closes only if the list was really kept. When keep() fails, its message explains why and
        // the window stays open with the text.
        if (window && window->keep()) {
            window->closing_ = true;
            window->close();
        }
    });
    connect(discard, &QPushButton::clicked, this, [window] {
        if (window) {
            // Must be set before close(), which runs closeEvent() at once. The changes are still
            // there, so without it the question would come up again.
            window->closing_ = true;
            window->close();
        }
    });
    box->showOverWindow();
}

// A close with unkept changes is refused and becomes a question, whose answers call close() again
// with closing_ set. finished() is emitted only when the window really closes, never for the
// refused attempt.
void OwnWordsWindow::closeEvent(QCloseEvent *event)
{
    if (changed() && !closing_) {
        event->ignore();
        askBeforeClosing();
        return;
    }
    event->accept();
    emit finished();
}
