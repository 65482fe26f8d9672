#!/usr/bin/env bash
# Drives the real program on a private X server as a player would: clicks the
# buttons at their places with xdotool, types the companion's word, looks at
# the pixels, and ends the program with a window's close box. Every wait is
# for a state (a window mapped, a key gone or enabled again, a button shown),
# polled with a deadline, so that a loaded machine only makes it slower.
# Usage: scripts/with-xserver -- run.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=$(realpath "$1")
shots=${2:+$(realpath "$2")}
source "$(dirname "$0")/lib.sh"

shot() { [[ -z $shots ]] || import -window "$1" "$shots/$2.png"; }

printf 'CANE\r\nGATTO\r\nTOPO\r\n' > "$work/Parole.txt"
cd "$work"
start_program "$program"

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
press_key "$form1" 96 168 A
wait_until 20 key_gone "$form1" 96 168 A || fail "key A did not vanish when pressed"
shot "$form1" form1-pressed
click "$form1" 308 252
start=$(window_id "$start_title") || fail "Menu during the lock did not open the start window"
gone "$form1_title" || fail "Form1 stayed open after Menu"

# Word file from the current folder: a guess locks the keys, and its lock ends.
click "$start" 72 164
form2=$(window_id "$form2_title") || fail "Form2 did not open on the word file"
shot "$form2" form2
wait_until 20 key_enabled "$form2" 88 152 Y || fail "the keys of Form2 are not enabled"
guess "$form2" 88 152 Z Y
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
guess "$form3" 88 152 A B
shot "$form3" form3

# Six misses lose the game: the whole figure, the message, then "Ancora".
same_pixel "$form3" 150 230 60 140 || fail "Ancora shows during the game"
for letter in B D F G H; do
    guess "$form3" 88 152 "$letter" J
done
press_key "$form3" 88 152 I
wait_until 20 key_gone "$form3" 88 152 I || fail "key I did not vanish when pressed"
wait_until 20 other_pixel "$form3" 150 230 60 140 || fail "Ancora did not show after the loss"
shot "$form3" form3-lost

# The close box ends the program, cleanly.
close_box_ends_program "$form3" Form3

# A word-file message never traps the player: the close box of the window
# beneath it ends the program at once. Over Form2, the lines left out of a
# file; over the start window, a word file that is missing.
open_form2_with_line_left_out
close_box_ends_program "$form2" "Form2 under its message"

start_program "$program" --parole "$work/missing.txt"
inizio=$(window_id "$start_title") || fail "the start window did not open with --parole"
click "$inizio" 72 164
wait_until 20 titled_count_at_least "$start_title" 2 || fail "no message over the start window about the missing file"
inizio=$(window_sized "$start_title" 366x341) || fail "the start window is not open under its message"
close_box_ends_program "$inizio" "Inizio under its message"
echo "end-to-end: all steps passed"
