// The touch design of the start window, of Inser and of the messages over a
// window: on the screens of phones and tablets, upright and on their side,
// every control inside its window and large enough for a finger, none over
// another, text large enough to read and whole; and the design's rectangles
// when the device is not followed.
#include "companionword.h"
#include "inizio.h"
#include "inser.h"
#include "screendesign.h"
#include "windowmessage.h"
#include "windowtesting.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

// The height a browser's title and address bar leave out of the screen.
constexpr int kTitleBar = 30;
// The share of a phone's screen, from its bottom, that its keyboard takes.
constexpr double kKeyboardShare = 0.45;

// Shared by two data functions. The columns come first because QTest matches the streamed values
// to them by order and type. The size is that of the whole screen; clientFor() takes the title bar
// off later.
void addScreenSizes()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("tablet");
    QTest::newRow("phone upright") << QSize(390, 844) << false;
    QTest::newRow("small phone upright") << QSize(360, 740) << false;
    QTest::newRow("phone on its side") << QSize(844, 390) << false;
    QTest::newRow("tablet upright") << QSize(810, 1080) << true;
    QTest::newRow("tablet on its side") << QSize(1080, 810) << true;
}

// The window's client area on a screen of \a screen, less the title bar.
QSize clientFor(QSize screen)
{
    // A phone of 390 by 844 leaves a client area of 390 by 814.
    return {screen.width(), screen.height() - kTitleBar};
}

// Puts \a window, shown and in the touch design, at \a size.
bool resizeShown(QWidget *window, QSize size)
{
    // The window is exposed before it is resized, and the size is then waited for, since a window
    // system may apply it late. False means that the window never appeared or did not take the
    // size, for instance because its minimum is larger.
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->resize(size);
    return QTest::qWaitFor([&] { return window->size() == size; });
}

// geometry() counts from the parent, so controls nested at different depths could not be compared
// by it. Mapping the corner to the window puts them all in one system of coordinates.
QRect inWindow(const QWidget *control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// QFontInfo tells the size of the font really in use. QFont::pixelSize() would give -1 for a font
// set in points.
int pixelSize(const QWidget *widget)
{
    return QFontInfo(widget->font()).pixelSize();
}

// Empty when the controls named lie inside \a window, none over another;
// otherwise what is wrong.
QString placementFault(const QWidget *window, const QList<const QWidget *> &controls)
{
    // The first fault found ends the search. Rectangles that merely touch pass, since intersects()
    // needs a shared pixel. A control and its own container must not be listed together: the child
    // would count as lying over its parent.
    for (const QWidget *control : controls) {
        if (!window->rect().contains(inWindow(control)))
            return control->objectName() + QStringLiteral(" leaves the window");
        for (const QWidget *other : controls) {
            if (other != control && inWindow(other).intersects(inWindow(control)))
                return control->objectName() + QStringLiteral(" lies over ") + other->objectName();
        }
    }
    return {};
}

bool bigEnoughForAFinger(const QWidget *control)
{
    return control->width() >= ScreenDesign::kTouchTarget && control->height() >= ScreenDesign::kTouchTarget;
}

// Whether a help box shows its whole text, with nothing to scroll.
bool showsWhole(QPlainTextEdit *box)
{
    // Two conditions are needed: a scroll bar with no range says that there is nothing to scroll
    // to, and the cursor's rectangle at the end of the text, in viewport coordinates, says that
    // the last line is not cut at the bottom edge.
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    return box->verticalScrollBar()->maximum() == 0 && box->cursorRect(end).bottom() < box->viewport()->height();
}

// Whether a wrapping button shows its whole caption.
bool captionFits(const QPushButton *button)
{
    // The caption is wrapped in the button's width less 12 pixels, in a box 65536 high so that the
    // height is not a limit. For a button of 113 by 57 the text wraps at 101 and may be at most 53
    // high.
    const QRect text = QFontMetrics(button->font()).boundingRect(QRect(0, 0, button->width() - 12, 1 << 16),
                                                                 Qt::AlignCenter | Qt::TextWordWrap, button->text());
    return text.height() <= button->height() - 4;
}

// The name must match exactly; null when no screen bears it.
QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data supplies the rows of the slot with
// the same name, which then runs once for each row.
class TestStartTouch final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void windowsKeepTheirDesignWhenNotFollowing();
    void inizioReadsWholeByTouch_data();
    void inizioReadsWholeByTouch();
    void inserStaysAboveTheKeyboard_data();
    void inserStaysAboveTheKeyboard();
    void messageFillsTheScreenByTouch_data();
    void messageFillsTheScreenByTouch();
    void messageKeepsItsDesignWhenNotFollowing();
};

