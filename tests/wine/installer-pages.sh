#!/usr/bin/env bash
# The installer and the uninstaller with their pages, as a new player meets
# them (not /S), under Wine on a private X server, in a Wine prefix of its
# own: the installer's welcome page, its folder page and the "Sfoglia"
# dialog over it, the installation and the finish page; then the
# uninstaller's first page and the uninstallation, to its last page.
# dialogs.exe, built here from dialogs.c, writes down every text that the
# windows show while this runs, with their titles, and presses the buttons.
# Each page must name the game as Italian does ("del Gioco dell'Ombrastro",
# "il Gioco dell'Ombrastro" inside a sentence), and no text that was shown
# may put a bare preposition before the name's article ("di Il") or write
# that article in capitals inside a sentence.
# Every wait is for a state, polled with a deadline; the prefix is left
# without the program and with no process running, however this ends.
# Usage: scripts/with-xserver -- installer-pages.sh INSTALLER WINE_PREFIX
set -euo pipefail
installer=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/../e2e/lib.sh"
use_wine_prefix "$(realpath -m "$2")"

program_folder="$WINEPREFIX/drive_c/Program Files/Ombrastro"
setup_title="Installazione del Gioco dell'Ombrastro"
uninstall_title="Disinstallazione del Gioco dell'Ombrastro"
texts=$work/texts.txt
stop=$work/stop

fail() {
    echo "FAIL: $*" >&2
    if [[ -s $texts ]]; then
        echo "  the texts shown, in the order they came (class, id, state, text):" >&2
        sed 's/^/    /' "$texts" >&2
    fi
    exit 1
}

finish() {
    touch "$stop"
    wineserver -k 2>/dev/null || true
    if [[ -f $program_folder/uninstall.exe ]]; then
        timeout 120 wine "$program_folder/uninstall.exe" /S >/dev/null 2>&1 || true
        timeout 120 wineserver -w 2>/dev/null || true
    fi
    wineserver -k 2>/dev/null || true
    cleanup
}
trap finish EXIT

x86_64-w64-mingw32-gcc-posix -std=c11 -O2 -Wall -Wextra -Werror -municode \
    -o "$work/dialogs.exe" "$here/dialogs.c" || fail "dialogs.c does not build"
dialogs() { wine "$work/dialogs.exe" "$@" >/dev/null 2>&1; }

# True if the texts shown hold what $1 names: "title" a window's title
# (without the space that a page's subcaption adds to most pages),
# "text" a control's whole text, "part" a piece of any line, "line" a whole
# line (class, id, state and text, tab-separated).
shown() {
    kind=$1 want=$2 awk -F '\t' '
        function title(text) { sub(/ +$/, "", text); return text }
        BEGIN { kind = ENVIRON["kind"]; want = ENVIRON["want"] }
        (kind == "title" && $1 == "window" && title($2) == want) ||
        (kind == "text" && $1 != "window" && $4 == want) ||
        (kind == "part" && index($0, want)) ||
        (kind == "line" && $0 == want) { found = 1; exit }
        END { exit !found }' "$texts"
}

