#!/usr/bin/env bash
# One whole game on the installed program, as a player who has just
# installed the package meets it: started from an empty folder, with a home
# of its own and no word file anywhere but the installed example. The
# second button opens the example words with their message; the message
# goes with Escape, and the letter keys are pressed from A on until the game
# ends and "Ancora" shows. The close box then ends the program with status 0.
# Usage: scripts/with-xserver -- installed.sh PROGRAM
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"

open_example_words empty
xdotool windowfocus --sync "$message"
xdotool key Escape
gone "$example_title" || fail "Escape did not close the message over the example words"

# A game has at most 26 guesses; each one waits for its key to go and for
# the lock to end, that is for the next key to be enabled or the game to end.
next_key_ready_or_over() { ancora_shown "$form2" || key_enabled "$form2" 88 152 "$1"; }
letters=({A..Z})
for i in "${!letters[@]}"; do
    letter=${letters[$i]}
    press_key "$form2" 88 152 "$letter"
    wait_until 20 key_gone "$form2" 88 152 "$letter" || fail "key $letter did not vanish when pressed"
    next=${letters[$((i + 1))]:-Z}
    wait_until 20 next_key_ready_or_over "$next" || fail "the game neither went on nor ended after $letter"
    ancora_shown "$form2" && break
done
ancora_shown "$form2" || fail "the game did not end with all the letters pressed"

close_box_ends_program "$form2" Form2
echo "installed program: a game played to its end"