// QTest calls this after each test and each row, even one that failed. A failed check returns from
// its test at once, so turning the touch design off here keeps it from reaching the next test.
void TestStartTouch::cleanup()
{
    ScreenDesign::stopFollowing();
}

void TestStartTouch::windowsKeepTheirDesignWhenNotFollowing()
{
    Inizio inizio;
    Inser inser;
    inizio.show();
    inser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inizio));
    QVERIFY(QTest::qWaitForWindowExposed(&inser));
    QCOMPARE(inizio.size(), QSize(366, 341));
    QCOMPARE(inser.size(), QSize(349, 188));
    // These rectangles are compared with geometry(), so they count from each control's parent and
    // not from the window.
    const QList<std::pair<QString, QRect>> inizioRects{
        {"Command1", {16, 32, 113, 57}}, {"Command2", {16, 136, 113, 57}}, {"Command3", {16, 240, 113, 65}},
        {"Label1", {144, 40, 185, 33}},  {"Text1", {144, 112, 209, 113}},  {"Text2", {144, 256, 153, 41}}};
    for (const auto &[name, rect] : inizioRects)
        QCOMPARE(inizio.findChild<QWidget *>(name)->geometry(), rect);
    const QList<std::pair<QString, QRect>> inserRects{{"Frame1", {16, 40, 313, 73}},
                                                      {"Text1", {8, 24, 297, 33}},
                                                      {"Command1", {138, 120, 73, 33}},
                                                      {"problemLabel", {8, 155, 333, 32}}};
    for (const auto &[name, rect] : inserRects)
        QCOMPARE(inser.findChild<QWidget *>(name)->geometry(), rect);

    // Turned on and off again, the touch design leaves nothing behind.
    const QFont caption = inizio.findChild<QWidget *>("Command1")->font();
    // Both fonts are noted before the touch design is turned on, to be compared once it is off
    // again.
    const QFont entry = inser.findChild<QWidget *>("Text1")->font();
    ScreenDesign::follow(true);
    // Waiting for the size to change proves that the touch design was really applied. Without this
    // the checks below could pass on windows that had never left their design.
    QTRY_VERIFY(inizio.size() != QSize(366, 341));
    ScreenDesign::stopFollowing();
    // The return to the old size may need the event loop, hence the retrying comparison.
    // Rectangles and fonts are compared after it, when both windows have settled.
    QTRY_COMPARE(inizio.size(), QSize(366, 341));
    QTRY_COMPARE(inser.size(), QSize(349, 188));
    for (const auto &[name, rect] : inizioRects)
        QCOMPARE(inizio.findChild<QWidget *>(name)->geometry(), rect);
    for (const auto &[name, rect] : inserRects)
        QCOMPARE(inser.findChild<QWidget *>(name)->geometry(), rect);
    QCOMPARE(inizio.findChild<QWidget *>("Command1")->font(), caption);
    QCOMPARE(inser.findChild<QWidget *>("Text1")->font(), entry);
}

void TestStartTouch::inizioReadsWholeByTouch_data()
{
    addScreenSizes();
}

