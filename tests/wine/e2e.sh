#!/usr/bin/env bash
# The Windows build as a player meets it, under Wine on a private X server,
# in a Wine prefix of its own:
#   - the installer runs silently and leaves the program, its example, the
#     Start-menu entries and the entry in the list of installed programs;
#   - the installed program, started from an empty folder, plays a whole game
#     with the built-in words by clicks on the letter keys, and "Menu" brings
#     back the start window;
#   - from a folder with a Parole.txt saved as ANSI with CRLF, the word-file
#     game plays to its end; the close box ends the program with status 0;
#   - on a full disk and on a read-only one under %APPDATA% (real tmpfs disks,
#     in a mount namespace of the script's own), --modifica-parole ends with
#     status 1 and leaves no file behind;
#   - "Scrivi le tue parole" (--modifica-parole) makes the player's file under
#     %APPDATA% from the example and opens it in Notepad;
#   - the silent uninstaller leaves no file of the program, no shortcut and no
#     registry key, and the player's own word files where they were: under
#     %APPDATA% and one put beside the program;
#   - the portable zip, unzipped, plays from the Parole.txt beside its
#     program with no message about example words, and edits that file.
# Every wait is for a state, polled with a deadline.
# Usage: scripts/with-xserver -- e2e.sh INSTALLER ZIP WINE_PREFIX [SCREENSHOT_DIR]
set -euo pipefail

# The disk faults need a mount namespace; a machine that cannot make one
# runs the rest.
source "$(dirname "$0")/../e2e/smalldisk.sh"
enter_mount_namespace "$@"
installer=$(realpath "$1")
zip=$(realpath "$2")
shots=${4:+$(realpath "$4")}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/../e2e/lib.sh"
use_wine_prefix "$3"
trap 'cleanup; wineserver -k 2>/dev/null || true' EXIT
shot() { [[ -z $shots ]] || import -window "$1" "$shots/wine-$2.png"; }

