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
