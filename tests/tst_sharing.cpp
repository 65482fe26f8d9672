/*
 * Follows word lists and single words from the windows that turn them into links to the game that
 * opens those links. A link, made by SharedLink or read from a window's link field, is cut after
 * its "#" and read by OpenedLink; the result is either inspected or given to the Navigator before
 * start(). Every test begins with an empty temporary folder for word files, a Navigator searching
 * it, and nothing in Browser::keptList(), which the tests share. cleanup() takes the navigator and
 * the windows down before the folder goes.
 */
#include "browser.h"
#include "builtinwords.h"
#include "challengewindow.h"
#include "companionword.h"
#include "gamewindow.h"
#include "guidetesting.h"
#include "inser.h"
#include "keptlist.h"
#include "linkpanel.h"
#include "navigator.h"
#include "openedlink.h"
#include "ownwordswindow.h"
#include "qrcode.h"
#include "sharedlink.h"
#include "sharelistwindow.h"
#include "windowtesting.h"
#include "wordlist.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace WindowTesting;

namespace {

// A school's address as long as a real one.
const QString kSchoolPage = QStringLiteral("https://www.istitutocomprensivo-esempio.edu.it/classi/3b/ombrastro/index.html");

// A teacher's list: the first \a count words of the built-in table of 4 to
// 7 letters, about the length of the example's (5.3 letters), no two alike.
// Real words compress less than a pattern would.
QStringList classList(int count)
{
    WordList table;
    BuiltinWords::loadInto(table);
    QStringList words;
    // Slots count from 1 up to and including wordCount(). The result is shorter than asked for if
    // the table runs out first.
    for (int slot = 1; slot <= table.wordCount() && words.size() < count; ++slot) {
        const QString word = table.word(slot);
        if (word.size() >= 4 && word.size() <= 7 && !words.contains(word))
            words << word;
    }
    return words;
}

QString linkIn(QWidget *window)
{
    // Works for both the share window and the challenge window, as each has a field of this name.
    // The field is empty when no link could be made.
    return window->findChild<QLineEdit *>(QStringLiteral("linkField"))->text();
}

// The control that Tab moves the focus to from \a control.
QWidget *nextByTab(QWidget *control)
{
    QWidget *next = control->nextInFocusChain();
    // The focus chain is a ring that also holds labels, hidden and disabled widgets, so these are
    // stepped over. The walk ends at the control itself if nothing else takes Tab. Visibility
    // counts, so the window has to be shown first.
    while (next != control && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()))
        next = next->nextInFocusChain();
    return next;
}

OpenedLink opened(const QString &link)
{
    // "page#p1.abc" is read as "p1.abc". Without a "#", indexOf() gives -1 and the whole text is
    // read from position 0.
    return OpenedLink::read(QStringView(link).sliced(link.indexOf(QLatin1Char('#')) + 1));
}

} // namespace

class TestSharing final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aClassListMakesALinkAndAQrCode();
    void sharedListIsTheListAsPlayed();
    void listWithNoWordIsNotShared();
    void listOverTheLinkLimitSaysWhatToDoInstead();
    void copyingTheLinkSaysSo();
    void guideOpensWhereTheDeviceHasIt();
    void noGuideButtonWhereTheDeviceHasNone();
    void challengeChecksTheWordAsInserDoes_data();
    void challengeChecksTheWordAsInserDoes();
    void challengeMakesALinkToTheWord();
    void friendsLinkOpensForm3OnItsWord();
    void listLinkIsPlayedBeforeAnyOtherAndNeverKept();
    void badLinkSaysWhyAndTheGamePlaysOn();
    void challengeOverUnkeptWordsAsksFirst();

private:
    // Declared before navigator_ and therefore destroyed after it, the same order that cleanup()
    // follows.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Navigator> navigator_;
};

void TestSharing::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    navigator_ = std::make_unique<Navigator>(QStringList{folder_->path()});
    // This list is not a member that gets replaced for each test, so it has to be emptied, or a
    // list kept by one test would be played in the next.
    Browser::keptList().forget();
}

