# Shared by the end-to-end scripts, which drive the real program on a private
# X server as a player would, with xdotool. Every wait is for a state (a
# window mapped or gone, a pixel changed), polled with a deadline, so that a
# loaded machine only makes a script slower. Sourced, not run.

if [[ -z ${OMBRASTRO_XSERVER_PID:-} || -z ${DISPLAY:-} ]]; then
    echo "FAIL: no private X server; run it through scripts/with-xserver" >&2
    exit 1
fi
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CURRENT_DESKTOP

work=$(mktemp -d)
app_pid=
wm_pid=

cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f $work/app.log ]] && sed 's/^/  program: /' "$work/app.log" >&2
    exit 1
}

start_title="Gioco dell'Ombrastro (Impostazioni)"
form1_title="Il Gioco dell' Ombrastro (Con parole del programma)"
form2_title='Gioco dell'"'"'Ombrastro (con parole da file "parole.txt")'
form3_title="Gioco dell'Ombrastro (Parola inserita dal compagno)"
inser_title="Inserimento parola"
example_title="Parole di esempio"

# Stands in for the desktop's opener (xdg-open): records one line per file
# it is asked to open, in $work/opened.
record_opened_files() {
    mkdir -p "$work/bin"
    cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
OPENER
    chmod +x "$work/bin/xdg-open"
    export PATH=$work/bin:$PATH
}
# The program starts the opener and goes on without it, and may even have
# ended before the opener writes: wait for it (wait_until 10 opened_exactly).
opened_exactly() { [[ -f $work/opened && $(cat "$work/opened") == "$1" ]]; }

# Runs a command until it succeeds, for at most $1 seconds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

title_pattern() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][()."\\^$*+?{}|]/\\&/g')"; }

# The first visible window whose title matches the pattern, if any.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
no_visible_window() { ! visible_window "$1" >/dev/null; }
visible() { visible_window "$(title_pattern "$1")" >/dev/null; }

# The id of the visible window with exactly this title, once it is mapped.
window_id() {
    local pattern
    pattern=$(title_pattern "$1")
    wait_until 20 visible_window "$pattern" >/dev/null && visible_window "$pattern"
}

# Every visible window with exactly this title, one id a line.
windows_titled() { xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null; }

# The visible window with this title and this size (WxH): a game window and
# a message over it share their title.
window_sized() {
    local id
    for id in $(windows_titled "$1"); do
        [[ $(xdotool getwindowgeometry "$id" | awk '/Geometry/ {print $2}') == "$2" ]] && { echo "$id"; return 0; }
    done
    return 1
}

# True once at least $2 windows with this title are visible.
titled_count_at_least() { (($(windows_titled "$1" | wc -l) >= $2)); }

gone() { wait_until 20 no_visible_window "$(title_pattern "$1")"; }

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# The colour of one pixel of a window, as ImageMagick names it.
pixel() {
    import -window "$1" "$work/pixel.png"
    convert "$work/pixel.png" -format "%[pixel:p{$2,$3}]" info:
}

same_pixel() { [[ $(pixel "$1" "$2" "$3") == "$(pixel "$1" "$4" "$5")" ]]; }
other_pixel() { ! same_pixel "$@"; }

# The letter keys of a game window: WINDOW ORIGIN_X ORIGIN_Y LETTER. A key
# is 17 pixels square, 24 pixels from the next in its row of 13, rows 32
# pixels apart.
key_place() {
    local index=$(($(printf '%d' "'$4") - 65))
    echo $(($2 + 24 * (index % 13))) $(($3 + 32 * (index / 13)))
}
press_key() {
    local x y
    read -r x y < <(key_place "$@")
    click "$1" $((x + 8)) $((y + 8))
}
# A pressed key is gone: its place has the window's background.
key_gone() {
    local x y
    read -r x y < <(key_place "$@")
    same_pixel "$1" $((x + 8)) $((y + 8)) $((x - 4)) $((y + 8))
}
# An enabled key draws its letter in black, a locked one in grey.
key_enabled() {
    local x y darkest
    read -r x y < <(key_place "$@")
    import -window "$1" "$work/key.png"
    darkest=$(convert "$work/key.png" -crop "9x9+$((x + 4))+$((y + 4))" -colorspace gray -format '%[fx:minima]' info:)
    awk -v d="$darkest" 'BEGIN { exit !(d < 0.2) }'
}
# "Ancora" is drawn: the pixel in its place differs from the window's background.
ancora_shown() { [[ $(pixel "$1" 150 230) != "$(pixel "$1" 60 140)" ]]; }

# One guess: the key goes, and once its lock is over the keys still shown
# (here the key named last) are enabled again.
guess() {
    press_key "$1" "$2" "$3" "$4"
    wait_until 20 key_gone "$1" "$2" "$3" "$4" || fail "key $4 did not vanish when pressed"
    wait_until 20 key_enabled "$1" "$2" "$3" "$5" || fail "the keys were not enabled again after $4"
}

# Starts the program from the current folder: start_program PROGRAM [ARG...]
start_program() {
    "$@" >"$work/app.log" 2>&1 &
    app_pid=$!
}

# Starts openbox on the private server, with settings of its own, and
# returns once it manages the windows: it then places every new window, as a
# desktop does.
start_window_manager() {
    command -v openbox >/dev/null || fail "openbox is missing: run scripts/deps test"
    mkdir -p "$work/wm-config" "$work/wm-cache"
    XDG_CONFIG_HOME=$work/wm-config XDG_CACHE_HOME=$work/wm-cache \
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 20 wm_runs || fail "openbox did not start: $(cat "$work/openbox.log")"
}

# Starts the program from a new empty folder of this name, so that no word
# file is found but the installed example, and opens Form2 on the example
# words: sets inizio, form2 and message, the one over the example words.
open_example_words() {
    mkdir "$work/$1"
    cd "$work/$1"
    start_program "$program"
    inizio=$(window_id "$start_title") || fail "the start window did not open"
    click "$inizio" 72 164
    form2=$(window_id "$form2_title") || fail "Form2 did not open on the example words"
    message=$(window_id "$example_title") || fail "no message over the example words"
}

# Starts the program in the current folder on a word file with a line left
# out, and opens Form2: sets inizio, and form2 once the message is beside it.
open_form2_with_line_left_out() {
    printf 'CANE\r\nX\r\n' >Parole.txt
    start_program "$program"
    inizio=$(window_id "$start_title") || fail "the start window did not open with a word file"
    click "$inizio" 72 164
    wait_until 20 titled_count_at_least "$form2_title" 2 || fail "no message over Form2 about the line left out"
    form2=$(window_sized "$form2_title" 576x289) || fail "Form2 is not open under its message"
}

# Presses the close box of a window (the WM_DELETE_WINDOW message a window
# manager sends) and expects the program to end at once with status 0.
close_box_ends_program() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/xclose.py" "$1"
    program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
    wait_until 20 program_ended || fail "the program did not end after the close box of $2"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    [[ $status -eq 0 ]] || fail "the program ended with status $status after the close box of $2"
}
