#!/usr/bin/env bash
# Drives the real program under Xvfb as a player would: clicks the buttons at
# their places with xdotool, types the companion's word, looks at the pixels,
# and ends the program with a window's close box.
# Usage: run.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=$(realpath "$1")
shots=${2:+$(realpath "$2")}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=
app_pid=

cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f $work/app.log ]] && sed 's/^/  program: /' "$work/app.log" >&2
    exit 1
}

# A display number nobody uses.
for n in $(seq 70 99); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
        display=:$n
        break
    fi
done
Xvfb "$display" -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY=$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The id of the visible window with exactly this title, waiting up to 10 s.
window_id() {
    local pattern
    pattern="^$(printf '%s' "$1" | sed 's/[][()."\\^$*+?{}|]/\\&/g')\$"
    for _ in $(seq 100); do
        local id
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

gone() {
    local pattern
    pattern="^$(printf '%s' "$1" | sed 's/[][()."\\^$*+?{}|]/\\&/g')\$"
    for _ in $(seq 50); do
        [[ -z $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true) ]] && return 0
        sleep 0.1
    done
    return 1
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# The colour of one pixel of a window, as ImageMagick names it.
pixel() {
    import -window "$1" "$work/pixel.png"
    convert "$work/pixel.png" -format "%[pixel:p{$2,$3}]" info:
}

shot() { [[ -z $shots ]] || import -window "$1" "$shots/$2.png"; }

start_title="Gioco dell'Ombrastro (Impostazioni)"
form1_title="Il Gioco dell' Ombrastro (Con parole del programma)"
form2_title='Gioco dell'"'"'Ombrastro (con parole da file "parole.txt")'
form3_title="Gioco dell'Ombrastro (Parola inserita dal compagno)"
inser_title="Inserimento parola"

printf 'CANE\r\nGATTO\r\nTOPO\r\n' > "$work/Parole.txt"
cd "$work"
"$program" >"$work/app.log" 2>&1 &
app_pid=$!

inizio=$(window_id "$start_title") || fail "the start window did not open"
[[ $(xdotool getwindowgeometry "$inizio" | awk '/Geometry/ {print $2}') == 366x341 ]] ||
    fail "the start window is not 366x341"
shot "$inizio" inizio

# Built-in words: a pressed key vanishes and the lock lets "Menu" out at once.
click "$inizio" 72 60
gone "$start_title" || fail "the start window stayed open after its first button"
form1=$(window_id "$form1_title") || fail "Form1 did not open"
shot "$form1" form1
background=$(pixel "$form1" 60 150)
[[ $(pixel "$form1" 96 176) != "$background" ]] || fail "key A is not drawn at its place"
click "$form1" 104 176
sleep 0.3
[[ $(pixel "$form1" 96 176) == "$background" ]] || fail "key A did not vanish when pressed"
shot "$form1" form1-pressed
click "$form1" 308 252
start=$(window_id "$start_title") || fail "Menu during the lock did not open the start window"
gone "$form1_title" || fail "Form1 stayed open after Menu"

# Word file from the current folder.
click "$start" 72 164
form2=$(window_id "$form2_title") || fail "Form2 did not open on the word file"
shot "$form2" form2
click "$form2" 384 192
sleep 1.3
click "$form2" 308 236
start=$(window_id "$start_title") || fail "Menu on Form2 did not open the start window"

# The companion's word: typed, then played in Form3.
click "$start" 72 272
inser=$(window_id "$inser_title") || fail "the entry window did not open"
click "$inser" 172 80
xdotool type --delay 20 "cane"
shot "$inser" inser
click "$inser" 174 136
form3=$(window_id "$form3_title") || fail "Form3 did not open after Vai"
gone "$inser_title" || fail "the entry window stayed open after Vai"
click "$form3" 96 160
sleep 1.3
shot "$form3" form3

# Six misses lose the game: the whole figure, the message, then "Ancora".
[[ $(pixel "$form3" 150 230) == "$(pixel "$form3" 60 140)" ]] || fail "Ancora shows during the game"
for letter in B D F G H I; do
    index=$(( $(printf '%d' "'$letter") - 65 ))
    click "$form3" $((88 + 24 * (index % 13) + 8)) $((152 + 32 * (index / 13) + 8))
    sleep 1.1
done
sleep 2.2
[[ $(pixel "$form3" 150 230) != "$(pixel "$form3" 60 140)" ]] || fail "Ancora did not show after the loss"
shot "$form3" form3-lost

# The close box ends the program, cleanly.
python3 "$here/xclose.py" "$form3"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the close box"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "end-to-end: all steps passed"