void TestSharing::cleanup()
{
    navigator_.reset();
    // A window deleted takes its messages with it.
    QList<QPointer<QWidget>> left;
    // Guarded pointers are needed because deleting one widget can delete others in this list.
    // Their entries then become null, and deleting null does nothing, where plain pointers would
    // be deleted twice.
    for (QWidget *widget : QApplication::topLevelWidgets())
        left << widget;
    for (const QPointer<QWidget> &widget : left)
        delete widget.data();
    // Windows that were closed with a deletion still pending are destroyed now and do not reach
    // into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    folder_.reset();
}

void TestSharing::aClassListMakesALinkAndAQrCode()
{
    // 60 words of the example's length, from a school's page: within the
    // link's limit, and within what a QR code read off a screen holds.
    const QString link = SharedLink::link(kSchoolPage, SharedLink::Kind::List,
                                          ShareListWindow::carried(classList(60)));
    // classList() may return fewer words than asked for, and a shorter list would make the length
    // checks below pass too easily.
    QCOMPARE(classList(60).size(), 60);
    QVERIFY2(link.size() <= QrCode::kMaxBytes, qPrintable(QString::number(link.size())));
    QVERIFY(link.size() <= SharedLink::kMaxLinkLength);
    // The round trip must give back the same words in the same order.
    QCOMPARE(opened(link).list.words, classList(60));
}

void TestSharing::sharedListIsTheListAsPlayed()
{
    // The list window asks for the share window, which the navigation opens.
    navigator_->openOwnWords();
    auto *window = qobject_cast<OwnWordsWindow *>(navigator_->openWindow());
    QVERIFY(window);
    // The three lines are a word in small letters, one that is no word, and a word with spaces
    // before it. The link must bring CANE and GATTO.
    window->findChild<QPlainTextEdit *>(QStringLiteral("listEdit"))->setPlainText(QStringLiteral("cane\nX\n  gatto\n"));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("shareList")), Qt::LeftButton);
    auto *share = window->findChild<ShareListWindow *>();
    QVERIFY(share);
    // The share window is found as a child right after the click but may be shown later, so its
    // visibility is waited for.
    QTRY_VERIFY(share->isVisible());
    QCOMPARE(share->windowTitle(), QStringLiteral("Condividi le parole"));
    const QString link = linkIn(share);
    // No page address stands before the "#" here. opened() starts reading after the "#" and so
    // works with or without one.
    QVERIFY(link.startsWith(QStringLiteral("#p1.")));
    const OpenedLink list = opened(link);
    QCOMPARE(list.brings, OpenedLink::Brings::List);
    QCOMPARE(list.list.words, (QStringList{"CANE", "GATTO"}));
    // Nothing is skipped on reading, because "X" was left out before the link was made.
    QVERIFY(list.list.skipped.isEmpty());
    QCOMPARE(share->findChild<QLineEdit *>(QStringLiteral("embedField"))->text(), LinkPanel::embedCode(link));
    QVERIFY(LinkPanel::embedCode(link).startsWith(QStringLiteral("<iframe src=\"#p1.")));
    QCOMPARE(share->focusWidget(), share->findChild<QPushButton *>(QStringLiteral("copyLink")));
    // Sharing keeps nothing.
    QVERIFY(!Browser::keptList().read());
}

void TestSharing::listWithNoWordIsNotShared()
{
    navigator_->openOwnWords();
    auto *window = qobject_cast<OwnWordsWindow *>(navigator_->openWindow());
    QVERIFY(window);
    window->findChild<QPlainTextEdit *>(QStringLiteral("listEdit"))->setPlainText(QStringLiteral("X\n\n"));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("shareList")), Qt::LeftButton);
    // With no usable word the share window is not even created; one message stands in its place.
    // It is left open here for cleanup() to take away.
    QVERIFY(!window->findChild<ShareListWindow *>());
    const QList<QMessageBox *> boxes = messageBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first()->text().startsWith(QStringLiteral("Non c'è niente da condividere.")));
}

