#!/usr/bin/python3
"""Runs Orca, Debian's screen reader, with no voice, and writes every
utterance it would speak to a file, one JSON string a line.

Usage: run_orca.py SPEECH_FILE [DEBUG_FILE]
       OMBRASTRO_ORCA_SETTINGS='{"layoutMode": false}' run_orca.py ...

Orca's own launcher (/usr/bin/orca) is not used: it refuses to start while
another Orca of the same user runs, which is the case when tests run side
by side. This starts the same main loop with settings of its own: no speech
synthesiser (Orca still composes and logs each utterance), no braille, no
key echo, so that what is recorded is what the program gives to be read.
"""
import json
import logging
import os
import sys

SPEECH_PREFIX = "SPEECH OUTPUT: '"


class Utterances(logging.Handler):
    """Orca logs each utterance to its "speech" log as SPEECH OUTPUT: 'text',
    sometimes followed by the voice it would use."""

    def __init__(self, path):
        super().__init__()
        self.out = open(path, "a", buffering=1, encoding="utf-8")

    def emit(self, record):
        line = record.getMessage()
        if not line.startswith(SPEECH_PREFIX):
            return
        text = line[len(SPEECH_PREFIX):]
        for end in ("' voice=", "' {"):
            if end in text:
                text = text[:text.rindex(end)]
                break
        else:
            text = text[:-1] if text.endswith("'") else text
        self.out.write(json.dumps(text, ensure_ascii=False) + "\n")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    logging.getLogger("speech").addHandler(Utterances(sys.argv[1]))

    from orca import debug
    if len(sys.argv) == 3:
        debug.debugLevel = debug.LEVEL_INFO
        debug.debugFile = open(sys.argv[2], "w", buffering=1)

    from orca import orca
    manager = orca.getSettingsManager()
    settings = {
        "speechServerFactory": "none",
        "speechFactoryModules": [],
        "enableBraille": False,
        "enableKeyEcho": False,
        "enableEchoByCharacter": False,
        "enableEchoByWord": False,
    }
    # A check may set more of Orca's settings, as a player would in Orca's
    # preferences (a JSON object of setting names and values).
    settings.update(json.loads(os.environ.get("OMBRASTRO_ORCA_SETTINGS", "{}")))
    manager.activate(None, settings)
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
