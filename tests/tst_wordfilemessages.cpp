/*
 * Checks the texts that WordFileMessages builds from a WordFileResult, and the WindowMessage box
 * that shows them. Byte strings go through WordFile::parse, or a result is filled in by hand;
 * messageFor then picks the warning or the problem text, and the tests look at that text or put it
 * in a box over a real window. The text tests pin down how items and paths are shortened, grouped
 * and counted. The box tests need the 1024 x 768 screen that initTestCase checks first, because
 * their size limits and window positions are written for it.
 */
#include "windowmessage.h"
#include "windowtesting.h"
#include "wordfile.h"
#include "wordfilemessages.h"

#include <QAbstractButton>
#include <QDir>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace {

using Status = WordFileResult::Status;

const QString kEllipsis = QStringLiteral("\u2026");
// 326 characters: 16 before the run of 'c', 300 in it and 10 after. The start and the end differ
// from the middle, so a shortened path shows which part was kept.
const QString kLongFolder = QStringLiteral("/home/giocatore/") + QString(300, QLatin1Char('c'))
                            + QStringLiteral("/ombrastro");

// The one line of a 900 KB file: "A BA BA BA ...", one item that no key can win.
QByteArray syllableLine()
{
    // Starts at 1 byte and grows by 3, so it stops at 921601 bytes, the first size not below 900 *
    // 1024.
    QByteArray line("A");
    while (line.size() < 900 * 1024)
        line.append(" BA");
    return line;
}

// \a count lines, each \a item; with one good word at the end, so that the
// file still plays and the items come in the warning.
QByteArray repeatedLines(const QByteArray &item, int count, bool withGoodWord)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(item).append("\r\n");
    if (withGoodWord)
        bytes.append("CANE\r\n");
    return bytes;
}

// The parser is given only bytes, so the path that the messages quote has to be filled in
// afterwards.
WordFileResult parsed(const QByteArray &bytes, const QString &path = QStringLiteral("/tmp/Parole.txt"))
{
    WordFileResult result = WordFile::parse(bytes);
    result.path = path;
    return result;
}

// The message the player is shown for \a result, as the program picks it.
QString messageFor(const WordFileResult &result)
{
    // A file that plays has status Ok and gets the warning about its rejected items; any other
    // status gets the problem text. Tests that go through here cover both without naming the
    // status they expect.
    return result.status == Status::Ok ? WordFileMessages::warning(result)
                                       : WordFileMessages::problem(result);
}

// The texts between the quotes of the "Riga N: ..." lines.
QStringList quotedItems(const QString &message)
{
    // MultilineOption lets ^ and $ match at every line of the message. The greedy group runs to
    // the last quote on the line, so an item that itself holds a quote is still captured whole.
    static const QRegularExpression itemLine(QStringLiteral("^Riga \\d+: \"(.*)\"$"),
                                             QRegularExpression::MultilineOption);
    QStringList items;
    for (auto it = itemLine.globalMatch(message); it.hasNext();)
        items.append(it.next().captured(1));
    return items;
}

// QString::size() counts UTF-16 units, in which an emoji takes two. Converting to UCS-4 counts it
// once, which is how the quoting limit is meant here.
qsizetype codePoints(const QString &text)
{
    return text.toUcs4().size();
}

// Every hostile file and path met so far, each with the message it gives.
QList<std::pair<const char *, WordFileResult>> hostileResults()
{
    QList<std::pair<const char *, WordFileResult>> results;
    results.append({"900 KB line of syllables", parsed(syllableLine())});
    // The count of words left out is set by hand, because these bytes hold just one good word and
    // parsing them could not give a six-digit number.
    results.append({"3000 long items and more than 2500 words",
                    [] {
                        WordFileResult result = parsed(
                            repeatedLines(QByteArray(200, 'W') + " " + QByteArray(200, 'M'), 3000, true));
                        result.leftOutBeyondCapacity = 123456;
                        return result;
                    }()});
    // U+2028 is a line separator: shown as it stands, 300 of them in one item could break the text
    // into hundreds of lines and make the box far too tall.
    results.append({"items of line separators",
                    parsed(repeatedLines("A" + QString(300, QChar(0x2028)).toUtf8() + "B", 100, true))});
    results.append({"items of wide emoji",
                    parsed(repeatedLines(QString::fromUtf8("\xF0\x9F\x98\x80").repeated(200).toUtf8(), 100, true))});
    {
        // No path is set here; what makes this message long is the list of three folders.
        WordFileResult missing;
        missing.status = Status::NotFound;
        missing.searchedFolders = {kLongFolder, kLongFolder + QStringLiteral("/bin"),
                                   kLongFolder + QStringLiteral("/share")};
        results.append({"missing file, three long folders", missing});
    }
    results.append({"long path, no usable word",
                    parsed(syllableLine(), kLongFolder + QStringLiteral("/Parole.txt"))});
    {
        // 3000 characters without a separator or a space leave a text layout no natural place to
        // wrap, so an uncut path would widen the box.
        WordFileResult unreadable;
        unreadable.status = Status::Unreadable;
        unreadable.path = QString(3000, QLatin1Char('p'));
        results.append({"path of one long name", unreadable});
    }
    return results;
}

} // namespace