void TestSharing::listOverTheLinkLimitSaysWhatToDoInstead()
{
    // Declared first and so destroyed last. The other way round, the owner would delete a child
    // window that lives on the stack.
    QWidget owner;
    ShareListWindow share(classList(1000), kSchoolPage, &owner);
    // A list that is too long leaves the field empty and both buttons disabled, so that no cut-off
    // link can be copied or saved as a code. The label then names the two other ways to pass the
    // list on.
    QVERIFY(linkIn(&share).isEmpty());
    QVERIFY(!share.findChild<QPushButton *>(QStringLiteral("copyLink"))->isEnabled());
    QVERIFY(!share.findChild<QPushButton *>(QStringLiteral("saveQrCode"))->isEnabled());
    const QString said = share.findChild<QLabel *>(QStringLiteral("linkStatus"))->text();
    QVERIFY2(said.contains(QStringLiteral("troppo lunga per un link")), qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("Salva sul dispositivo")));
    QVERIFY(said.contains(QStringLiteral("Parole.txt")));
}

void TestSharing::copyingTheLinkSaysSo()
{
    QWidget owner;
    ShareListWindow share(classList(3), kSchoolPage, &owner);
    share.show();
    // Emptied first, so that the text found later can only come from the click.
    QApplication::clipboard()->clear();
    QTest::mouseClick(share.findChild<QPushButton *>(QStringLiteral("copyLink")), Qt::LeftButton);
    auto *status = share.findChild<QLabel *>(QStringLiteral("linkStatus"));
    // The status is waited for, as copying need not be finished when the click returns. Once it
    // has changed, the clipboard can be compared.
    QTRY_VERIFY(status->text().startsWith(QStringLiteral("Link copiato")));
    QCOMPARE(QApplication::clipboard()->text(), linkIn(&share));
    QTest::mouseClick(share.findChild<QPushButton *>(QStringLiteral("copyEmbedCode")), Qt::LeftButton);
    QTRY_VERIFY(status->text().startsWith(QStringLiteral("Codice copiato")));
    QCOMPARE(QApplication::clipboard()->text(), LinkPanel::embedCode(linkIn(&share)));
}

void TestSharing::guideOpensWhereTheDeviceHasIt()
{
    // Made before the window, so that the guide is there when the window is built, and destroyed
    // after it. It also counts how often the guide was opened.
    DeviceWithGuide device;
    QWidget owner;
    ShareListWindow share(classList(3), kSchoolPage, &owner);
    share.show();
    auto *guide = share.findChild<QPushButton *>(QStringLiteral("openGuide"));
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->text(), QStringLiteral("Guida per l'insegnante"));
    QCOMPARE(guide->accessibleName(), QStringLiteral("Guida per l'insegnante"));
    QVERIFY(guide->accessibleDescription().contains(QStringLiteral("nuova scheda")));
    // Tab reaches it after the code to copy and before "Chiudi", as it lies.
    QCOMPARE(nextByTab(share.findChild<QPushButton *>(QStringLiteral("copyEmbedCode"))), guide);
    QCOMPARE(nextByTab(guide), share.findChild<QPushButton *>(QStringLiteral("closeShare")));
    QTest::mouseClick(guide, Qt::LeftButton);
    QCOMPARE(device.guidesOpened, 1);
    // From the keyboard too, and the window stays open beside the guide.
    guide->setFocus();
    QTest::keyClick(guide, Qt::Key_Space);
    QCOMPARE(device.guidesOpened, 2);
    QVERIFY(share.isVisible());
}

void TestSharing::noGuideButtonWhereTheDeviceHasNone()
{
    // The desktop's program comes with the player's manual, not the guide.
    QWidget owner;
    ShareListWindow share(classList(3), kSchoolPage, &owner);
    share.show();
    auto *guide = share.findChild<QPushButton *>(QStringLiteral("openGuide"));
    QVERIFY(guide);
    QVERIFY(!guide->isVisible());
    // isVisible() is also false for everything in a window that is not shown. The close button
    // being visible proves that the guide button alone is hidden.
    QVERIFY(share.findChild<QPushButton *>(QStringLiteral("closeShare"))->isVisible());
}

void TestSharing::challengeChecksTheWordAsInserDoes_data()
{
    QTest::addColumn<QString>("entry");
    // One letter, a leading hyphen, a space inside and an apostrophe: four entries that are not
    // accepted as a word.
    for (const char *entry : {"a", "-cane", "ca ne", "l'ape"})
        QTest::newRow(entry) << QString::fromUtf8(entry);
}

