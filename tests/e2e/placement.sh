#!/usr/bin/env bash
# Word-file messages under a window manager: openbox places every new window
# when it maps it, and a message comes up right after its window has opened.
# The message must appear centred over that window, already in place when
# it is mapped, with the window's title and as the window's transient. The
# windows themselves stay where openbox put them. Every wait is for a state
# (a window mapped or gone, an event recorded), polled with a deadline.
# Usage: scripts/with-xserver -- placement.sh PROGRAM [SCREENSHOT_DIR]
set -euo pipefail

program=$(realpath "$1")
shots=${2:+$(realpath "$2")}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

# A message's centre may lie this far from its window's, in pixels.
tolerance=30

start_window_manager

# What happens to the top-level windows, which under openbox are its frames,
# is recorded from here on. A root property set by the script marks a point
# in the record: once the mark is in it, so is everything before it.
xev_pid=
trap '[[ -n $xev_pid ]] && kill "$xev_pid" 2>/dev/null; cleanup' EXIT
stdbuf -oL xev -root -event substructure -event property >"$work/xev.log" 2>&1 &
xev_pid=$!
set_mark() { xprop -root -f _OMBRASTRO_E2E_MARK 32c -set _OMBRASTRO_E2E_MARK 1; }
marks_recorded() { grep -c '(_OMBRASTRO_E2E_MARK)' "$work/xev.log" || true; }
recording() { set_mark && (($(marks_recorded) > 0)); }
wait_until 20 recording || fail "xev does not record the windows"
marks=$(marks_recorded)
mark_recorded() { (($(marks_recorded) >= marks)); }
mark_record() {
    marks=$((marks + 1))
    set_mark
    wait_until 20 mark_recorded || fail "the record of the windows does not follow"
}

root=$(printf '0x%x' "$(xwininfo -root | awk '/Window id:/ {print $4}')")

# The window holding a window among the children of the root: its frame.
frame_of() {
    local id parent
    id=$(printf '0x%x' "$1")
    while parent=$(xwininfo -tree -id "$id" | awk '/Parent window id:/ {print $4}') && [[ -n $parent ]]; do
        parent=$(printf '0x%x' "$parent")
        [[ $parent == "$root" ]] && break
        id=$parent
    done
    echo "$id"
}

# Where a window is on the screen, frame left out: X Y WIDTH HEIGHT.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
                             /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

# How the frame of a window moved in the record: nothing once it stayed
# where it was first mapped; otherwise where it went, or that it never was
# mapped.
moves_after_map() {
    awk -v frame="$(frame_of "$1")" '
        /^[A-Za-z]+ event,/ { kind = $1; next }
        kind != "" {
            if (match($0, /window 0x[0-9a-f]+/) && substr($0, RSTART + 7, RLENGTH - 7) == frame) {
                if (kind == "ConfigureNotify" && match($0, /\(-?[0-9]+,-?[0-9]+\)/)) {
                    place = substr($0, RSTART, RLENGTH)
                    if (!mapped)
                        at_map = place
                    else if (place != at_map)
                        moves = moves " to " place
                }
                if (kind == "MapNotify")
                    mapped = 1
            }
            kind = ""
        }
        END {
            if (!mapped)
                print "never mapped"
            else if (moves != "")
                print "mapped at " at_map ", then moved" moves
        }' "$work/xev.log"
}

# Checks the message over a window: its title, its transient, its place.
# check_message MESSAGE WINDOW WHAT [SCREENSHOT_NAME]
check_message() {
    local message=$1 window=$2 what=$3 shot=${4:-} mx my mw mh wx wy ww wh dx dy moved
    [[ $(xdotool getwindowname "$message") == "$(xdotool getwindowname "$window")" ]] ||
        fail "the message over $what is titled \"$(xdotool getwindowname "$message")\""
    xprop -id "$message" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$window")\$" ||
        fail "the message over $what is not its transient: $(xprop -id "$message" WM_TRANSIENT_FOR)"
    read -r mx my mw mh < <(geometry "$message")
    read -r wx wy ww wh < <(geometry "$window")
    dx=$((mx + mw / 2 - wx - ww / 2))
    dy=$((my + mh / 2 - wy - wh / 2))
    ((dx * dx + dy * dy <= tolerance * tolerance)) ||
        fail "the message over $what is off its centre by $dx,$dy: message ${mw}x$mh+$mx+$my, window ${ww}x$wh+$wx+$wy"
    # Anything the program did to the message just after showing it is in
    # the record once a mark made later is.
    mark_record
    moved=$(moves_after_map "$message")
    [[ -z $moved ]] || fail "the message over $what was not in place when it appeared: $moved"
    moved=$(moves_after_map "$window")
    [[ -z $moved ]] || fail "$what did not stay where the window manager put it: $moved"
    echo "message over $what: ${mw}x$mh+$mx+$my, window ${ww}x$wh+$wx+$wy, centres $dx,$dy apart"
    [[ -z $shots || -z $shot ]] || import -window root "$shots/$shot.png"
}

# The other visible window with this title: the message over the window.
other_titled() { windows_titled "$1" | grep -vx "$2" | head -n 1 | grep .; }
not_viewable() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
titled_count() { windows_titled "$1" | wc -l; }
titled_count_is() { (($(titled_count "$1") == $2)); }

# The start window with a word file that is missing: its second button
# closes it and opens it again, with the message over the new one. Twice:
# openbox places each new start window anew.
cd "$work"
start_program "$program" --parole "$work/missing.txt"
inizio=$(window_id "$start_title") || fail "the start window did not open"
for round in 1 2; do
    click "$inizio" 72 164
    wait_until 20 not_viewable "$inizio" || fail "the start window stayed open after its second button"
    wait_until 20 titled_count_at_least "$start_title" 2 ||
        fail "no message over the start window opened again (round $round)"
    placed=$(window_sized "$start_title" 366x341) || fail "the start window did not open again (round $round)"
    [[ $placed != "$inizio" ]] || fail "the start window was not opened anew (round $round)"
    inizio=$placed
    message=$(other_titled "$start_title" "$inizio") || fail "no message beside the start window (round $round)"
    check_message "$message" "$inizio" "the start window opened again (round $round)" "inizio-$round"
    python3 "$here/xclose.py" "$message"
    wait_until 20 titled_count_is "$start_title" 1 || fail "the message's close box left it open"
done
close_box_ends_program "$inizio" Inizio

# Form2 with a line left out of the word file: the message comes up over
# Form2 as soon as it has opened.
open_form2_with_line_left_out
message=$(other_titled "$form2_title" "$form2") || fail "no message beside Form2"
check_message "$message" "$form2" "Form2" form2
close_box_ends_program "$form2" Form2

echo "placement: every message appeared centred over its window"
