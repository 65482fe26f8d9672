#!/usr/bin/python3
"""A blind player's game: what Orca, the screen reader, says while the real
program is played with the keyboard alone.

The program runs with a word file of one word (ASTRO) in a temporary
current folder and is played in its window "con parole da file": opening the
window, Tab, a miss, hits, a win, "Ancora", six misses to a loss, then
"Menu". Orca runs with no voice (run_orca.py records what it would say),
on a private session bus and accessibility bus; keys are pressed through
the X server, as a player would.

Usage: scripts/with-xserver -- screenreader_test.py PATH_TO_OMBRASTRO
Exit codes: 0 passed, 1 failed, 77 skipped (Orca or its desktop cannot run).
"""
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

from processes import start, stop

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
STEP_TIMEOUT = 15.0   # the sanitizer build on a busy machine is slow
QUIET = 0.4           # no new utterance for this long ends a step

WORD = "ASTRO"
START_TITLE = "Gioco dell'Ombrastro (Impostazioni)"
FORM2_TITLE = 'Gioco dell\'Ombrastro (con parole da file "parole.txt")'
ANCORA_PLACE = "Per giocare ancora: il pulsante Ancora, dopo Menu, prima delle lettere."


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def spelled(mask):
    return ", ".join("trattino" if c == "-" else c for c in mask)


def report(result, mask, misses):
    return f"{result} Parola: {spelled(mask)}. Errori: {misses} su 6."


# ---- processes ---------------------------------------------------------

def wait_for(what, probe, timeout=STEP_TIMEOUT, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


def read_line(stream, process, what, timeout=STEP_TIMEOUT):
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        if process.poll() is not None or time.monotonic() > deadline:
            raise Skip(f"{what} did not start")
        ready, _, _ = select.select([stream], [], [], 0.1)
        if ready:
            chunk = os.read(stream, 256)
            if not chunk:
                raise Skip(f"{what} did not start")
            data += chunk
    return data.decode().strip()


# ---- the desktop: session bus, accessibility bus, Orca -------------------

def start_buses(started, env):
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env,
                stdout=subprocess.PIPE)
    started.append(bus)
    env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout.fileno(), bus, "the session bus")
    started.append(start([BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def a11y_bus_up():
        reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                "string:org.a11y.Bus"], env=env, capture_output=True, text=True)
        return reply.returncode == 0 and "boolean true" in reply.stdout

    try:
        wait_for("the accessibility bus", a11y_bus_up)
    except Failure as failure:
        raise Skip(str(failure)) from None


class Orca:
    """Orca with no voice; what it says is read back from its speech file."""

    def __init__(self, started, env, folder):
        home = os.path.join(folder, "orca-home")
        for sub in (".config", ".local/share", ".cache"):
            os.makedirs(os.path.join(home, sub), exist_ok=True)
        self.speech = os.path.join(folder, "speech.jsonl")
        open(self.speech, "w").close()
        self.log = os.path.join(folder, "orca.log")
        orca_env = dict(env, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                        XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                        LANG="C.UTF-8", LANGUAGE="it", NO_AT_BRIDGE="1", GSETTINGS_BACKEND="memory")
        orca_env.pop("LC_ALL", None)
        with open(self.log, "wb") as log:
            # OMBRASTRO_ORCA_DEBUG names a file for Orca's own debug log,
            # to see why it said what it said.
            debug = [os.environ["OMBRASTRO_ORCA_DEBUG"]] if os.environ.get("OMBRASTRO_ORCA_DEBUG") else []
            self.process = start(["/usr/bin/python3", os.path.join(HERE, "run_orca.py"), self.speech, *debug],
                                 orca_env, stdout=log, stderr=subprocess.STDOUT, cwd=folder)
        started.append(self.process)
        self.offset = 0
        self.heard = []
        # Orca listens once it has greeted the player.
        try:
            wait_for("Orca's greeting", self.read, timeout=30)
        except Failure:
            with open(self.log, errors="replace") as log:
                tail = log.read()[-1500:]
            raise Skip(f"Orca did not start:\n{tail}") from None

    def read(self):
        new = []
        with open(self.speech, encoding="utf-8") as speech:
            speech.seek(self.offset)
            for line in iter(speech.readline, ""):
                if not line.endswith("\n"):
                    break
                self.offset = speech.tell()
                new.append(json.loads(line))
        self.heard += new
        return new

    def during(self, action, expected, what, timeout=STEP_TIMEOUT):
        """Runs action() and returns what Orca says because of it: everything
        until each text in expected has been said and Orca has been quiet
        for a moment."""
        self.read()
        action()
        said = []
        deadline = time.monotonic() + timeout
        last_news = time.monotonic()
        while True:
            if self.process.poll() is not None:
                raise Failure(f"Orca ended while {what}")
            new = self.read()
            if new:
                said += new
                last_news = time.monotonic()
            missing = [text for text in expected if not any(text in utterance for utterance in said)]
            now = time.monotonic()
            if not missing and now - last_news >= QUIET:
                return said
            if now > deadline:
                raise Failure(f"{what}: Orca did not say {missing!r}; it said {said!r}")
            time.sleep(0.05)


# ---- the program ------------------------------------------------------------

def window_id(env, title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(title) + "$"],
                           env=env, capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[-1] if found.returncode == 0 and ids else None


def focus_window(env, title):
    """There is no window manager: the test gives the X focus to a window,
    as one would when it opens."""
    window = wait_for(f"the window '{title}'", lambda: window_id(env, title))
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True,
                   capture_output=True, timeout=STEP_TIMEOUT)