void TestSharing::challengeChecksTheWordAsInserDoes()
{
    QFETCH(QString, entry);
    ChallengeWindow window(kSchoolPage);
    window.show();
    window.findChild<QLineEdit *>(QStringLiteral("wordEntry"))->setText(entry);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("makeLink")), Qt::LeftButton);
    // The expected text is asked of CompanionWord itself, which ties the window to the same check
    // without repeating its wording here.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("problemLabel"))->text(), CompanionWord::problemText(CompanionWord::check(entry).problem));
    QVERIFY(!window.findChild<LinkPanel *>()->isVisible());
    // The focus must be back in the entry after the click, ready for the word to be corrected.
    QCOMPARE(window.focusWidget(), window.findChild<QLineEdit *>(QStringLiteral("wordEntry")));
}

void TestSharing::challengeMakesALinkToTheWord()
{
    // The page address already carries the fragment of another link. The new one must replace it,
    // so the result starts with the bare page and "#s1.".
    ChallengeWindow window(kSchoolPage + QStringLiteral("#p1.someoneelseslist"));
    window.show();
    QCOMPARE(window.focusWidget(), window.findChild<QLineEdit *>(QStringLiteral("wordEntry")));
    QTest::keyClicks(window.findChild<QLineEdit *>(QStringLiteral("wordEntry")), QStringLiteral("bicicletta"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("makeLink")), Qt::LeftButton);
    QVERIFY(window.findChild<LinkPanel *>()->isVisible());
    const QString link = linkIn(&window);
    QVERIFY(link.startsWith(kSchoolPage + QStringLiteral("#s1.")));
    // The word to be guessed must not be readable in the link, in capitals or small letters.
    QVERIFY(!link.contains(QStringLiteral("BICICLETTA"), Qt::CaseInsensitive));
    const OpenedLink challenge = opened(link);
    QCOMPARE(challenge.brings, OpenedLink::Brings::Word);
    QCOMPARE(challenge.word, QStringLiteral("BICICLETTA"));
    QCOMPARE(window.focusWidget(), window.findChild<QPushButton *>(QStringLiteral("copyLink")));
}

void TestSharing::friendsLinkOpensForm3OnItsWord()
{
    // Set before start(), which then opens Form3 at once in place of the start window.
    navigator_->setOpenedLink(opened(SharedLink::link(kSchoolPage, SharedLink::Kind::Word, QStringLiteral("BICICLETTA"))));
    navigator_->start();
    QCOMPARE(openWindows(), QStringList{"Form3"});
    auto *form3 = static_cast<GameWindow *>(window(QStringLiteral("Form3")));
    // The first and last of the ten letters are shown, with eight dashes between them.
    QCOMPARE(form3->game().maskedWord(), QStringLiteral("B--------A"));
    // Leaving the friend's word leads to the ordinary start window, with no message about the
    // link.
    click("Form3", "Command28");
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    QVERIFY(messageBoxes().isEmpty());
}

