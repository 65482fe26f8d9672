// The program's own windows ("Le tue parole", "Condividi le parole", "Sfida
// un amico") in their two designs: the design's rectangles and faces to the
// pixel on a computer, and the touch design at the sizes of phones and
// tablets, upright and on their side.
#include "challengewindow.h"
#include "guidetesting.h"
#include "keptlist.h"
#include "linkpanel.h"
#include "ownwordswindow.h"
#include "screendesign.h"
#include "sharelistwindow.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Opens the program's windows and measures their controls, against tables of fixed rectangles in
// the computer's design and against general rules in the touch design. open() builds and shows a
// window for a Kind; the tests then read its geometry themselves or pass it to touchFaults(),
// which returns the broken rules as text. Which design is in force is held by ScreenDesign,
// outside the windows, so it outlives them: follow(true) brings the touch design and
// stopFollowing() ends it. A test that left it on would change what the next row starts from.
// Controls are looked up by object name, so renaming one in a window breaks the lookups and the
// tables.
const QString kPage = QStringLiteral("https://www.istitutocomprensivo-esempio.edu.it/classi/3b/ombrastro/index.html");

// ShareListWithGuide: "Condividi le parole" on a device that has the
// teacher's guide, as the web page has.
enum class Kind { OwnWords, ShareList, ShareListWithGuide, Challenge };

// A window of \a kind as a player has it: "Sfida un amico" with its link
// made, the panel's text under the link shown.
struct OpenWindow
{
    // Members are destroyed from last to first, so the window goes before the list it was given by
    // reference and before the device. Keep window last. Moving the struct is harmless to that
    // reference, since the list stays where it is on the heap.
    std::unique_ptr<DeviceWithGuide> device;
    std::unique_ptr<KeptListInMemory> kept = std::make_unique<KeptListInMemory>();
    std::unique_ptr<QWidget> window;
};

OpenWindow open(Kind kind)
{
    OpenWindow open;
    switch (kind) {
    case Kind::OwnWords:
        open.window = std::make_unique<OwnWordsWindow>(*open.kept, QStringLiteral("CANE\nGATTO\nTOPO\n"));
        break;
    case Kind::ShareListWithGuide:
        // Set up before the fall through, so that the device is already there when the window is
        // constructed.
        open.device = std::make_unique<DeviceWithGuide>();
        [[fallthrough]];
    case Kind::ShareList:
        open.window = std::make_unique<ShareListWindow>(QStringList{"CANE", "GATTO", "TOPO"}, kPage, nullptr);
        // The unique_ptr owns the window. If closing also deleted it, the pointer would delete it
        // a second time.
        open.window->setAttribute(Qt::WA_DeleteOnClose, false);
        break;
    case Kind::Challenge:
        open.window = std::make_unique<ChallengeWindow>(kPage);
        break;
    }
    open.window->show();
    // The word goes in and the button is clicked only after show(), so the link is made through
    // the same controls a player uses.
    if (kind == Kind::Challenge) {
        open.window->findChild<QLineEdit *>(QStringLiteral("wordEntry"))->setText(QStringLiteral("ELEFANTE"));
        QTest::mouseClick(open.window->findChild<QPushButton *>(QStringLiteral("makeLink")), Qt::LeftButton);
    }
    return open;
}

QRect inWindow(const QWidget *control)
{
    // geometry() is relative to the parent, so controls inside the link panel could not be
    // compared with those outside it. Mapped to the window they can: qrCode at 0,92 in a panel at
    // 12,64 becomes 12,156.
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// The controls that a player sees and touches: buttons, fields, texts and
// the QR code, the frame around the word.
QList<QWidget *> controls(QWidget *window)
{
    QList<QWidget *> found;
    // The search goes down through nested widgets, so it reaches the controls inside the link
    // panel too.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QPushButton *>(widget) || qobject_cast<QLineEdit *>(widget)
                             || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QLabel *>(widget)
                             || qobject_cast<QGroupBox *>(widget);
        // isVisibleTo() asks whether the control would show along with the window, so one hidden
        // on purpose is left out whatever the state of the window itself. Widgets without a name
        // are skipped, as a fault could not say which they are.
        if (control && widget->isVisibleTo(window) && !widget->objectName().isEmpty())
            found << widget;
    }
    return found;
}

// Labels and the frame are left out: they may be smaller than a finger, though the other touch
// rules still hold for them.
bool touched(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget);
}