def keys(env, *names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], env=env, check=True, timeout=STEP_TIMEOUT)


def play(orca, env, game):
    """The game, step by step: what each step must make Orca say."""
    steps = []

    def step(name, action, *expected, no_menu=False):
        said = orca.during(action, expected, name)
        steps.append((name, said))
        print(f"[{name}]", *said, sep="\n    ")
        if no_menu and any(utterance.startswith("Menu") for utterance in said):
            raise Failure(f"{name}: 'Menu' was read in the middle of the guess: {said!r}")
        if game.poll() is not None:
            raise Failure(f"the program ended with code {game.returncode} at '{name}'")

    step("the start window", lambda: focus_window(env, START_TITLE),
         "Gioca con le Parole interne al programma")
    step("Tab to the word file", lambda: keys(env, "Tab"), "Gioca con le Parole che vuoi inserire tu")
    step("opening the game window", lambda: (keys(env, "Return"), focus_window(env, FORM2_TITLE)),
         FORM2_TITLE, "Lettera Z", "Parola di 5 lettere: inizia con A, finisce con O.")

    # The keys run from Z down to A in this window.
    step("Tab", lambda: keys(env, "Tab"), "Lettera Y")
    step("a miss", lambda: keys(env, "space"),
         "Lettera X", report("Y non c'è.", "A---O", 1), no_menu=True)
    step("Tab to T", lambda: keys(env, "Tab", "Tab", "Tab", "Tab"), "Lettera T")
    step("a hit", lambda: keys(env, "space"),
         "Lettera S", report("T c'è.", "A-T-O", 1), no_menu=True)
    step("another hit", lambda: keys(env, "space"), report("S c'è.", "AST-O", 1), no_menu=True)
    step("a win", lambda: keys(env, "space"),
         "Lettera Q", report("R c'è.", "ASTRO", 1) + " BRAVISSIMO!! HAI INDOVINATO!! " + ANCORA_PLACE,
         no_menu=True)

    # "Ancora" leads the tab order: back over U, V, W, X and Z.
    step("back to Ancora", lambda: keys(env, *["shift+Tab"] * 6), "Ancora")
    step("a new game", lambda: keys(env, "space"),
         "Lettera Z", "Parola di 5 lettere: inizia con A, finisce con O.")
    misses = "ZYXWV"
    for count, letter in enumerate(misses, start=1):
        step(f"miss {count}", lambda: keys(env, "space"),
             report(f"{letter} non c'è.", "A---O", count), no_menu=True)
    step("a loss", lambda: keys(env, "space"),
         "Lettera T", report("U non c'è.", "A---O", 6)
         + f" SEI STATO OMBRASTRO! LA PAROLA ERA : {WORD}. " + ANCORA_PLACE, no_menu=True)

    step("back to Menu", lambda: keys(env, "shift+Tab", "shift+Tab"),
         "Menu", "Torna alla finestra iniziale")
    step("Menu", lambda: (keys(env, "space"), focus_window(env, START_TITLE)), START_TITLE)
    return steps


def played(what, log_path, play):
    """Runs play(), the game by ear; should it fail, shows the end of the
    output of what was played (its log is at log_path)."""
    begin = time.monotonic()
    try:
        play()
    except Failure:
        with open(log_path, errors="replace") as log:
            print(f"{what}'s output:", log.read()[-2000:], sep="\n")
        raise
    print(f"{what}: played by ear in {time.monotonic() - begin:.1f} s")


def check(program):
    for tool in ("dbus-daemon", "dbus-send", "xdotool"):
        if not shutil.which(tool):
            raise Skip(f"{tool} is not installed")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        raise Skip("at-spi2-core is not installed")
    # Only looked up: loading them would already reach for the buses.
    probe = subprocess.run(["/usr/bin/python3", "-c",
                            "import importlib.util, sys; "
                            "sys.exit(any(importlib.util.find_spec(m) is None for m in ('orca', 'pyatspi', 'gi')))"],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        raise Skip("Orca (Debian's orca) or python3-pyatspi is not installed")

    started = []
    with tempfile.TemporaryDirectory(prefix="ombrastro-screenreader-") as folder:
        os.chmod(folder, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS",
                            "QT_QPA_PLATFORMTHEME", "SESSION_MANAGER")}
        env["XDG_RUNTIME_DIR"] = folder
        try:
            start_buses(started, env)
            orca = Orca(started, env, folder)

            with open(os.path.join(folder, "Parole.txt"), "w", newline="") as words:
                words.write(WORD + "\r\n")
            with open(os.path.join(folder, "program.log"), "wb") as log:
                game = start([program], dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"),
                             cwd=folder, stdout=log, stderr=subprocess.STDOUT)
            started.append(game)
            played("the program", os.path.join(folder, "program.log"), lambda: play(orca, env, game))
        finally:
            for process in reversed(started):
                stop(process)


def main():
    args = sys.argv[1:]
    if len(args) != 1:
        print(__doc__)
        return 2
    # Keys are pressed on a screen of our own, never on a desktop.
    if not os.environ.get("OMBRASTRO_XSERVER_PID") or not os.environ.get("DISPLAY"):
        print("FAIL: no private X server; run the test through scripts/with-xserver")
        return 1
    try:
        check(os.path.abspath(args[0]))
    except Skip as skip:
        banner = "*" * 72
        message = f"{banner}\nSKIPPED: the screen-reader test cannot run here: {skip}\n{banner}"
        print(message)
        print(message, file=sys.stderr)
        return SKIP
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