void TestStartTouch::inizioReadsWholeByTouch()
{
    QFETCH(QSize, screen);
    QFETCH(bool, tablet);

    // Here the design is on before the window is built, while
    // windowsKeepTheirDesignWhenNotFollowing() turns it on under windows already shown.
    ScreenDesign::follow(true);
    Inizio inizio;
    QVERIFY(resizeShown(&inizio, clientFor(screen)));

    QList<const QWidget *> controls;
    // The names serve as failure messages too. The list keeps their order, which the check on
    // Label1 at the end relies on.
    for (const char *name : {"Command1", "Command2", "Command3", "Label1", "Text1", "Text2"}) {
        auto *control = inizio.findChild<QWidget *>(QLatin1String(name));
        QVERIFY(control);
        controls << control;
        QVERIFY2(pixelSize(control) >= ScreenDesign::kTouchBodyPixels, name);
        // On a tablet the text must be strictly larger than the smallest size allowed, so a design
        // that merely reused the phone's minimum would fail.
        if (tablet)
            QVERIFY2(pixelSize(control) > ScreenDesign::kTouchBodyPixels, name);
    }
    const QString fault = placementFault(&inizio, controls);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    for (const char *name : {"Command1", "Command2", "Command3"}) {
        auto *button = inizio.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(bigEnoughForAFinger(button), name);
        QVERIFY2(captionFits(button), name);
    }
    auto *label1 = inizio.findChild<QLabel *>("Label1");
    // heightForWidth() gives the height the wrapped text needs at the label's present width; a
    // label lower than that would cut its last lines.
    QVERIFY(label1->heightForWidth(label1->width()) <= label1->height());
    QVERIFY(showsWhole(inizio.findChild<QPlainTextEdit *>("Text1")));
    QVERIFY(showsWhole(inizio.findChild<QPlainTextEdit *>("Text2")));

    // Upright, one column: each button across the window, its help below it.
    if (screen.height() > screen.width()) {
        // Nine tenths leaves room for margins: in a window 390 wide a button must be at least 351
        // wide, in one of 810 at least 729.
        for (const char *name : {"Command1", "Command2", "Command3"})
            QVERIFY2(inizio.findChild<QWidget *>(QLatin1String(name))->width() >= inizio.width() * 9 / 10, name);
        // The first control in the list is Command1, so this checks that its help starts below it
        // and not at its side.
        QVERIFY(inWindow(label1).top() > inWindow(controls.at(0)).bottom());
    }
}

void TestStartTouch::inserStaysAboveTheKeyboard_data()
{
    // The rows carry the tablet column as well, which this test does not fetch.
    addScreenSizes();
}

void TestStartTouch::inserStaysAboveTheKeyboard()
{
    QFETCH(QSize, screen);

    ScreenDesign::follow(true);
    Inser inser;
    QVERIFY(resizeShown(&inser, clientFor(screen)));
    auto *entry = inser.findChild<QLineEdit *>("Text1");
    auto *vai = inser.findChild<QPushButton *>("Command1");
    auto *frame = inser.findChild<QGroupBox *>("Frame1");
    auto *problem = inser.findChild<QLabel *>("problemLabel");
    QVERIFY(entry && vai && frame && problem);
    // A problem of two lines or more, shown as after "Vai".
    entry->setText(QStringLiteral("c4ne"));
    // The digit inside "c4ne" makes the word unusable, so the click brings up the problem label.
    // Its place is checked with real text in it, when it needs the most room.
    QTest::mouseClick(vai, Qt::LeftButton);
    QVERIFY(problem->isVisible());
    QCOMPARE(problem->text(), CompanionWord::problemText(Game::WordProblem::UnguessableCharacter));

    // The entry is left out of this list because it lies inside the frame and would be reported as
    // an overlap; the next check covers it.
    const QString fault = placementFault(&inser, {frame, vai, problem});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY(inWindow(frame).contains(inWindow(entry)));
    QVERIFY(bigEnoughForAFinger(entry));
    QVERIFY(bigEnoughForAFinger(vai));
    // The casts give the list a single element type, without which the loop could not deduce it
    // from four different classes.
    for (const QWidget *control : {static_cast<const QWidget *>(frame), static_cast<const QWidget *>(entry),
                                   static_cast<const QWidget *>(vai), static_cast<const QWidget *>(problem)})
        QVERIFY2(pixelSize(control) >= ScreenDesign::kTouchBodyPixels, qPrintable(control->objectName()));
    QVERIFY(problem->heightForWidth(problem->width()) <= problem->height());

    // Above the screen's keyboard, which covers the lower part of the screen.
    const int keyboardTop = int(screen.height() * (1 - kKeyboardShare)) - kTitleBar;
    for (const QWidget *control : {static_cast<const QWidget *>(frame), static_cast<const QWidget *>(vai),
                                   static_cast<const QWidget *>(problem)})
        QVERIFY2(inWindow(control).bottom() < keyboardTop, qPrintable(control->objectName()));
}

void TestStartTouch::messageFillsTheScreenByTouch_data()
{
    // The rows name real screens instead of sizes, because the message is checked against the area
    // of the screen it stands on.
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<bool>("phoneUpright");
    QTest::newRow("phone upright") << "phone" << true;
    QTest::newRow("small phone upright") << "small phone" << true;
    QTest::newRow("phone on its side") << "phone on its side" << false;
    QTest::newRow("tablet upright") << "tablet" << false;
    QTest::newRow("tablet on its side") << "tablet on its side" << false;
}

