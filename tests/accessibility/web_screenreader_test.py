#!/usr/bin/python3
"""A blind player's game in the browser: what Orca, the screen reader, says
while the web page is played with the keyboard alone, in Firefox ESR or in
Chromium.

The built web folder is served on the loopback address and opened in the
browser, on a private X server, session bus and accessibility bus, with Orca
running with no voice (run_orca.py records what it would say). The player
hears the start window and its buttons with Tab and Shift+Tab, opens Form1
and hears its title, its first key and the word, guesses a letter and hears
the result, goes back with "Menu"; opens Form2 and hears the message over
it, that the site's example words are played, and goes back again; gives
the companion's word "cane" in Inser and hears the word typed, "Vai" and
Form3, wins it and hears the end of the game; then reads Form3 in Orca's
browse mode, title, texts and keys, and presses a key from there. Then, from
the page's corner in browse mode, makes a friend's word into a link in "Sfida
un amico" and hears the link and each button, and opens "Condividi le
parole" from "Le tue parole" and hears its link, its code and its buttons.

Usage: scripts/with-xserver -- web_screenreader_test.py firefox|chromium WEB_FOLDER
Exit codes: 0 passed, 1 failed, 77 skipped (Orca or its desktop cannot run).
"""
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

from processes import start, stop
from screenreader_test import Failure, Orca, Skip, keys, played, report, start_buses, wait_for

LOAD_TIMEOUT = 120.0  # the first visit downloads and compiles the program
PAGE_TITLE = "Il Gioco dell'Ombrastro"
START_TITLE = "Gioco dell'Ombrastro (Impostazioni)"
FORM1_TITLE = "Il Gioco dell' Ombrastro (Con parole del programma)"
FORM3_TITLE = "Gioco dell'Ombrastro (Parola inserita dal compagno)"
INSER_TITLE = "Inserimento parola"
EXAMPLE_TITLE = "Parole di esempio"
CHALLENGE_TITLE = "Sfida un amico"
OWN_WORDS_TITLE = "Le tue parole"
SHARE_TITLE = "Condividi le parole"
LETTERS_FIRST = "Per giocare ancora: il pulsante Ancora, dopo le lettere, prima di Menu."

BROWSERS = {
    "firefox": "/usr/bin/firefox-esr",
    "chromium": "/usr/bin/chromium",
}


