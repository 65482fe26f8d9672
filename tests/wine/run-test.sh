#!/usr/bin/env bash
# Runs one program of the Windows build under Wine for CTest, which names it
# as its CMAKE_CROSSCOMPILING_EMULATOR. Wine loses what a program writes to a
# pipe, and CTest reads a test's output through one: a QtTest program writes
# its log to a file instead, shown here once it ends. The status is the
# program's.
# Usage: run-test.sh PROGRAM.exe [ARG...]
set -uo pipefail
program=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/ombrastro-wine-test.XXXXXX")
trap 'rm -f "$log"' EXIT
export WINEDEBUG=${WINEDEBUG:--all}
# Wine keeps the variables that begin with QT_ from Windows programs, and
# hands on WINEQT_... as QT_...: the offscreen platform and the scale factor
# of a test reach it that way.
while IFS='=' read -r name _; do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
wine "$program" "$@" -o "$(winepath -w "$log"),txt" </dev/null
status=$?
cat "$log"
exit "$status"