void TestSharing::listLinkIsPlayedBeforeAnyOtherAndNeverKept()
{
    // A file in the folder searched and a list kept: the link's list wins.
    QFile file(folder_->filePath(QStringLiteral("Parole.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("TOPO\r\n");
    file.close();
    QVERIFY(Browser::keptList().keep(QStringLiteral("MELA\n")).fault == KeptList::Fault::None);

    // The text goes into the link as it stands, "X" included, without ShareListWindow::carried().
    // The receiving side must therefore do the skipping and count 2 words in 3 lines.
    navigator_->setOpenedLink(opened(SharedLink::link(kSchoolPage, SharedLink::Kind::List, QStringLiteral("CANE\nGATTO\nX"))));
    navigator_->start();
    QCOMPARE(openWindows(), QStringList{"Inizio"});
    QList<QMessageBox *> boxes = messageBoxes(QStringLiteral("linkListMessage"));
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first()->text().startsWith(QStringLiteral("Questo link porta una lista di 2 parole.")));
    boxes.first()->accept();

    click("Inizio", "Command2");
    QCOMPARE(openWindows(), QStringList{"Form2"});
    auto *form2 = static_cast<GameWindow *>(window(QStringLiteral("Form2")));
    // The number tells the sources apart: the file with TOPO and the kept MELA would each give 1
    // word.
    QCOMPARE(form2->wordList().wordCount(), 2);
    // The item that is no word is named, as a word file's would be.
    boxes = messageBoxes(QStringLiteral("wordFileMessage"));
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first()->text().contains(QStringLiteral("Riga 3")));
    // Playing the link's list has left the kept one alone.
    QCOMPARE(Browser::keptList().read(), std::optional<QString>(QStringLiteral("MELA\n")));

    // "Le tue parole" shows the link's list, to keep like any other.
    navigator_->openOwnWords();
    auto *own = qobject_cast<OwnWordsWindow *>(navigator_->openWindow());
    QVERIFY(own);
    QCOMPARE(own->findChild<QPlainTextEdit *>(QStringLiteral("listEdit"))->toPlainText(), QStringLiteral("CANE\nGATTO\n"));
    QVERIFY(own->findChild<QLabel *>(QStringLiteral("listStatus"))->text().startsWith(
        QStringLiteral("Si gioca la lista del link: 2 parole.")));
    // Only this explicit keep() puts the link's list in the place of MELA, without the line that
    // was no word.
    QVERIFY(own->keep());
    QCOMPARE(Browser::keptList().read(), std::optional<QString>(QStringLiteral("CANE\nGATTO\n")));
}

void TestSharing::badLinkSaysWhyAndTheGamePlaysOn()
{
    QFile file(folder_->filePath(QStringLiteral("Parole.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("TOPO\r\n");
    file.close();
    const QString link = SharedLink::link(kSchoolPage, SharedLink::Kind::List, ShareListWindow::carried(classList(30)));
    // Cutting off the last 10 characters leaves the start of the link intact, so it is still
    // recognised as a list but reported as incomplete.
    navigator_->setOpenedLink(opened(link.chopped(10)));
    navigator_->start();
    const QList<QMessageBox *> boxes = messageBoxes(QStringLiteral("linkFaultMessage"));
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first()->text().startsWith(QStringLiteral("Il link è incompleto")));
    boxes.first()->accept();
    click("Inizio", "Command2");
    auto *form2 = static_cast<GameWindow *>(window(QStringLiteral("Form2")));
    QVERIFY(form2);
    // The one word is TOPO from the folder: with the link of no use, the game falls back on the
    // word file.
    QCOMPARE(form2->wordList().wordCount(), 1);
    // Told once: the start window opened again says nothing more.
    click("Form2", "Command28");
    QVERIFY(messageBoxes(QStringLiteral("linkFaultMessage")).isEmpty());
}

void TestSharing::challengeOverUnkeptWordsAsksFirst()
{
    navigator_->start();
    navigator_->openOwnWords();
    QTRY_VERIFY(qobject_cast<OwnWordsWindow *>(navigator_->openWindow()));
    auto *own = qobject_cast<OwnWordsWindow *>(navigator_->openWindow());
    auto *text1 = own->findChild<QPlainTextEdit *>(QStringLiteral("listEdit"));
    // Edited through the cursor, as by a user, so that the window holds changes that are not kept.
    text1->selectAll();
    text1->insertPlainText(QStringLiteral("ORSO\nLUPO\n"));
    navigator_->openChallenge();
    // The request for another window must not replace this one while its question is unanswered.
    QCOMPARE(navigator_->openWindow(), own);
    QVERIFY(own->isVisible());
    QList<QMessageBox *> questions = messageBoxes(QStringLiteral("closeQuestion"));
    QCOMPARE(questions.size(), 1);
    // "Annulla": the words are still there, and so is the window.
    questions.first()->reject();
    QCOMPARE(text1->toPlainText(), QStringLiteral("ORSO\nLUPO\n"));
    // Kept, the list lets the window go.
    QVERIFY(own->keep());
    // With nothing left to lose, the same request now goes through, and the challenge window takes
    // the place of the list window. Its opening is waited for, as it may come after the call.
    navigator_->openChallenge();
    QTRY_COMPARE(openWindows(), QStringList{"ChallengeWindow"});
}

QTEST_MAIN(TestSharing)
#include "tst_sharing.moc"