def serve(folder):
    """The web folder on a port of the loopback address, in a thread."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def browser_command(browser, profile, url):
    """The browser as a player starts it, in a profile of its own that asks
    nothing at its first start and offers no translation of the page."""
    if browser == "firefox":
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            for name, value in (("browser.shell.checkDefaultBrowser", "false"),
                                ("browser.aboutwelcome.enabled", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"'),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("browser.translations.enable", "false"),
                                ("app.update.disabledForTesting", "true"),
                                ("browser.newtab.preload", "false"),
                                ("browser.startup.page", "0")):
                prefs.write(f"user_pref({json.dumps(name)}, {value});\n")
        return [BROWSERS[browser], "--new-instance", "--no-remote", "--profile", profile, url]
    os.makedirs(os.path.join(profile, "Default"), exist_ok=True)
    with open(os.path.join(profile, "Default", "Preferences"), "w") as prefs:
        json.dump({"translate": {"enabled": False}, "browser": {"has_seen_welcome_page": True}}, prefs)
    return [BROWSERS[browser], "--no-sandbox", f"--user-data-dir={profile}", "--no-first-run",
            "--no-default-browser-check", "--force-renderer-accessibility",
            "--disable-features=Translate,TranslateUI", "--lang=it", "--accept-lang=it", url]


def focus_browser(env):
    """There is no window manager: the test gives the X focus to the
    browser's window once it shows the page's title."""
    wait_for("the browser's window", lambda: focus_window_starting(env, PAGE_TITLE), timeout=LOAD_TIMEOUT,
             interval=0.5)


def focus_window_starting(env, title):
    # Compared here: xdotool's own search does not match every browser's
    # title in every locale.
    found = subprocess.run(["xdotool", "search", "--name", "."], env=env, capture_output=True, text=True)
    for window in reversed(found.stdout.split()):
        name = subprocess.run(["xdotool", "getwindowname", window], env=env, capture_output=True, text=True)
        if not name.stdout.startswith(title):
            continue
        focused = subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, capture_output=True,
                                 timeout=10)
        if focused.returncode == 0:
            return window
    return None


def type_text(env, text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], env=env, check=True)


def play(orca, env, browser):
    """The game, step by step: what each step must make Orca say."""
    heard = []

    def step(name, action, *expected, timeout=15.0, absent=()):
        said = orca.during(action, expected, f"{browser}: {name}", timeout=timeout)
        heard.append((name, said))
        print(f"[{name}]", *said, sep="\n    ")
        for text in absent:
            if any(text in utterance for utterance in said):
                raise Failure(f"{browser}: {name}: Orca said {text!r}: {said!r}")
        return " ".join(said)

    # Nothing unnamed on the way: Qt's hidden text input, which has no name,
    # is no control of the game's.
    step("the page opens on the start window", lambda: focus_browser(env),
         START_TITLE, "Gioca con le Parole interne al programma pulsante",
         "In questo caso utilizzi le parole contenute nel database interno.", timeout=LOAD_TIMEOUT,
         absent=("campo inserimento",))
    step("Tab", lambda: keys(env, "Tab"), "Gioca con le Parole che vuoi inserire tu pulsante",
         absent=("campo inserimento",))
    step("Shift+Tab", lambda: keys(env, "shift+Tab"), "Gioca con le Parole interne al programma pulsante",
         absent=("campo inserimento",))

    step("Form1 opens", lambda: keys(env, "space"), FORM1_TITLE, "Lettera A pulsante", "Parola di ")
    step("Tab to B", lambda: keys(env, "Tab"), "Lettera B pulsante")
    step("a guess", lambda: keys(env, "space"), "Lettera C pulsante", "Errori: ",
         absent=("campo inserimento", "Menu"))
    # Form1's keys come first in the tab order, before "Menu" ("Ancora" is
    # hidden while a game is on, and so is the key guessed): back from C
    # over A.
    step("back to Menu", lambda: keys(env, "shift+Tab", "shift+Tab"), "Menu pulsante")
    step("Menu", lambda: keys(env, "space"), START_TITLE, "Gioca con le Parole interne al programma pulsante",
         absent=("campo inserimento",))

    # The word-file game on a site with no list of its own plays the
    # example, and a message over Form2 says so as it opens.
    step("Form2 opens with the example's message", lambda: keys(env, "Tab", "space"),
         EXAMPLE_TITLE, "Stai giocando con le parole di esempio", "pulsante", timeout=30.0)
    step("the message closed", lambda: keys(env, "Escape"), "Lettera ", "pulsante",
         absent=(EXAMPLE_TITLE, "campo inserimento"))
    leave_by_menu(step, env)

    step("Inser opens", lambda: keys(env, "Tab", "Tab", "space"),
         INSER_TITLE, "Inserisci la Parola", "campo inserimento")
    step("the companion types the word", lambda: type_text(env, "cane"), "c")
    # What the entry holds, read again: Orca's "say line" (Chromium) and
    # "where am I" (Firefox) say it.
    step("the entry read again", lambda: keys(env, "KP_Up", "KP_Enter"), "cane")
    step("Tab to Vai", lambda: keys(env, "Tab"), "Vai pulsante")
    step("Form3 opens", lambda: keys(env, "space"),
         FORM3_TITLE, "Lettera A pulsante", "Parola di 4 lettere: inizia con C, finisce con E.")
    step("a hit", lambda: keys(env, "space"), "Lettera B pulsante", report("A c'è.", "CA-E", 0))
    # From B to N along the keys: twelve of them.
    step("Tab to N", lambda: keys(env, *["Tab"] * 12), "Lettera N pulsante")
    step("a win", lambda: keys(env, "space"),
         report("N c'è.", "CANE", 0) + " BRAVISSIMO!! HAI INDOVINATO!! " + LETTERS_FIRST)

    # Orca+A switches between focus mode and browse mode, whichever the
    # browser started in.
    if "Modalità focus" in step("Orca+A", lambda: keys(env, "KP_Insert+a"), "Modalità"):
        step("Orca+A again", lambda: keys(env, "KP_Insert+a"), "Modalità navigazione")
    step("browse mode reads the window from its top", lambda: keys(env, "ctrl+Home", *["Down"] * 8),
         FORM3_TITLE, "Parola da indovinare: CANE", "Lettera B")
    # Enter on the key that browse mode has reached presses it.
    step("a key pressed from browse mode", lambda: keys(env, "Return"), " non c'è. Parola: C, A, N, E.")
    play_links(step, env)
    return heard


def play_links(step, env):
    """The windows that make a link, heard: "Sfida un amico" from the page's
    corner, reached in browse mode, its entry, its link and its buttons;
    then "Condividi le parole" from "Le tue parole"."""
    # The page's own buttons come after Qt's screen: from the page's end,
    # back over "Scrivi le tue parole".
    step("the page's corner in browse mode", lambda: keys(env, "ctrl+End", "shift+b", "shift+b"),
         "Sfida un amico pulsante")
    step("Sfida un amico opens", lambda: keys(env, "Return"), "parola da far indovinare campo inserimento")
    step("the friend's word typed", lambda: type_text(env, "bicicletta"), "b")
    step("Tab to Crea il link", lambda: keys(env, "Tab"), "Crea il link pulsante")
    step("the link made", lambda: keys(env, "space"), "Copia il link pulsante", "dovrà indovinare una parola di 10 lettere")
    copied = step("the link copied", lambda: keys(env, "space"), "copia")
    if "Link copiato" not in copied and "non lascia copiare" not in copied:
        raise Failure(f"copying the link said neither that it was copied nor why not: {copied!r}")
    step("Tab to Salva il codice QR", lambda: keys(env, "Tab"), "Salva il codice QR pulsante")
    step("Tab to Chiudi", lambda: keys(env, "Tab"), "Chiudi pulsante")
    step("back to the start window", lambda: keys(env, "space"), START_TITLE)

    step("Le tue parole from the page's corner", lambda: keys(env, "KP_Insert+a", "ctrl+End", "shift+b"),
         "Scrivi le tue parole pulsante")
    step("Le tue parole opens", lambda: keys(env, "Return"), "Le tue parole, una per riga")
    # "Usa le parole del sito" is off with no list kept: Conserva, Apri, Salva, Condividi.
    step("Tab to Condividi con un link", lambda: keys(env, "Tab", "Tab", "Tab", "Tab"),
         "Condividi con un link pulsante")
    step("Condividi le parole opens", lambda: keys(env, "space"), SHARE_TITLE, "Copia il link pulsante")
    step("Tab to Salva il codice QR, in the share", lambda: keys(env, "Tab"), "Salva il codice QR pulsante")
    step("Tab to Copia il codice", lambda: keys(env, "Tab"), "Copia il codice pulsante")
    step("Tab to the teacher's guide", lambda: keys(env, "Tab"), "Guida per l'insegnante pulsante",
         "Apre in una nuova scheda la guida")
    step("Tab to Chiudi, in the share", lambda: keys(env, "Tab"), "Chiudi pulsante")
    # The code for another page and the link, read in browse mode, up from
    # "Chiudi", past the guide's button.
    step("browse mode reads the share window", lambda: keys(env, "KP_Insert+a", *["Up"] * 31),
         "Il codice per un'altra pagina:", "iframe", "Il link:", "http://127.0.0.1:")


def leave_by_menu(step, env):
    """Back to the start window with "Menu", which comes after the letter
    keys: Tab along the keys until it is said, as a player would."""
    for _ in range(30):
        if "Menu pulsante" in step("Tab towards Menu", lambda: keys(env, "Tab"), "pulsante"):
            break
    else:
        raise Failure("Tab never reached Menu")
    step("Menu", lambda: keys(env, "space"), START_TITLE, "Gioca con le Parole interne al programma pulsante",
         absent=("campo inserimento",))


def check(browser, folder):
    if not os.access(BROWSERS[browser], os.X_OK):
        raise Skip(f"{BROWSERS[browser]} is not installed")
    for tool in ("dbus-daemon", "dbus-send", "xdotool"):
        if not shutil.which(tool):
            raise Skip(f"{tool} is not installed")

    server = serve(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    started = []
    with tempfile.TemporaryDirectory(prefix="ombrastro-web-screenreader-") as scratch:
        os.chmod(scratch, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER")}
        env["XDG_RUNTIME_DIR"] = scratch
        # The whole window's objects are read one a line: a headless browser
        # gives the screen reader no places to lay them out in lines, and each
        # would be a line of its own on a screen anyway.
        env["OMBRASTRO_ORCA_SETTINGS"] = json.dumps({"layoutMode": False, "enableEchoByCharacter": True})
        try:
            start_buses(started, env)
            orca = Orca(started, env, scratch)
            profile = os.path.join(scratch, "profile")
            os.makedirs(profile)
            home = os.path.join(scratch, "home")
            os.makedirs(home)
            with open(os.path.join(scratch, "browser.log"), "wb") as log:
                shown = start(browser_command(browser, profile, url),
                              dict(env, HOME=home, LANG="it_IT.UTF-8", LANGUAGE="it", GTK_USE_PORTAL="0"),
                              stdout=log, stderr=subprocess.STDOUT)
            started.append(shown)
            played(browser, os.path.join(scratch, "browser.log"), lambda: play(orca, env, browser))
        finally:
            for process in reversed(started):
                stop(process)
            server.shutdown()


def main():
    args = sys.argv[1:]
    if len(args) != 2 or args[0] not in BROWSERS:
        print(__doc__)
        return 2
    if not os.environ.get("OMBRASTRO_XSERVER_PID") or not os.environ.get("DISPLAY"):
        print("FAIL: no private X server; run the test through scripts/with-xserver")
        return 1
    browser, folder = args[0], os.path.abspath(args[1])
    try:
        check(browser, folder)
    except Skip as skip:
        print(f"SKIPPED: {browser}: the screen-reader check cannot run here: {skip}")
        return 77
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print(f"PASS: {browser}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