drive_c=$WINEPREFIX/drive_c
program_folder="$drive_c/Program Files/Ombrastro"
menu_folder="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Il Gioco dell'Ombrastro"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ombrastro'
user_folder=$(find "$drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
player_file="$user_folder/AppData/Roaming/ombrastro/Parole.txt"

# The value of one entry of the uninstall key, as `reg query` prints it.
registry_value() {
    wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

# Plays from the letter A on until the game ends: WINDOW KEYS_X KEYS_Y
# ANCORA_X ANCORA_Y. Each guess waits for its key to go and for the lock to
# end, that is for the next key to be enabled or for "Ancora" to show.
play_to_end() {
    local window=$1 x=$2 y=$3 ancora_x=$4 ancora_y=$5 letter next i
    local letters=({A..Z})
    over() { [[ $(pixel "$window" "$ancora_x" "$ancora_y") != "$(pixel "$window" 60 150)" ]]; }
    next_ready_or_over() { over || key_enabled "$window" "$x" "$y" "$next"; }
    # Drawn once its keys are: the first one shows its letter.
    wait_until 20 key_enabled "$window" "$x" "$y" A || fail "the letter keys are not drawn"
    over && fail "the game is over before it began"
    for i in "${!letters[@]}"; do
        letter=${letters[$i]}
        press_key "$window" "$x" "$y" "$letter"
        wait_until 20 key_gone "$window" "$x" "$y" "$letter" || fail "key $letter did not vanish when pressed"
        next=${letters[$((i + 1))]:-Z}
        wait_until 20 next_ready_or_over || fail "the game neither went on nor ended after $letter"
        over && return 0
    done
    fail "the game did not end with all the letters pressed"
}

wine_program() { # FOLDER WINDOWS_PATH [ARG...]: starts it from that folder
    local folder=$1
    shift
    cd "$folder"
    start_program wine "$@"
}

echo "installer: silent install"
wine "$installer" /S
[[ -f $program_folder/ombrastro.exe ]] || fail "no ombrastro.exe in Program Files"
for file in esempio/Parole.txt manuale.html uninstall.exe Qt6Core.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    [[ -f $program_folder/$file ]] || fail "the installer left no $file"
done
cmp "$program_folder/esempio/Parole.txt" "$here/../../assets/Parole.txt" || fail "the installed example differs"
for link in "Gioco dell'Ombrastro.lnk" "Scrivi le tue parole.lnk"; do
    [[ -f $menu_folder/$link ]] || fail "no Start-menu entry $link"
done
strings -el "$menu_folder/Scrivi le tue parole.lnk" | grep -q -- "--modifica-parole" ||
    fail "the entry \"Scrivi le tue parole\" does not start the program with --modifica-parole"
[[ $(registry_value DisplayName) == "Il Gioco dell'Ombrastro" ]] || fail "DisplayName: $(registry_value DisplayName)"
version=$(dpkg-parsechangelog -l "$here/../../debian/changelog" -S Version)
[[ $(registry_value DisplayVersion) == "$version" ]] || fail "DisplayVersion: $(registry_value DisplayVersion)"
[[ -n $(registry_value Publisher) ]] || fail "no Publisher"
[[ $(registry_value DisplayIcon) == *'\ombrastro.exe' ]] || fail "DisplayIcon: $(registry_value DisplayIcon)"
[[ $(registry_value EstimatedSize) =~ ^0x[0-9a-f]+$ && $(registry_value EstimatedSize) != 0x0 ]] ||
    fail "EstimatedSize: $(registry_value EstimatedSize)"
[[ -n $(registry_value UninstallString) ]] || fail "no UninstallString"

exe='C:\Program Files\Ombrastro\ombrastro.exe'

echo "installed program: a whole game with the built-in words, then Menu"
mkdir -p "$work/empty"
wine_program "$work/empty" "$exe"
inizio=$(window_id "$start_title") || fail "the start window did not open"
[[ $(xdotool getwindowgeometry "$inizio" | awk '/Geometry/ {print $2}') == 366x341 ]] ||
    fail "the start window is not 366x341: $(xdotool getwindowgeometry "$inizio")"
shot "$inizio" inizio
click "$inizio" 72 60
form1=$(window_id "$form1_title") || fail "Form1 did not open"
shot "$form1" form1
play_to_end "$form1" 96 168 160 250
shot "$form1" form1-over
click "$form1" 308 252
inizio=$(window_id "$start_title") || fail "Menu did not bring back the start window"
gone "$form1_title" || fail "Form1 stayed open after Menu"
close_box_ends_program "$inizio" "the start window"

echo "installed program: a word-file game from an ANSI file with CRLF"
mkdir -p "$work/ansi"
printf 'CITT\xc0\r\nPERCH\xc8\r\n' >"$work/ansi/Parole.txt"
wine_program "$work/ansi" "$exe"
inizio=$(window_id "$start_title") || fail "the start window did not open"
click "$inizio" 72 164
form2=$(window_id "$form2_title") || fail "Form2 did not open on the ANSI word file"
play_to_end "$form2" 88 152 150 230
shot "$form2" form2-over
no_visible_window "$(title_pattern "$example_title")" || fail "a message about example words over a file of the player's"
close_box_ends_program "$form2" Form2

roaming=$user_folder/AppData/Roaming
if [[ $OMBRASTRO_MOUNT_NAMESPACE == 1 ]]; then
    echo "installed program: --modifica-parole on a full disk, then on a read-only one"
    trap 'umount "$roaming" 2>/dev/null || true; cleanup; wineserver -k 2>/dev/null || true' EXIT
    cd "$work/empty"
    for fault in full read-only; do
        mount_small_disk "$roaming"
        if [[ $fault == full ]]; then
            fill_disk "$roaming"
        else
            mount -o remount,ro "$roaming"
        fi
        status=0
        wine "$exe" --modifica-parole 2>"$work/said.txt" || status=$?
        ((status == 1)) || fail "--modifica-parole on a $fault disk ended with status $status, not 1"
        # Windows' console text is ANSI: only the plain letters are compared.
        cause=$([[ $fault == full ]] && echo 'Sul disco non c' || echo 'non si pu')
        grep -qF 'AppData\Roaming\ombrastro\Parole.txt' "$work/said.txt" && grep -qF "$cause" "$work/said.txt" ||
            fail "--modifica-parole on a $fault disk said: $(iconv -f cp1252 "$work/said.txt")"
        left=$(cd "$roaming" && ls -A | tr '\n' ' ')
        [[ $left == "$([[ $fault == full ]] && echo 'riempitivo ')" ]] ||
            fail "--modifica-parole on a $fault disk left: $left"
        umount "$roaming"
    done
else
    echo "installed program: the disk faults are skipped: this machine cannot make a mount namespace"
fi

echo "installed program: the player's own word file, opened in Notepad"
[[ ! -e $player_file ]] || fail "a player's file exists before it was asked for"
cd "$work/empty"
wine "$exe" --modifica-parole || fail "--modifica-parole ended with status $?"
cmp "$player_file" "$program_folder/esempio/Parole.txt" || fail "the player's file is not a copy of the example"
wait_until 30 visible_window 'Parole' >/dev/null || fail "Notepad did not open the player's file"
wine taskkill /f /im notepad.exe >/dev/null 2>&1 || true
printf 'GIRAFFA\r\n' >"$player_file"

echo "uninstaller: silent"
# A list the player keeps beside the program, as the start window says: the
# uninstaller removes only what the installer wrote. It copies itself out of
# the folder it empties and goes on from there: wait for that.
printf 'LEONE\r\n' >"$program_folder/Parole.txt"
wine "$program_folder/uninstall.exe" /S
left_in_folder() { (cd "$program_folder" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' '); }
only_players_file_left() { [[ $(left_in_folder) == "./Parole.txt " ]]; }
wait_until 60 only_players_file_left || fail "left in Program Files: $(left_in_folder)"
[[ $(cat "$program_folder/Parole.txt") == $'LEONE\r' ]] || fail "the player's list beside the program was touched"
[[ ! -e $menu_folder ]] || fail "the Start-menu folder is left: $(ls "$menu_folder")"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall registry key is left"
[[ $(cat "$player_file") == $'GIRAFFA\r' ]] || fail "the player's own word file was touched"

echo "portable zip: unzipped, it plays and edits the Parole.txt beside it"
unzip -q "$zip" -d "$work/usb"
portable=$work/usb/Ombrastro
[[ -f $portable/ombrastro.exe && -f $portable/Parole.txt && ! -e $portable/esempio ]] ||
    fail "the zip does not hold one folder with the program and Parole.txt beside it"
printf 'CANE\r\nGATTO\r\n' >"$portable/Parole.txt"
rm -f "$player_file"
wine_program "$work/empty" "$(winepath -w "$portable/ombrastro.exe")"
inizio=$(window_id "$start_title") || fail "the portable program did not open its start window"
click "$inizio" 72 164
form2=$(window_id "$form2_title") || fail "Form2 did not open on the portable Parole.txt"
wait_until 20 key_enabled "$form2" 88 152 A || fail "the keys of Form2 are not enabled"
no_visible_window "$(title_pattern "$example_title")" || fail "a message about example words in the portable folder"
play_to_end "$form2" 88 152 150 230
close_box_ends_program "$form2" "Form2 of the portable program"
cd "$work/empty"
wine "$(winepath -w "$portable/ombrastro.exe")" --modifica-parole ||
    fail "--modifica-parole of the portable program ended with status $?"
wait_until 30 visible_window 'Parole' >/dev/null || fail "Notepad did not open the portable Parole.txt"
wine taskkill /f /im notepad.exe >/dev/null 2>&1 || true
[[ $(cat "$portable/Parole.txt") == $'CANE\r\nGATTO\r' ]] || fail "the portable Parole.txt was touched"
[[ ! -e $player_file ]] || fail "the portable program wrote a word file under %APPDATA%"

echo "Windows end to end: installed, played, edited, uninstalled; portable played"
