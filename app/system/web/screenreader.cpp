// The screen reader's view of the windows in a web page: shown texts named
// as a listener needs them, the view turned on for the player and tidied to
// be read in order (screenreaderview.js), and the live region that reads
// the game's news (liveregion.js).

#include "screenreader.h"

#include "pagedevice.h"
#include "qtview.h"
#include "viewplaces.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QWidget>

#include <emscripten/bind.h>

#include <cstring>
#include <utility>

extern "C" {
void ombrastro_turnOnScreenReaderView();
void ombrastro_pressViewButtons();
void ombrastro_tidyViewOnce();
void ombrastro_markViewWindow(int number, const char *id);
void ombrastro_speak(const char *text);
}

namespace {

// A box that only shows a text, as the screen reader in the page sees it:
// Qt turns a read-only text into a read-only text area that holds it, and an
// editable one into an input field that stays empty. The text is given with
// the box's name in front, and each change is passed on.
class ShownText final : public QAccessibleWidget
{
public:
    explicit ShownText(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const QString shown = content();
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? shown : name + QStringLiteral(": ") + shown;
    }

private:
    QString content() const
    {
        if (const auto *line = qobject_cast<const QLineEdit *>(widget()))
            return line->text();
        if (const auto *box = qobject_cast<const QPlainTextEdit *>(widget()))
            return box->toPlainText();
        return {};
    }
};

void nameChanged(QObject *object)
{
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface *shownTextFactory(const QString &, QObject *object)
{
    // A read-only box too, as the link of a shared list: it is there to be
    // read and copied, never typed into.
    if (auto *line = qobject_cast<QLineEdit *>(object); line && (!line->isEnabled() || line->isReadOnly())) {
        QObject::connect(line, &QLineEdit::textChanged, line, [line] { nameChanged(line); });
        return new ShownText(line);
    }
    // The player's list box too, which is editable: as a text that holds its
    // words a screen reader reads the list, where the empty input field
    // would give nothing; typing still goes to the focused box.
    if (auto *box = qobject_cast<QPlainTextEdit *>(object)) {
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] { nameChanged(box); });
        return new ShownText(box);
    }
    return nullptr;
}

// Qt's view, as it turns on, makes an element for every interface from the
// application's down, and places each over its control's window; the
// application's has no window, and Qt warns that it places it nowhere
// ("Unable to find window for QAccessibleInterface(... QApplication ...)"),
// as it must: the application is no control, and its element is put in no
// window's view. That one warning is left out, Qt's others are kept.
QLoggingCategory::CategoryFilter g_loggingFilter = nullptr;

void withoutViewWarnings(QLoggingCategory *category)
{
    // Qt applies the filter to every category as it installs it, before it
    // gives back the filter it replaces: the categories then keep the
    // settings they have.
    if (g_loggingFilter)
        g_loggingFilter(category);
    if (std::strcmp(category->categoryName(), "qt.qpa.accessibility") == 0)
        category->setEnabled(QtWarningMsg, false);
}

// Presses the buttons that turn Qt's view on (screenreaderview.js calls it
// from the page's own turn of events, once the first window is drawn).
void turnOnView()
{
    g_loggingFilter = QLoggingCategory::installFilter(withoutViewWarnings);
    ombrastro_pressViewButtons();
    QLoggingCategory::installFilter(std::exchange(g_loggingFilter, nullptr));
    ViewPlaces::placeShownWindows();
}

} // namespace

EMSCRIPTEN_BINDINGS(ombrastro_screen_reader)
{
    emscripten::function("ombrastroTurnOnView", &turnOnView);
}

void ScreenReader::installShownTexts()
{
    // Qt asks the factory installed last first, before its own for widgets.
    QAccessible::installFactory(shownTextFactory);
}

void ScreenReader::turnOnViewOnce()
{
    static bool on = false;
    if (on)
        return;
    on = true;
    ViewPlaces::follow();
    ombrastro_turnOnScreenReaderView();
}

void ScreenReader::nameWindow(QWidget *window)
{
    ombrastro_tidyViewOnce();
    ombrastro_markViewWindow(QtView::windowNumber(window), QtView::elementId(window).toUtf8().constData());
}

void PageDevice::announce(const QString &text)
{
    ombrastro_speak(text.toUtf8().constData());
}