QString describe(const QWidget *control)
{
    const QRect r = inWindow(control);
    return QStringLiteral("%1 at %2,%3 %4x%5").arg(control->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Empty when every control of \a window is whole in it, a finger's size,
// in type read without zooming and clear of every other; otherwise what is
// wrong.
QString touchFaults(QWidget *window)
{
    // Faults are gathered rather than stopping at the first, so one failing row shows everything
    // wrong at that size.
    QStringList faults;
    const QList<QWidget *> all = controls(window);
    for (QWidget *control : all) {
        const QRect place = inWindow(control);
        if (!window->rect().contains(place))
            faults << describe(control) + QStringLiteral(": not whole in the window");
        if (touched(control) && (place.width() < ScreenDesign::kTouchTarget || place.height() < ScreenDesign::kTouchTarget))
            faults << describe(control) + QStringLiteral(": smaller than a finger");
        // Null for anything that is not a label, and those count as having text even while empty.
        // Only a label without text, such as a picture, escapes the check of the type size. A font
        // set in points reports a pixel size of -1 and so is a fault here.
        auto *label = qobject_cast<QLabel *>(control);
        const bool hasText = !label || !label->text().isEmpty();
        if (hasText && control->font().pixelSize() < ScreenDesign::kTouchBodyPixels)
            faults << describe(control) + QStringLiteral(": text of %1 px").arg(control->font().pixelSize());
        // A wrapped label can lie whole in the window and still lose its last lines, so the height
        // its text needs at the present width is compared with the height it has.
        if (label && label->wordWrap() && !label->text().isEmpty() && label->heightForWidth(place.width()) > place.height())
            faults << describe(control) + QStringLiteral(": text cut, %1 px high").arg(label->heightForWidth(place.width()));
        for (QWidget *other : all) {
            // Comparing the addresses skips the control itself and takes each pair once, not once
            // from either side. A frame and the field inside it overlap by design, so ancestors
            // are skipped as well.
            if (other <= control || control->isAncestorOf(other) || other->isAncestorOf(control))
                continue;
            // Only shared pixels count: a control that ends at x 99 and another that starts at x
            // 100 touch without a fault.
            if (place.intersects(inWindow(other)))
                faults << describe(control) + QStringLiteral(" over ") + describe(other);
        }
    }
    if (auto *qr = window->findChild<QLabel *>(QStringLiteral("qrCode")); qr && qr->isVisibleTo(window)) {
        // In a label that is not square the code would have uneven margins or be cut on one side.
        if (qr->width() != qr->height())
            faults << describe(qr) + QStringLiteral(": not square");
        // The picture is measured in the label's units, not in its own pixels: 660 pixels at a
        // device pixel ratio of 2 take up 330. A null picture has nothing to cut and passes.
        const QPixmap picture = qr->pixmap();
        if (!picture.isNull() && (picture.deviceIndependentSize().width() > qr->width()
                                  || picture.deviceIndependentSize().height() > qr->height()))
            faults << describe(qr) + QStringLiteral(": the code is cut");
    }
    return faults.join(QLatin1Char('\n'));
}

} // namespace

class TestOwnWindowsDesign final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void designKeepsItsRectangles_data();
    void designKeepsItsRectangles();
    void touchDesignFitsTheScreen_data();
    void touchDesignFitsTheScreen();
    void listAndItsButtonsStayAboveTheKeyboard_data();
    void listAndItsButtonsStayAboveTheKeyboard();
};

void TestOwnWindowsDesign::cleanup()
{
    // Qt Test calls this after each data row, also when a failed check has left the test function
    // early.
    ScreenDesign::stopFollowing();
}

using Places = QList<std::pair<QString, QRect>>;