// Qt Test runs these private slots in order, initTestCase before the others. A slot named like a
// test with _data added fills that test's table, and the test then runs once for each row, so the
// two names must stay in step.
class TestWordFileMessages final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void itemsAreCutAndCounted_data();
    void itemsAreCutAndCounted();
    void itemsComeUnderTheHeadingOfTheirReason_data();
    void itemsComeUnderTheHeadingOfTheirReason();
    void longPathsLoseTheirMiddle_data();
    void longPathsLoseTheirMiddle();
    void messageBoxFitsTheScreen_data();
    void messageBoxFitsTheScreen();
    void messageIsCentredOverItsWindow_data();
    void messageIsCentredOverItsWindow();
};

// A failure here makes Qt Test skip the remaining tests, so the fixed limits below are not
// measured against a screen of another size.
void TestWordFileMessages::initTestCase()
{
    // The offscreen screen is set up as the smallest the game is played on.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
}

void TestWordFileMessages::itemsAreCutAndCounted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("quoted");
    QTest::addColumn<int>("more"); // the count of the closing line, 0 for none

    // 5 + 35 = 40 characters, exactly the limit. The space inside makes the item unusable, so it
    // is quoted in the message.
    const QString forty = QStringLiteral("CA SA") + QString(35, QLatin1Char('B'));
    QTest::newRow("900 KB line of syllables")
        << syllableLine() << QStringList{QString::fromLatin1(syllableLine().left(39)) + kEllipsis}
        << 0;
    QTest::newRow("40 characters are quoted whole") << forty.toUtf8() + "\r\nCANE" << QStringList{forty} << 0;
    QTest::newRow("41 characters lose the last two to the ellipsis")
        << forty.toUtf8() + "XY\r\nCANE" << QStringList{forty.left(39) + kEllipsis} << 0;
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 50 emoji are 100 UTF-16 units. The cut keeps 39 of them, 78 units, and adds the ellipsis,
    // giving 40 code points; a cut by units would keep about half as many.
    QTest::newRow("an emoji counts as one character and is never split")
        << smile.repeated(50).toUtf8() + "\r\nCANE" << QStringList{smile.repeated(39) + kEllipsis} << 0;
    // A tab becomes a space, while U+2028 and the vertical tab become U+FFFD. None of them may
    // start a new line in the message, or quotedItems would no longer find the item.
    QTest::newRow("line breaks and tabs inside an item are shown on one line")
        << QByteArray("CA\xE2\x80\xA8SA\r\nTO\tPO\r\nGA\vTTO\r\nCANE")
        << QStringList{QStringLiteral("CA\uFFFDSA"), QStringLiteral("TO PO"), QStringLiteral("GA\uFFFDTTO")} << 0;

    QTest::newRow("items listed under their reason, in file order within it")
        << QByteArray("X\r\nCA NE\r\n-CASA\r\nB\r\nTO PO\r\nCANE")
        << QStringList{"X", "B", "-CASA", "CA NE", "TO PO"} << 0;

    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.append(QStringLiteral("X"));
    QTest::newRow("15 items are listed, no closing line")
        << repeatedLines("X", 15, true) << fifteen << 0;
    QTest::newRow("16 items: 15 listed and one more") << repeatedLines("X", 16, true) << fifteen << 1;
    QStringList fifteenCut;
    for (int i = 0; i < 15; ++i)
        fifteenCut.append(QString(39, QLatin1Char('W')) + kEllipsis);
    // 1000 rejected lines less the 15 listed leave 985. The next row drops the good word, so the
    // same list and count must also appear in the problem text.
    QTest::newRow("a thousand long items: 15 cut, 985 counted")
        << repeatedLines(QByteArray(200, 'W') + " X", 1000, true) << fifteenCut << 985;
    QTest::newRow("a thousand long items and no usable word")
        << repeatedLines(QByteArray(200, 'W') + " X", 1000, false) << fifteenCut << 985;
}

