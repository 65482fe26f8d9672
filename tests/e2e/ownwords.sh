#!/usr/bin/env bash
# From the example words to the player's own list, on the installed program:
# installs the build tree into a scratch prefix, starts the program from
# another folder with a scratch XDG_DATA_HOME and a stand-in xdg-open that
# records what it is asked to open, and drives it under its own X server
# with xdotool: the message over the example words, its button, then "Menu"
# and the player's own word at the next opening. Last, --modifica-parole as
# the desktop entry's action runs it.
# Usage: scripts/with-xserver -- ownwords.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

# The installed tree, and a home for the player that nothing else uses.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
program=$prefix/bin/ombrastro
example=$prefix/share/ombrastro/Parole.txt
[[ -f $example ]] || fail "no example installed at $example"
export XDG_DATA_HOME=$work/data
player_file=$XDG_DATA_HOME/ombrastro/Parole.txt

record_opened_files

# Started from a folder with no word file, as a desktop starts it from home.
open_example_words elsewhere
[[ -e $XDG_DATA_HOME ]] && fail "the program wrote before the player asked"

# "Scrivi le tue parole" is the message's default button.
xdotool mousemove --window "$message" 10 10
xdotool windowfocus --sync "$message"
xdotool key Return
wait_until 10 opened_exactly "file://$player_file" ||
    fail "the editor was not asked to open $player_file: $(cat "$work/opened" 2>/dev/null)"
cmp -s "$example" "$player_file" || fail "the player's file is not a copy of the example"
gone "$example_title" ||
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
wait_until 20 ancora_shown "$form2" || fail "pressing C did not win: Form2 does not play OCA"
visible "$example_title" && fail "the example message came up over the player's words"

close_box_ends_program "$form2" Form2

# The desktop entry's action: opens the player's file, and leaves the
# words already there as they are.
rm -f "$work/opened"
"$program" --modifica-parole >"$work/app.log" 2>&1 || fail "--modifica-parole failed"
wait_until 10 opened_exactly "file://$player_file" || fail "--modifica-parole did not open $player_file"
[[ $(cat "$player_file") == $'OCA\r' ]] || fail "--modifica-parole changed the player's file"

# On a fresh home it starts the file from the example.
export XDG_DATA_HOME=$work/data2
rm -f "$work/opened"
"$program" --modifica-parole >"$work/app.log" 2>&1 || fail "--modifica-parole failed on a fresh home"
wait_until 10 opened_exactly "file://$XDG_DATA_HOME/ombrastro/Parole.txt" || fail "--modifica-parole opened the wrong file"
cmp -s "$example" "$XDG_DATA_HOME/ombrastro/Parole.txt" || fail "--modifica-parole did not copy the example"

echo "own words end to end: all steps passed"
