# Sourced by the project's scripts: the Wine settings every run uses, and the one-time
# creation of the project's own Wine prefix (64-bit, quiet, a 1024x768 virtual desktop).
qb_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

: "${WINEPREFIX:=$qb_root/build/wine/$(id -un)}"
export WINEPREFIX
export WINEARCH=win64
export WINEDEBUG=-all
# Wine turns Windows names into Unix names through the Unix locale; without a UTF-8 one it
# cannot make a file called "bank żółć". C.UTF-8 is on every Debian, whatever the caller set.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Creates the prefix once; later calls return at once. A lock keeps parallel callers from
# building it twice.
qb_wine_ready() {
    [ -f "$WINEPREFIX/.qb-ready" ] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        [ -f "$WINEPREFIX/.qb-ready" ] && exit 0
        wineboot -i >/dev/null 2>&1 || true
        # Without a window manager on Xvfb, a virtual desktop gives real frames and title
        # bars, and makes Win32 screen coordinates the X display's.
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.qb-ready"
    ) 9>"$WINEPREFIX.lock"
}