void TestWordFileMessages::itemsAreCutAndCounted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, quoted);
    QFETCH(int, more);

    const QString message = messageFor(parsed(bytes));
    QCOMPARE(quotedItems(message), quoted);
    for (const QString &item : quotedItems(message))
        QVERIFY2(codePoints(item) <= WordFileMessages::kQuotedItemLength, qPrintable(item));

    const QString closingLine = QStringLiteral("... e altre %1.").arg(more);
    // Compares presence with the expected count, so a closing line that appears when nothing was
    // left out fails as well.
    QCOMPARE(message.contains(QStringLiteral("... e altre ")), more > 0);
    if (more > 0)
        QVERIFY2(message.contains(closingLine), qPrintable(message));

    // Fifteen full lines and the texts around them, whatever the file.
    QVERIFY2(message.size() <= 2000, qPrintable(QString::number(message.size())));
    // Limits the height of the message: a line break let through from an item would add to this
    // count.
    QVERIFY(message.count(QLatin1Char('\n')) <= WordFileMessages::kListedItems + 8);
}

void TestWordFileMessages::itemsComeUnderTheHeadingOfTheirReason_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lines"); // the heading and the item beneath it

    QTest::newRow("one letter") << QByteArray("CANE\r\nX") << "Di una sola lettera:\nRiga 2: \"X\"";
    QTest::newRow("dash at an end")
        << QByteArray("-CASA\r\nCANE") << "Cominciano o finiscono con \"-\":\nRiga 1: \"-CASA\"";
    QTest::newRow("unguessable inner character")
        << QByteArray("CA NE") << "Contengono caratteri che non si possono indovinare:\nRiga 1: \"CA NE\"";
    // UTF-16LE: a lone high surrogate, "AB", a line end, "CANE". The lone
    // unit is quoted as U+FFFD, never as half a character.
    QTest::newRow("lone surrogate from a broken UTF-16 pair")
        << QByteArray("\xFF\xFE\x00\xD8" "A\0B\0\n\0" "C\0A\0N\0E\0", 18)
        << QStringLiteral("Contengono caratteri rovinati, mostrati come \"\uFFFD\":\nRiga 1: \"\uFFFDAB\"");
}

void TestWordFileMessages::itemsComeUnderTheHeadingOfTheirReason()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lines);

    const QString message = messageFor(parsed(bytes));
    QVERIFY2(message.contains(lines), qPrintable(message));
}

void TestWordFileMessages::longPathsLoseTheirMiddle_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("paths"); // as given, each must show its start and end

    const QString longPath = kLongFolder + QStringLiteral("/Parole.txt");
    WordFileResult missing;
    missing.status = Status::NotFound;
    // Two folders of 330 characters around one of 20, so that shortening one entry is seen not to
    // disturb its neighbours.
    missing.searchedFolders = {kLongFolder + QStringLiteral("/uno"), QStringLiteral("/usr/share/ombrastro"),
                               kLongFolder + QStringLiteral("/due")};
    QTest::newRow("missing file lists its folders")
        << WordFileMessages::problem(missing) << missing.searchedFolders;

    WordFileResult result;
    // One result serves two rows. Each message is built at once, when its row is added, so
    // changing the status afterwards does not affect the earlier row.
    result.path = longPath;
    result.status = Status::Unreadable;
    QTest::newRow("unreadable") << WordFileMessages::problem(result) << QStringList{longPath};
    result.status = Status::TooLarge;
    QTest::newRow("too large") << WordFileMessages::problem(result) << QStringList{longPath};
    QTest::newRow("no usable word") << messageFor(parsed("X", longPath)) << QStringList{longPath};
    QTest::newRow("warning") << messageFor(parsed("X\r\nCANE", longPath)) << QStringList{longPath};
}

void TestWordFileMessages::longPathsLoseTheirMiddle()
{
    QFETCH(QString, message);
    QFETCH(QStringList, paths);

    for (const QString &givenPath : paths) {
        // Shown as the system writes paths: with "\\" on Windows.
        const QString path = QDir::toNativeSeparators(givenPath);
        if (codePoints(path) <= WordFileMessages::kQuotedPathLength) {
            QVERIFY2(message.contains(path), qPrintable(message));
            continue;
        }
        // The quoted path: its first part, the ellipsis, its last part.
        const qsizetype head = (WordFileMessages::kQuotedPathLength - 1) / 2;
        // One character is set aside for the ellipsis and the rest is halved, the tail taking the
        // odd one. With a limit of 60, for example, 29 + 1 + 30 = 60.
        const qsizetype tail = WordFileMessages::kQuotedPathLength - 1 - head;
        const QString shortened = path.left(head) + kEllipsis + path.right(tail);
        QVERIFY2(message.contains(shortened), qPrintable(message));
        // The full path must be absent too, or a message that gave both forms would pass.
        QVERIFY(!message.contains(path));
    }
    QVERIFY2(message.size() <= 1000, qPrintable(message));
}

