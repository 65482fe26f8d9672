// The screen reader's view of the windows in a web page: shown texts named
// as a listener needs them, the view turned on for the player, and the live
// region that reads the game's news.

#include "screenreader.h"

#include "browser.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <emscripten.h>

namespace {

// Qt lets a screen reader see the windows only once the player has pressed
// a hidden button in each window's screen-reader view; the game presses it
// for them. It is pressed from the page's own turn of events, not from
// inside the program's call, once the first window has been drawn.
EM_JS(void, turnOnScreenReaderView, (), {
    requestAnimationFrame(() => setTimeout(() => {
        for (const host of document.querySelectorAll("#qt-shadow-container")) {
            if (!host.shadowRoot)
                continue;
            for (const button of host.shadowRoot.querySelectorAll(
                     "button.hidden-visually-read-by-screen-reader"))
                button.click();
        }
    }, 0));
});

EM_JS(void, speak, (const char *text), {
    const region = document.getElementById("annuncio");
    if (!region)
        return;
    // Emptied first, so that the same news twice is read twice.
    region.textContent = "";
    const news = UTF8ToString(text);
    setTimeout(() => { region.textContent = news; }, 50);
});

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
    if (auto *line = qobject_cast<QLineEdit *>(object); line && !line->isEnabled()) {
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

} // namespace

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
    turnOnScreenReaderView();
}

void Browser::announce(const QString &text)
{
    speak(text.toUtf8().constData());
}
