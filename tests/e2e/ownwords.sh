#!/usr/bin/env bash
# From the example words to the player's own list, on the installed program:
# installs the build tree into a scratch prefix, starts the program from
# another folder with a scratch XDG_DATA_HOME and a stand-in xdg-open that
# records what it is asked to open, and drives it under its own X server
# with xdotool: the message over the example words, its button, then "Menu"
# and the player's own word at the next opening. Last, --modifica-parole as
# the desktop entry's action runs it.
# Usage: ownwords.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

# The project's X-server helper starts the server and hands the display on;
# the script then runs again under it.
if [[ -z ${OMBRASTRO_OWNWORDS_XSERVER:-} && -x $root/scripts/with-xserver ]]; then
    OMBRASTRO_OWNWORDS_XSERVER=1 exec "$root/scripts/with-xserver" -- "$0" "$@"
fi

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

# Polls "$@" until it succeeds, for up to $deadline seconds (10 by default).
wait_for() {
    local end=$((SECONDS + ${deadline:-10}))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# ---- Stand-in for scripts/with-xserver, used while the project has none:
# ---- drop this function and its call once the helper is there.
start_xvfb() {
    # The server picks a free display and writes its number to fd 3.
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for grep -q '^[0-9]' "$work/display" || fail "Xvfb gave no display"
    export DISPLAY=":$(head -n 1 "$work/display")"
    wait_for xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY"
}

if [[ -z ${OMBRASTRO_OWNWORDS_XSERVER:-} ]]; then
    start_xvfb
fi
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CURRENT_DESKTOP

# The installed tree, and a home for the player that nothing else uses.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
program=$prefix/bin/ombrastro
example=$prefix/share/ombrastro/Parole.txt
[[ -f $example ]] || fail "no example installed at $example"
export XDG_DATA_HOME=$work/data
player_file=$XDG_DATA_HOME/ombrastro/Parole.txt

# The desktop's opener, recording one line per file it is asked to open.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
EOF
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

window_id() {
    local pattern id
    pattern="^$(printf '%s' "$1" | sed 's/[][()."\\^$*+?{}|]/\\&/g')\$"
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

visible() {
    local pattern
    pattern="^$(printf '%s' "$1" | sed 's/[][()."\\^$*+?{}|]/\\&/g')\$"
    [[ -n $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true) ]]
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

pixel() {
    import -window "$1" "$work/pixel.png"
    convert "$work/pixel.png" -format "%[pixel:p{$2,$3}]" info:
}

# "Ancora" is drawn: the pixel in its place differs from the window's background.
ancora_shown() { [[ $(pixel "$1" 150 230) != "$(pixel "$1" 60 140)" ]]; }

opened_exactly() { [[ -f $work/opened && $(cat "$work/opened") == "$1" ]]; }

start_title="Gioco dell'Ombrastro (Impostazioni)"
form2_title='Gioco dell'"'"'Ombrastro (con parole da file "parole.txt")'
message_title="Parole di esempio"

# Started from a folder with no word file, as a desktop starts it from home.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$program" >"$work/app.log" 2>&1 &
app_pid=$!

inizio=$(window_id "$start_title") || fail "the start window did not open"
click "$inizio" 72 164
form2=$(window_id "$form2_title") || fail "Form2 did not open on the example words"
message=$(window_id "$message_title") || fail "no message over the example words"
[[ -e $XDG_DATA_HOME ]] && fail "the program wrote before the player asked"

# "Scrivi le tue parole" is the message's default button.
xdotool mousemove --window "$message" 10 10
xdotool windowfocus --sync "$message"
xdotool key Return
wait_for opened_exactly "file://$player_file" ||
    fail "the editor was not asked to open $player_file: $(cat "$work/opened" 2>/dev/null)"
cmp -s "$example" "$player_file" || fail "the player's file is not a copy of the example"
deadline=5 wait_for bash -c "! xdotool search --onlyvisible --name '^$message_title\$' >/dev/null" ||
    fail "the message stayed open after its button"

# The player writes a word whose only inner letter is C, saves, and comes
# back through "Menu": one press of C wins, which no example word allows.
printf 'OCA\r\n' >"$player_file"
click "$form2" 308 236
start=$(window_id "$start_title") || fail "Menu did not open the start window"
click "$start" 72 164
form2=$(window_id "$form2_title") || fail "Form2 did not open on the player's words"
ancora_shown "$form2" && fail "Ancora shows before any guess"
click "$form2" 144 160
deadline=15 wait_for ancora_shown "$form2" || fail "pressing C did not win: Form2 does not play OCA"
visible "$message_title" && fail "the example message came up over the player's words"

python3 "$here/xclose.py" "$form2"
wait_for bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the program did not end after the close box"
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program ended with status $status"

# The desktop entry's action: opens the player's file, and leaves the
# words already there as they are.
rm -f "$work/opened"
"$program" --modifica-parole >"$work/app.log" 2>&1 || fail "--modifica-parole failed"
opened_exactly "file://$player_file" || fail "--modifica-parole did not open $player_file"
[[ $(cat "$player_file") == $'OCA\r' ]] || fail "--modifica-parole changed the player's file"

# On a fresh home it starts the file from the example.
export XDG_DATA_HOME=$work/data2
rm -f "$work/opened"
"$program" --modifica-parole >"$work/app.log" 2>&1 || fail "--modifica-parole failed on a fresh home"
opened_exactly "file://$XDG_DATA_HOME/ombrastro/Parole.txt" || fail "--modifica-parole opened the wrong file"
cmp -s "$example" "$XDG_DATA_HOME/ombrastro/Parole.txt" || fail "--modifica-parole did not copy the example"

echo "own words end to end: all steps passed"