void TestStartTouch::messageFillsTheScreenByTouch()
{
    QFETCH(QString, screenName);
    QFETCH(bool, phoneUpright);

    QScreen *screen = screenNamed(screenName);
    QVERIFY2(screen, "the test runs on the screens of data/screens-touch.json");
    ScreenDesign::follow(true);
    Inizio inizio;
    inizio.setScreen(screen);
    // Screens share one desktop, so the window is moved to the corner of its screen's own area
    // before it is shown.
    inizio.move(screen->availableGeometry().topLeft());
    inizio.show();
    QVERIFY(QTest::qWaitForWindowExposed(&inizio));
    // The change of screen may be reported late, and the message must not be opened before the
    // window is where the checks expect it.
    QTRY_COMPARE(inizio.screen(), screen);
    QVERIFY(ScreenDesign::hasTouchDesign(&inizio));

    // The window is the parent and so owns the box: if a check below fails and returns early, the
    // box is deleted with it.
    auto *box = new WindowMessage(QMessageBox::Warning, inizio.windowTitle(),
                                  QStringLiteral("Il file \"parole.txt\" non contiene nessuna parola da "
                                                 "indovinare: scrivi una parola per riga, in stampatello."),
                                  &inizio);
    box->showOverWindow();
    QVERIFY(QTest::qWaitForWindowExposed(box));

    const QRect available = screen->availableGeometry();
    QVERIFY2(available.contains(box->frameGeometry()), qPrintable(WindowTesting::placementFault(box, &inizio)));
    const QString fault = WindowTesting::placementFault(box, &inizio);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // An upright phone is the only case where the message must span nearly the whole width; the
    // other rows need it just to fit.
    if (phoneUpright)
        QVERIFY2(box->frameGeometry().width() >= available.width() * 9 / 10, qPrintable(QString::number(box->width())));
    // This is the name QMessageBox itself gives to the label holding its text.
    auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(text);
    QVERIFY(pixelSize(text) >= ScreenDesign::kTouchBodyPixels);
    QVERIFY(text->heightForWidth(text->width()) <= text->height());
    QVERIFY(box->rect().contains(QRect(text->mapTo(box, QPoint(0, 0)), text->size())));
    const QList<QAbstractButton *> buttons = box->buttons();
    // With no buttons the loop below would check nothing and pass.
    QVERIFY(!buttons.isEmpty());
    for (const QAbstractButton *button : buttons) {
        QVERIFY(bigEnoughForAFinger(button));
        QVERIFY(pixelSize(button) >= ScreenDesign::kTouchBodyPixels);
        QVERIFY(box->rect().contains(QRect(button->mapTo(box, QPoint(0, 0)), button->size())));
    }
    box->close();
}

void TestStartTouch::messageKeepsItsDesignWhenNotFollowing()
{
    // The same text, title and icon go over a bare widget and over Inizio, so a difference between
    // the two messages can come only from the window beneath. The bare widget gives the measure,
    // and no sizes need to be written here.
    const QString text = QStringLiteral("Il file \"parole.txt\" non si trova nella cartella del programma.");
    QWidget plain;
    Inizio inizio;
    // The element type is spelled out because the two pointers have different types.
    for (QWidget *window : std::initializer_list<QWidget *>{&plain, &inizio}) {
        window->setScreen(screenNamed(QStringLiteral("tablet")));
        window->move(window->screen()->availableGeometry().topLeft());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    auto *overPlain = new WindowMessage(QMessageBox::Warning, inizio.windowTitle(), text, &plain);
    auto *overInizio = new WindowMessage(QMessageBox::Warning, inizio.windowTitle(), text, &inizio);
    overPlain->showOverWindow();
    overInizio->showOverWindow();
    QVERIFY(QTest::qWaitForWindowExposed(overPlain));
    QVERIFY(QTest::qWaitForWindowExposed(overInizio));
    QCOMPARE(overInizio->size(), overPlain->size());
    QCOMPARE(overInizio->font(), overPlain->font());
    QCOMPARE(overInizio->buttons().first()->size(), overPlain->buttons().first()->size());
    overPlain->close();
    overInizio->close();
}

// Widgets need a QApplication, which this macro creates. The moc output is included below it
// because the class is declared in this source file.
QTEST_MAIN(TestStartTouch)
#include "tst_starttouch.moc"