all_shown() {
    while [[ $# -gt 0 ]]; do
        shown "$1" "$2" || return 1
        shift 2
    done
}

# The texts that put a preposition before the name's article, as in
# "di Il Gioco" for "del Gioco", or write it in capitals after a word.
slips() {
    {
        grep -iE '\<(di|a|da|in|su) +il\>' "$texts" || true
        grep -E '[[:alpha:]] +Il Gioco' "$texts" || true
    } | awk '!seen[$0]++'
}

# Waits until a page shows everything named (pairs of kind and text, as for
# shown), or a slip; fails on a slip among the texts shown so far.
page() {
    local name=$1 seconds=$2 missing='' wrong
    shift 2
    done_or_slip() { all_shown "$@" || [[ -n $(slips) ]]; }
    wait_until "$seconds" done_or_slip "$@" || true
    wrong=$(slips)
    [[ -z $wrong ]] || fail "the $name does not name the game as Italian does: $wrong"
    while [[ $# -gt 0 ]]; do
        shown "$1" "$2" || missing+=$'\n'"  $1: $2"
        shift 2
    done
    [[ -z $missing ]] || fail "the $name does not show:$missing"
    echo "$name: as a reader of Italian expects"
}

# The X window of the installer's or uninstaller's window titled $1, as
# the desktop shows it, once it is mapped.
wizard_pattern() {
    local pattern
    pattern=$(title_pattern "$1")
    printf '%s *$' "${pattern%\$}"
}
wizard_shown() { wait_until 60 visible_window "$(wizard_pattern "$1")" >/dev/null; }
wizard_gone() { wait_until 20 no_visible_window "$(wizard_pattern "$1")"; }

# Presses the button ID in the window TITLE once it takes input:
# press TITLE ID, or press --dialog TITLE ID for the modal dialog over it.
press() {
    local mode=click
    [[ $1 == --dialog ]] && { mode=click-dialog; shift; }
    wait_until 20 dialogs "$mode" "$1" "$2" || fail "could not press button $2 in \"$1\""
}

dialogs watch "$(winepath -w "$texts")" "$(winepath -w "$stop")" &
watcher=$!
wait_until 30 test -f "$texts" || fail "dialogs.exe did not start"

echo "installer: with its pages"
wine "$installer" >"$work/installer.log" 2>&1 &
setup=$!
page "welcome page" 60 \
    title "$setup_title" \
    text "$setup_title" \
    part "Questo programma installerà il Gioco dell'Ombrastro nel computer." \
    part "Per proseguire, seleziona 'Avanti'." \
    line $'Button\t1\tenabled\t&Avanti >'
wizard_shown "$setup_title" || fail "the desktop shows no window titled \"$setup_title\""
press "$setup_title" 1

page "folder page" 60 \
    text "Seleziona la cartella nella quale installare il Gioco dell'Ombrastro." \
    part "Questa procedura installerà il Gioco dell'Ombrastro in questa cartella." \
    part "Per avviare l'installazione, seleziona 'Installa'." \
    text 'C:\Program Files\Ombrastro' \
    line $'Button\t1\tenabled\tIns&talla'
press "$setup_title" 1001
page "folder page's \"Sfoglia\" dialog" 60 \
    text "Seleziona la cartella dove installare il Gioco dell'Ombrastro:"
press --dialog "$setup_title" 2
# The folder page takes input again once the dialog is closed.
press "$setup_title" 1

page "finish page" 300 \
    text "Installazione del Gioco dell'Ombrastro completata." \
    part "Il Gioco dell'Ombrastro è stato installato." \
    text "Avvia il Gioco dell'Ombrastro" \
    line $'Button\t1\tenabled\t&Chiudi'
[[ -f $program_folder/ombrastro.exe && -f $program_folder/uninstall.exe ]] ||
    fail "the installer left no ombrastro.exe and uninstall.exe in Program Files"
# The game is not started: only the installer's texts are read here.
wait_until 20 dialogs uncheck "$setup_title" || fail "could not clear \"Avvia il Gioco dell'Ombrastro\""
wait_until 20 shown part $'\tunchecked\tAvvia il Gioco dell\'Ombrastro' ||
    fail "\"Avvia il Gioco dell'Ombrastro\" stays checked"
press "$setup_title" 1
setup_ended() { ! kill -0 "$setup" 2>/dev/null; }
wait_until 30 setup_ended || fail "the installer did not end on \"Chiudi\""
wait "$setup" || fail "the installer ended with status $?"

echo "uninstaller: with its pages"
# It copies itself out of the folder that it empties and goes on from there.
wine "$program_folder/uninstall.exe" >"$work/uninstaller.log" 2>&1 &
page "uninstaller's first page" 60 \
    title "$uninstall_title" \
    text "Disinstalla il Gioco dell'Ombrastro dal computer." \
    part "Il Gioco dell'Ombrastro verrà disinstallato da questa cartella." \
    part "Per avviare la disinstallazione, seleziona 'Disinstalla'." \
    text 'C:\Program Files\Ombrastro\' \
    line $'Button\t1\tenabled\t&Disinstalla'
wizard_shown "$uninstall_title" || fail "the desktop shows no window titled \"$uninstall_title\""
press "$uninstall_title" 1
page "uninstaller's last page" 120 \
    text "Disinstallazione completata" \
    line $'Button\t1\tenabled\t&Fine'
press "$uninstall_title" 1
wizard_gone "$uninstall_title" || fail "the uninstaller's window stayed open after \"Fine\""
[[ ! -e $program_folder ]] || fail "left in Program Files: $(ls -A "$program_folder")"

touch "$stop"
watcher_ended() { ! kill -0 "$watcher" 2>/dev/null; }
wait_until 20 watcher_ended || fail "dialogs.exe did not end"
wrong=$(slips)
[[ -z $wrong ]] || fail "a text does not name the game as Italian does: $wrong"
echo "installer and uninstaller: every text read names the game as Italian does"
