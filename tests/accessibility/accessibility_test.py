#!/usr/bin/python3
"""Plays the start of a game through the real accessibility bus.

Runs on the private X server that scripts/with-xserver started for it.
Starts a D-Bus session bus and the AT-SPI bus, runs the program with Qt's
AT-SPI bridge on, then, as a screen reader would, finds the
start window's three buttons by name, presses the first one through the
Action interface and reads the masked word of the game window through the
Text interface. Everything started here is stopped at the end.

Usage: scripts/with-xserver -- accessibility_test.py PATH_TO_OMBRASTRO
Exit codes: 0 passed, 1 failed, 77 skipped (a needed package is missing).
"""
import os
import subprocess
import sys
import tempfile
import time

from processes import start, stop

SKIP = 77
TIMEOUT = 20.0

START_BUTTONS = [
    "Gioca con le Parole interne al programma",
    "Gioca con le Parole che vuoi inserire tu",
    "Gioca con una  una parola proposta da un compagno",
]
MASKED_WORD = "Parola da indovinare"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Failure(Exception):
    pass


def read_line(stream, what):
    line = stream.readline().strip()
    if not line:
        raise Failure(f"{what} did not start")
    return line


def wait_for(what, probe, program=None):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if program is not None and program.poll() is not None:
            raise Failure(f"the program ended with code {program.returncode} "
                          f"while waiting for {what}")
        found = probe()
        if found is not None:
            return found
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}")


def bus_has_owner(env, name):
    reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                            f"string:{name}"], env=env, capture_output=True, text=True)
    return reply.returncode == 0 and "boolean true" in reply.stdout


def find_all(pyatspi, root, predicate):
    return list(pyatspi.utils.findAllDescendants(root, predicate)) if root else []


def application(pyatspi, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def press(pyatspi, accessible):
    action = accessible.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click", "activate"):
        if wanted in names:
            return action.doAction(names.index(wanted))
    raise Failure(f"'{accessible.name}' offers no press action, only {names}")


def check(program, game, env):
    # The bus and the display are known only now; the bindings connect to
    # the accessibility bus when they are loaded.
    os.environ.update(env)
    import pyatspi

    app_name = os.path.basename(program)
    app = wait_for("the program on the accessibility bus", lambda: application(pyatspi, app_name), game)

    def start_buttons():
        found = {}
        for button in find_all(pyatspi, app, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON):
            if button.name in START_BUTTONS:
                found[button.name] = button
        return found if len(found) == len(START_BUTTONS) else None

    buttons = wait_for("the start window's three buttons", start_buttons, game)
    print("found the start window's buttons:", *(repr(n) for n in START_BUTTONS), sep="\n  ")
    if not press(pyatspi, buttons[START_BUTTONS[0]]):
        raise Failure("the press action was refused")

    def masked_word():
        for box in find_all(pyatspi, application(pyatspi, app_name), lambda a: a.name == MASKED_WORD):
            text = box.queryText().getText(0, -1)
            if text:
                return text
        return None

    mask = wait_for(f"the control '{MASKED_WORD}' of the game window", masked_word, game)
    print(f"masked word read through the Text interface: {mask!r}")
    inner = mask[1:-1]
    if len(mask) < 2 or not mask[0].isalpha() or not mask[-1].isalpha() or inner != "-" * len(inner):
        raise Failure(f"{mask!r} is not a mask of dashes between a first and a last letter")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    try:
        import pyatspi  # noqa: F401  (only to know it is there)
    except ImportError:
        print("SKIP: python3-pyatspi is not installed")
        return SKIP
    if not os.environ.get("OMBRASTRO_XSERVER_PID") or not os.environ.get("DISPLAY"):
        print("FAIL: no private X server; run it through scripts/with-xserver")
        return 1
    for needed in ("dbus-daemon", "dbus-send"):
        if subprocess.run(["which", needed], capture_output=True).returncode != 0:
            print(f"SKIP: {needed} is not installed")
            return SKIP
    if not os.access(BUS_LAUNCHER, os.X_OK):
        print("SKIP: at-spi2-core is not installed")
        return SKIP

    started = []
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)
        env["XDG_RUNTIME_DIR"] = runtime
        env["QT_QPA_PLATFORM"] = "xcb"
        try:
            bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              env, stdout=subprocess.PIPE, text=True)
            started.append(bus)
            env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout, "the session bus")

            started.append(start([BUS_LAUNCHER, "--launch-immediately"], env))
            wait_for("the accessibility bus", lambda: True if bus_has_owner(env, "org.a11y.Bus") else None)

            program_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            game = start([program], program_env, cwd=runtime)
            started.append(game)

            check(program, game, {k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                "XDG_RUNTIME_DIR")})
            if game.poll() is not None:
                raise Failure(f"the program ended with code {game.returncode}")
            print("PASS")
            return 0
        except Failure as failure:
            print("FAIL:", failure)
            return 1
        finally:
            for process in reversed(started):
                stop(process)


if __name__ == "__main__":
    sys.exit(main())
