// The soak run's checks: failing with the broken rule, the mask's rule and
// the close box.
#include "soakchecks.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Ends the process with exit code 1 and never returns, so control() and pressCloseBox() need no
// path after it. std::_Exit runs no destructors or atexit handlers.
void SoakChecks::fail(const QString &what)
{
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
    // Flushed by hand because std::_Exit need not flush open streams.
    std::fflush(stderr);
    std::_Exit(1);
}

// Counts from 0 while the names count from 1: index 2 finds Command3. A missing button ends the
// run in control(), so the result is not null.
QPushButton *SoakChecks::letterKey(QWidget *window, int index)
{
    return control<QPushButton>(window, QStringLiteral("Command%1").arg(index + 1));
}

QString SoakChecks::characterText(uint character)
{
    const auto code = char32_t(character);
    return QString::fromUcs4(&code, 1);
}

/// What is wrong with \a mask as the mask of \a secret after the keys in
/// \a pressed, or an empty text. Characters are code points, as in the game.
QString SoakChecks::maskProblem(const QString &secret, const QString &mask, const PressedKeys &pressed)
{
    // As code points, a surrogate pair takes one position, so both lists line up index by index.
    const QList<uint> word = secret.toUcs4();
    const QList<uint> shown = mask.toUcs4();
    const QString quoted = QStringLiteral("\"%1\" for \"%2\"").arg(mask, secret);
    if (shown.size() != word.size())
        return QStringLiteral("the mask %1 has another length").arg(quoted);
    if (shown.first() != word.first() || shown.last() != word.last())
        return QStringLiteral("the mask %1 lost the first or the last character").arg(quoted);
    // The range test comes first because bitset::test throws outside its size. Other characters
    // count as not pressed.
    const auto keyPressed = [&pressed](uint character) {
        return character >= 'A' && character <= 'Z' && pressed.test(character - 'A');
    };
    for (qsizetype i = 1; i + 1 < word.size(); ++i) {
        if (shown[i] != '-' && shown[i] != word[i])
            return QStringLiteral("the mask %1 shows a character of its own at %2").arg(quoted).arg(i + 1);
        // A dash in the secret itself looks the same shown or hidden, so it proves nothing.
        if (shown[i] == word[i] && word[i] != '-' && !keyPressed(word[i]))
            return QStringLiteral("the mask %1 shows %2, whose key was not pressed")
                .arg(quoted, characterText(word[i]));
    }
    for (qsizetype i = 1; i + 1 < word.size(); ++i) {
        if (shown[i] == '-' && word[i] != '-' && keyPressed(word[i])) {
            // The ends are left out since they show without a key. With A pressed, "BA---A" for
            // "BANANA" hides the A at 4 but shows the one at 2.
            const bool elsewhere = std::any_of(shown.begin() + 1, shown.end() - 1,
                                               [&](uint c) { return c == word[i]; });
            return QStringLiteral("the mask %1 hides the pressed %2 at %3%4")
                .arg(quoted, characterText(word[i]))
                .arg(i + 1)
                .arg(elsewhere ? QStringLiteral(" but shows it elsewhere") : QString());
        }
    }
    return {};
}

void SoakChecks::pressCloseBox(QWidget *window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const auto atom = [connection](const char *name) {
        // The 0 makes the server create a name it lacks; the reply is the caller's to free.
        auto *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, the server sends the event to the client that created the window.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    // Flushes the request and waits for the server's answer, so it must come before the
    // disconnect. No error means the message was accepted, not that the window has closed.
    xcb_generic_error_t *error = xcb_request_check(connection, cookie);
    xcb_disconnect(connection);
    if (error) {
        std::free(error);
        fail(QStringLiteral("the server refused the close message for %1").arg(window->objectName()));
    }
}