void TestOwnWindowsDesign::designKeepsItsRectangles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("afterTouch");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<Places>("places"); // each control within its parent

    // Relative to the link panel, so the same entries serve windows that place the panel at
    // different heights. Across, the field, a gap of 12 and the button fill the width: 436 + 12 +
    // 128 = 576.
    const Places panel{{"linkLabel", {0, 0, 576, 18}},   {"linkField", {0, 20, 436, 30}},
                       {"copyLink", {448, 19, 128, 32}}, {"linkStatus", {0, 54, 576, 36}},
                       {"qrCode", {0, 92, 330, 330}},    {"qrText", {342, 92, 234, 120}},
                       {"saveQrCode", {342, 220, 234, 32}}};
    // The columns add up to the client width: 12 + 296 + 12 + 148 + 12 = 480. The list and
    // closeList end on the same line, 60 + 256 = 283 + 33 = 316.
    const Places ownWords{{"instructions", {12, 8, 456, 48}},  {"listEdit", {12, 60, 296, 256}},
                          {"keepList", {320, 60, 148, 33}},    {"openFile", {320, 101, 148, 33}},
                          {"saveToDevice", {320, 142, 148, 33}}, {"useSiteList", {320, 183, 148, 33}},
                          {"shareList", {320, 224, 148, 33}},  {"closeList", {320, 283, 148, 33}},
                          {"listStatus", {12, 322, 456, 44}}};
    // The panel is 492 high here against 432 in the challenge: the embed row starts at 432, below
    // the QR code, which ends at 92 + 330 = 422.
    const Places share = Places{{"shareIntro", {12, 8, 576, 52}}, {"linkPanel", {12, 64, 576, 492}},
                                {"closeShare", {460, 564, 128, 32}}, {"embedLabel", {0, 432, 576, 18}},
                                {"embedField", {0, 452, 436, 30}},   {"copyEmbedCode", {448, 451, 128, 32}}}
                         + panel;
    const Places shareWithGuide = Places{{"openGuide", {12, 564, 200, 32}}} + share;
    const Places challenge = Places{{"wordFrame", {12, 8, 440, 73}},    {"wordEntry", {8, 24, 424, 33}},
                                    {"makeLink", {464, 32, 124, 33}},   {"problemLabel", {12, 84, 576, 36}},
                                    {"linkPanel", {12, 124, 576, 432}}, {"closeChallenge", {460, 564, 128, 32}}}
                             + panel;
    // Both passes expect the same rectangles, so a window that has been through the touch design
    // must come back exactly to where it began.
    for (const bool afterTouch : {false, true}) {
        const char *when = afterTouch ? " after the touch design" : "";
        QTest::addRow("Le tue parole%s", when) << int(Kind::OwnWords) << afterTouch << QSize(480, 372) << ownWords;
        QTest::addRow("Condividi le parole%s", when) << int(Kind::ShareList) << afterTouch << QSize(600, 608) << share;
        QTest::addRow("Condividi le parole with the guide%s", when)
            << int(Kind::ShareListWithGuide) << afterTouch << QSize(600, 608) << shareWithGuide;
        QTest::addRow("Sfida un amico%s", when) << int(Kind::Challenge) << afterTouch << QSize(600, 608) << challenge;
    }
}

void TestOwnWindowsDesign::designKeepsItsRectangles()
{
    QFETCH(int, kind);
    QFETCH(bool, afterTouch);
    QFETCH(QSize, client);
    QFETCH(Places, places);

    OpenWindow window = open(Kind(kind));
    if (afterTouch) {
        // The window is already open here, so this tests the change of design on a live window.
        ScreenDesign::follow(true);
        window.window->resize(390, 814);
        // Shows that the touch design really took hold. Without this check, a window that ignored
        // the change would pass the row.
        QVERIFY(window.window->findChild<QPushButton *>()->font().pixelSize() >= ScreenDesign::kTouchBodyPixels);
        ScreenDesign::stopFollowing();
    }
    // Nothing here sets this size: it must come from the window itself, even after the resize to
    // 390 by 814.
    QCOMPARE(window.window->size(), client);
    for (const auto &[name, place] : places) {
        auto *control = window.window->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), place);
    }
    // The design's faces: 8.25 points, 12 for the words written.
    for (QWidget *control : controls(window.window.get())) {
        if (auto *label = qobject_cast<QLabel *>(control); label && label->text().isEmpty())
            continue; // the QR code, a picture
        const bool written = control->objectName() == QLatin1String("listEdit")
                             || control->objectName() == QLatin1String("wordEntry");
        // The points above at 96 dots per inch: 8.25 * 96 / 72 = 11 and 12 * 96 / 72 = 16.
        QCOMPARE(control->font().pixelSize(), written ? 16 : 11);
    }
    // Null in the windows without a list, which skip the check. The capitals belong to the font:
    // the text itself keeps the letters as typed.
    auto *list = window.window->findChild<QPlainTextEdit *>(QStringLiteral("listEdit"));
    if (list)
        QCOMPARE(list->font().capitalization(), QFont::AllUppercase);
}