void TestWordFileMessages::messageBoxFitsTheScreen_data()
{
    QTest::addColumn<WordFileResult>("result");
    for (const auto &[name, result] : hostileResults())
        QTest::newRow(name) << result;
}

void TestWordFileMessages::messageBoxFitsTheScreen()
{
    QFETCH(WordFileResult, result);

    // Built the way the program shows its word-file messages: over a window,
    // with the window's caption.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Il Gioco dell'Ombrastro"));
    window.resize(366, 341);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString text = messageFor(result);
    QVERIFY(!text.isEmpty());
    auto *box = new WindowMessage(result.status == Status::Ok ? QMessageBox::Information : QMessageBox::Warning,
                                  window.windowTitle(), text, &window);
    box->showOverWindow();
    // The sizes and positions below are read only once the box is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(box));

    // Room is left for a title bar and a panel; the OK button lies inside.
    const QSize room(1024, 768 - 100);
    QVERIFY2(box->width() <= room.width() && box->height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(box->width()).arg(box->height())));
    // The size the content asks for is checked as well, since the actual size alone could be held
    // down while the text and button need more room.
    QVERIFY(box->sizeHint().width() <= room.width() && box->sizeHint().height() <= room.height());
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    QVERIFY(ok);
    QVERIFY(ok->isVisible());
    // The button's own position is relative to its direct parent, so its corner is first mapped
    // into the box's coordinates.
    QVERIFY(box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size())));
    // Placed over its window, the whole box is on the screen.
    QVERIFY(box->screen()->availableGeometry().contains(box->frameGeometry()));
    box->close();
}

// (329, 213) centres the 366 x 341 window on the screen: (1024 - 366) / 2 = 329 and (768 - 341) /
// 2 = 213, rounded down. In the last two rows the window's centre lies off the screen, so a box
// centred on it could not be wholly visible.
void TestWordFileMessages::messageIsCentredOverItsWindow_data()
{
    QTest::addColumn<QPoint>("windowPosition");
    QTest::addColumn<bool>("centred"); // false: the screen's edge is too near
    QTest::newRow("window in the middle") << QPoint(329, 213) << true;
    QTest::newRow("window near the top-left corner") << QPoint(40, 30) << true;
    QTest::newRow("window partly beyond the top-left corner") << QPoint(-300, -250) << false;
    QTest::newRow("window partly beyond the bottom-right corner") << QPoint(900, 700) << false;
}

void TestWordFileMessages::messageIsCentredOverItsWindow()
{
    QFETCH(QPoint, windowPosition);
    QFETCH(bool, centred);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Gioco dell'Ombrastro (Impostazioni)"));
    window.setGeometry(QRect(windowPosition, QSize(366, 341)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Taken after the window is exposed and before the box exists, so that any later move can only
    // come from showing the message.
    const QRect placed = window.frameGeometry();
    WordFileResult missing;
    missing.status = Status::NotFound;
    missing.path = QStringLiteral("/home/giocatore/parole.txt");
    auto *box = new WindowMessage(QMessageBox::Warning, window.windowTitle(),
                                  WordFileMessages::problem(missing), &window);
    box->showOverWindow();
    QVERIFY(QTest::qWaitForWindowExposed(box));

    // Only the message is placed: the window stays where it is.
    QCOMPARE(window.frameGeometry(), placed);
    // Checked for all rows, centred or not; an empty text means that no fault was found.
    const QString fault = WindowTesting::placementFault(box, &window);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    if (centred) {
        // QRect::center() rounds to whole pixels, so boxes and windows of odd and even sizes may
        // differ slightly. The two offsets together may come to one pixel at most.
        const QPoint offset = box->frameGeometry().center() - window.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 1,
                 qPrintable(QStringLiteral("off the centre by %1,%2").arg(offset.x()).arg(offset.y())));
    }
    QCOMPARE(box->windowTitle(), window.windowTitle());
    box->close();
}

// Supplies main() with a QApplication, which the widgets need. The .moc include below it is
// required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestWordFileMessages)
#include "tst_wordfilemessages.moc"
