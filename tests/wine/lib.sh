# Shared by the scripts that run the Windows build under Wine. Sourced.

# A Wine prefix of its own in the folder $1, made once: no Mono or Gecko to
# offer, no menu entries or file associations written into the home folder.
use_wine_prefix() {
    export WINEPREFIX=$1
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        mkdir -p "$WINEPREFIX"
        wineboot -u >/dev/null 2>&1
        # Text files open in Notepad, as on a stock Windows; Wine leaves that
        # to the desktop's own associations, which it is kept from writing.
        wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
        wineserver -w
    fi
}