void TestOwnWindowsDesign::touchDesignFitsTheScreen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("client");
    // The screens of phones and tablets, less a window's title bar.
    const QList<std::pair<const char *, QSize>> screens{{"phone 390x844", {390, 814}},
                                                        {"phone 360x740", {360, 710}},
                                                        {"phone on its side 844x390", {844, 360}},
                                                        {"tablet 810x1080", {810, 1050}},
                                                        {"tablet on its side 1080x810", {1080, 780}},
                                                        // and less the page's window frame, 4 px a side
                                                        {"phone 390x844 framed", {382, 814}},
                                                        {"phone 360x740 framed", {352, 710}},
                                                        {"phone on its side 844x390 framed", {836, 360}}};
    // The title bar counts for 30 px, 844 - 30 = 814, and the frame for 8 in width, 390 - 8 = 382.
    for (const auto &[screen, client] : screens) {
        QTest::addRow("Le tue parole, %s", screen) << int(Kind::OwnWords) << client;
        QTest::addRow("Condividi le parole, %s", screen) << int(Kind::ShareList) << client;
        QTest::addRow("Condividi le parole with the guide, %s", screen) << int(Kind::ShareListWithGuide) << client;
        QTest::addRow("Sfida un amico, %s", screen) << int(Kind::Challenge) << client;
    }
}

void TestOwnWindowsDesign::touchDesignFitsTheScreen()
{
    QFETCH(int, kind);
    QFETCH(QSize, client);

    // Turned on before the window exists, unlike in the test above, so the window is built in the
    // touch design.
    ScreenDesign::follow(true);
    OpenWindow window = open(Kind(kind));
    window.window->resize(client);
    // resize() does not go below a window's minimum size, so a layout that needs more room than
    // the screen has fails here.
    QCOMPARE(window.window->size(), client);
    QString faults = touchFaults(window.window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults));

    // The text under the link, once it has something to say, takes its
    // room without pushing anything out.
    if (auto *copy = window.window->findChild<QPushButton *>(QStringLiteral("copyLink")); copy && copy->isVisible()) {
        QTest::mouseClick(copy, Qt::LeftButton);
        auto *status = window.window->findChild<QLabel *>(QStringLiteral("linkStatus"));
        // Waits for the text, which need not be there as soon as the click returns. Measuring
        // earlier could miss the layout that makes room for it.
        QTRY_VERIFY(status->isVisible() && !status->text().isEmpty());
        faults = touchFaults(window.window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
}

void TestOwnWindowsDesign::listAndItsButtonsStayAboveTheKeyboard_data()
{
    QTest::addColumn<QSize>("client");
    QTest::newRow("phone 390x844") << QSize(390, 814);
    QTest::newRow("phone 360x740") << QSize(360, 710);
    QTest::newRow("tablet 810x1080") << QSize(810, 1050);
}

// Upright, the screen's keyboard takes the lower part of the screen, about
// 45 %: the list being written, "Conserva" and "Chiudi" stay above it.
void TestOwnWindowsDesign::listAndItsButtonsStayAboveTheKeyboard()
{
    QFETCH(QSize, client);

    ScreenDesign::follow(true);
    OpenWindow window = open(Kind::OwnWords);
    window.window->resize(client);
    // The title bar's 30 px are added to get the screen's height and taken off again to return to
    // the window's coordinates: for 814, 844 * 55 / 100 = 464, less 30 is 434. The multiplication
    // must come first, as 55 / 100 is 0 in whole numbers.
    const int keyboardTop = (client.height() + 30) * 55 / 100 - 30;
    for (const char *name : {"listEdit", "keepList", "closeList"}) {
        auto *control = window.window->findChild<QWidget *>(QString::fromLatin1(name));
        // bottom() is the last row of pixels inside the control, so a control may end right
        // against the keyboard.
        QVERIFY2(inWindow(control).bottom() < keyboardTop, qPrintable(describe(control)));
    }
    auto *list = window.window->findChild<QPlainTextEdit *>(QStringLiteral("listEdit"));
    QCOMPARE(list->font().capitalization(), QFont::AllUppercase);
    // A list squeezed to almost nothing would also stay above the keyboard, so it must keep room
    // for three lines.
    QVERIFY(list->height() >= 3 * list->fontMetrics().lineSpacing());
}

QTEST_MAIN(TestOwnWindowsDesign)
#include "tst_ownwindowsdesign.moc"
