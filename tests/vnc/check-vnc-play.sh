#!/usr/bin/env bash
# Plays the game the way the play command does when there is no display:
# through scripts/vnc-run. Checks that a VNC client on this machine sees the
# start window, that the server listens on loopback addresses only, and that
# closing the game ends the server.
# Usage: check-vnc-play.sh VNC_RUN PROGRAM
set -euo pipefail
vnc_run=$1
program=$2

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vnc-play-test.XXXXXX")
# vnc-run and scripts/with-xserver keep their private folders (password, X
# cookie) under TMPDIR.
export TMPDIR=$scratch
runner_pid=
finish() {
    if [[ -n $runner_pid ]] && kill -0 "$runner_pid" 2>/dev/null; then
        kill "$runner_pid" 2>/dev/null || true
        wait "$runner_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "FAIL: command failed at line $LINENO" >&2' ERR

fail() {
    echo "FAIL: $*" >&2
    for log in "$scratch"/out "$scratch"/err; do
        [[ -s $log ]] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Every process that vnc-run started, and theirs in turn.
descendants() {
    local child
    for child in $(pgrep -P "$1"); do
        echo "$child"
        descendants "$child"
    done
}

# Wait up to $1 tenths of a second for a command to succeed.
wait_for() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

mkdir "$scratch/home"
(cd "$scratch/home" && exec "$vnc_run" "$program") >"$scratch/out" 2>"$scratch/err" &
runner_pid=$!

wait_for 150 grep -q 'password' "$scratch/out" || fail "no line telling how to connect"
[[ $(wc -l <"$scratch/out") -eq 1 ]] || fail "the connection help is not one line"
line=$(cat "$scratch/out")
port=$(sed -n 's/.*porta \([0-9]*\),.*/\1/p' <<<"$line")
password=$(sed -n 's/.*password \([^;]*\);.*/\1/p' <<<"$line")
[[ -n $port && -n $password ]] || fail "no port or password in: $line"
[[ $line == *"ssh -L $port:localhost:$port "* ]] || fail "no SSH tunnel in: $line"
display=$((port - 5900))

family=$(descendants "$runner_pid" | tr '\n' ' ')
server_pid=
for pid in $family; do
    [[ $(ps -o comm= -p "$pid") == Xvnc ]] && server_pid=$pid
done
[[ -n $server_pid ]] || fail "no Xvnc started by vnc-run"

# Look at the X display directly too, with the cookie vnc-run made.
export DISPLAY=":$display"
export XAUTHORITY=$(echo "$scratch"/ombrastro-x.*/Xauthority)
[[ -f $XAUTHORITY ]] || fail "no X authority file"
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Gioco dell'Ombrastro \\(Impostazioni\\)$" | head -n 1) \
    || fail "the start window did not appear"
# The server draws the pointer into the picture for this client: move it away.
xdotool mousemove 799 599

# Where the start window is on the screen.
geometry=$(xwininfo -id "$window")
left=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$geometry")
width=$(awk '/Width:/ {print $NF}' <<<"$geometry")
height=$(awk '/Height:/ {print $NF}' <<<"$geometry")
[[ $width -eq 366 && $height -eq 341 ]] || fail "start window is ${width}x$height, not 366x341"
crop="${width}x$height+$left+$top"

# The picture a VNC client sees, over loopback with the printed password.
printf '%s\n' "$password" | vncpasswd -f >"$scratch/passwd"
# Raw encoding: vncsnapshot waits for ever on the server's tight updates.
timeout 20 vncsnapshot -quiet -passwd "$scratch/passwd" -encodings raw -quality 100 \
    "localhost:$display" "$scratch/vnc.jpg" >/dev/null 2>&1 || fail "vncsnapshot could not take a picture"
[[ $(identify -format '%wx%h' "$scratch/vnc.jpg") == 800x600 ]] || fail "the VNC picture is not the 800x600 screen"

# A wrong password gets no picture.
printf 'wrong\n' | vncpasswd -f >"$scratch/wrong"
if timeout 20 vncsnapshot -quiet -passwd "$scratch/wrong" -encodings raw \
        "localhost:$display" "$scratch/wrong.jpg" >/dev/null 2>&1 && [[ -s $scratch/wrong.jpg ]]; then
    fail "the server gave a picture for a wrong password"
fi

# The start window's part of the VNC picture matches what the X server
# shows there (the picture is a JPEG: allow its small errors), and is not a
# blank area.
import -display "$DISPLAY" -window root "$scratch/x.png"
convert "$scratch/vnc.jpg" -crop "$crop" +repage "$scratch/vnc-window.png"
convert "$scratch/x.png" -crop "$crop" +repage "$scratch/x-window.png"
difference=$(compare -metric RMSE "$scratch/vnc-window.png" "$scratch/x-window.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
awk -v d="$difference" 'BEGIN { exit !(d < 0.03) }' || fail "the VNC picture differs from the screen (RMSE $difference)"
spread=$(identify -format '%[fx:standard_deviation]' "$scratch/vnc-window.png")
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || fail "the start window in the VNC picture is blank"
# The first button's face is light, the screen around the window is black.
button=$(convert "$scratch/vnc.jpg" -crop "50x20+$((left + 40))+$((top + 50))" +repage -format '%[fx:mean]' info:)
outside=$(convert "$scratch/vnc.jpg" -crop "20x20+$((left + width + 10))+$((top + 10))" +repage -format '%[fx:mean]' info:)
awk -v b="$button" -v o="$outside" 'BEGIN { exit !(b > 0.7 && o < 0.1) }' \
    || fail "no light button inside the window on a dark screen (button $button, outside $outside)"

# Nothing started by vnc-run listens on any address but loopback.
sockets=$(ss -Hltnp)
listening=0
for pid in $runner_pid $family; do
    while read -r _ _ _ local _; do
        case $local in
            127.0.0.1:* | \[::1\]:*) listening=$((listening + 1)) ;;
            *) fail "process $pid listens on $local" ;;
        esac
    done < <(grep "pid=$pid," <<<"$sockets" || true)
done
grep "pid=$server_pid," <<<"$sockets" | grep -q "127.0.0.1:$port " || fail "Xvnc is not on 127.0.0.1:$port"
[[ $listening -ge 1 ]] || fail "nothing listens at all"

# The player closes the window: the game ends, and the server with it.
# The window manager gives the new window the focus; Alt+F4 is its close.
# On a loaded machine a key can come before the window manager has given
# the window the focus, so the close is asked again until the game ends.
runner_ended() { ! kill -0 "$runner_pid" 2>/dev/null; }
is_active() { [[ $(xdotool getactivewindow 2>/dev/null) == "$window" ]]; }
close_game() {
    runner_ended && return 0
    wait_for 50 is_active || xdotool windowactivate --sync "$window" 2>/dev/null || true
    # The server may end before xdotool has released the keys, and xdotool
    # then fails on the lost connection: what happened is checked below.
    xdotool key alt+F4 2>/dev/null || true
    wait_for 50 runner_ended
}
wait_for 6 close_game || fail "vnc-run did not end with the game"
status=0
wait "$runner_pid" || status=$?
runner_pid=
[[ $status -eq 0 ]] || fail "the game ended with status $status"
! kill -0 "$server_pid" 2>/dev/null || fail "Xvnc still runs after the game ended"
! ss -Hltn "sport = :$port" | grep -q . || fail "port $port still listens after the game ended"
! compgen -G "$scratch/ombrastro-*" >/dev/null || fail "vnc-run left a private folder behind"
echo "PASS: the start window over VNC on 127.0.0.1:$port, loopback only, server ended with the game"
