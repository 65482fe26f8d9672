#!/usr/bin/env bash
# The player's own word file against real disk faults, on the installed
# program: in a mount namespace of its own, the player's data folder is a
# real tmpfs of 16 KiB that is full, too small for the example, read-only,
# full with the player's own file already in it, or roomy enough; then the
# message that the example words' button shows over Form2 on a full disk.
# A machine that cannot make a mount namespace skips it (status 77).
# Usage: scripts/with-xserver -- diskfaults.sh BUILD_DIR TST_OWNWORDS
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/smalldisk.sh"
enter_mount_namespace "$@"
if [[ $OMBRASTRO_MOUNT_NAMESPACE != 1 ]]; then
    echo "SKIP: this machine cannot make a mount namespace (unshare -m, unshare -rm)"
    exit 77
fi

build=$(realpath "$1")
tst_ownwords=$(realpath "$2")
source "$here/lib.sh"

data=$work/data
cleanup() {
    umount "$data" 2>/dev/null || true
    rm -rf "$work"
}

# The installed tree; and a copy of its program whose example is larger
# than the whole disk below (it finds the example from where it runs).
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
program=$prefix/bin/ombrastro
example=$prefix/share/ombrastro/Parole.txt
[[ -f $example ]] || fail "no example installed at $example"
large=$work/large
mkdir -p "$large/bin" "$large/share/ombrastro"
cp "$program" "$large/bin/"
for ((i = 0; i < 3000; i++)); do printf 'ESEMPIO\r\n'; done >"$large/share/ombrastro/Parole.txt"

record_opened_files

export XDG_DATA_HOME=$data
player_folder=$data/ombrastro
player_file=$player_folder/Parole.txt
mkdir "$data"

# A fresh disk as the player's data folder, for each case.
new_disk() {
    mount_small_disk "$data"
    rm -f "$work/opened"
}

status=0
edit_own_words() {
    status=0
    "${1:-$program}" --modifica-parole >"$work/app.log" 2>&1 || status=$?
}
expect_status() { ((status == $1)) || fail "$case: --modifica-parole ended with status $status, not $1"; }
said() { grep -qF -- "$1" "$work/app.log" || fail "$case: the message does not say \"$1\""; }
opened_nothing() { [[ ! -e $work/opened ]] || fail "$case: the editor was asked to open $(cat "$work/opened")"; }
opened_player_file() {
    wait_until 10 opened_exactly "file://$player_file" ||
        fail "$case: the editor was not asked to open $player_file alone"
}
holds() { # FOLDER ENTRY...: the folder holds exactly these entries, hidden ones too
    local folder=$1
    shift
    [[ $(cd "$folder" && ls -A | tr '\n' ' ') == "${*:+$* }" ]] ||
        fail "$case: $folder holds: $(cd "$folder" && ls -A | tr '\n' ' ')"
}

case="full before the copy"
new_disk
fill_disk "$data"
edit_own_words
expect_status 1
said "$player_file"
said "Sul disco non c'è più spazio"
holds "$data" riempitivo
opened_nothing

case="too small for the example"
new_disk
edit_own_words "$large/bin/ombrastro"
expect_status 1
said "$player_file"
said "Sul disco non c'è più spazio"
holds "$data"
opened_nothing

case="read-only, no player's folder yet"
new_disk
mount -o remount,ro "$data"
edit_own_words
expect_status 1
said "$player_file"
said "Nella cartella
  $data
non si può scrivere"
holds "$data"
opened_nothing

case="read-only, with the player's folder"
new_disk
mkdir "$player_folder"
mount -o remount,ro "$data"
edit_own_words
expect_status 1
said "Nella cartella
  $player_folder
non si può scrivere"
holds "$player_folder"
opened_nothing

case="full, with the player's own file"
new_disk
mkdir "$player_folder"
printf 'OCA\r\nGATTO\r\n' >"$player_file"
touch -d @1700000000 "$player_file"
fill_disk "$data"
edit_own_words
expect_status 0
opened_player_file
[[ $(cat "$player_file") == $'OCA\r\nGATTO\r' ]] || fail "$case: the player's file changed"
(($(stat -c %Y "$player_file") == 1700000000)) || fail "$case: the player's file was written to"
holds "$player_folder" Parole.txt

case="with room"
new_disk
edit_own_words
expect_status 0
opened_player_file
cmp -s "$example" "$player_file" || fail "$case: the player's file is not a copy of the example"
holds "$player_folder" Parole.txt

case="a file where the player's folder goes"
umount "$data"
rm -f "$work/opened"
printf 'not a folder\n' >"$data/ombrastro"
edit_own_words
expect_status 1
said "Non riesco a creare la cartella:
  $player_folder"
said "$player_file"
holds "$data" ombrastro
opened_nothing
rm "$data/ombrastro"

# The example words' button on a full disk: the same text in a message
# over Form2, by the widget test's row that needs a real full disk.
case="the button on a full disk"
new_disk
fill_disk "$data"
OMBRASTRO_FULL_PLAYER_FOLDER=$player_folder "$tst_ownwords" -platform offscreen \
    "writeButtonFailureShowsOverForm2:a full disk" >"$work/app.log" 2>&1 ||
    fail "$case: tst_ownwords failed"
said "PASS   : TestOwnWords::writeButtonFailureShowsOverForm2(a full disk)"
holds "$data" riempitivo

echo "disk faults: every case passed"
