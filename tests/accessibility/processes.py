"""Starting and stopping the helper processes of the accessibility checks
(session bus, accessibility bus, screen reader, the program itself)."""
import os
import signal
import subprocess


def start(args, env, **kwargs):
    """Starts a process that leads a process group of its own, so that what
    it spawns (the accessibility bus, the registry) ends with it."""
    return subprocess.Popen(args, env=env, start_new_session=True, stdin=subprocess.DEVNULL, **kwargs)


def stop(process):
    """Ends a process started by start(), with its whole group."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    except ProcessLookupError:
        pass
