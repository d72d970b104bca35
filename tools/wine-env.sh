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

# The face that stands in for "MS Sans Serif", the windows' design face, at a screen
# density. Wine's default stand-in is Liberation Sans, which at 11 and 17 pixels draws text a
# few pixels wider than Wine measures it, so a label sized to its text loses its end. Wine's
# own Tahoma (Debian's fonts-wine; Polish letters included) draws no wider than measured at
# those sizes, so it stands in at 96 and 144 dpi; at 120 and 192 dpi Liberation Sans does.
# (Wine's bitmap MS Sans Serif has no Polish letters in the Western code page.)
qb_wine_fonts_for_dpi() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" file
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
    mkdir -p "$fonts"
    for file in tahoma.ttf tahomabd.ttf; do
        [ -f "$fonts/$file" ] || cp "/usr/share/wine/fonts/$file" "$fonts/$file"
    done
    case "$1" in
        96 | 144) wine reg add "$key" /v "MS Sans Serif" /d Tahoma /f >/dev/null 2>&1 9>&- ;;
        *) wine reg delete "$key" /v "MS Sans Serif" /f >/dev/null 2>&1 9>&- || true ;;
    esac
}

# Creates the prefix once; later calls return at once. A lock keeps parallel callers from
# building it twice.
qb_wine_ready() {
    [ -f "$WINEPREFIX/.qb-ready" ] && [ -f "$WINEPREFIX/.qb-fonts" ] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.qb-ready" ]; then
            wineboot -i >/dev/null 2>&1 || true
            # Without a window manager on Xvfb, a virtual desktop gives real frames and
            # title bars, and makes Win32 screen coordinates the X display's.
            wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
            wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
                >/dev/null 2>&1
            wineserver -w
            touch "$WINEPREFIX/.qb-ready"
        fi
        if [ ! -f "$WINEPREFIX/.qb-fonts" ]; then
            # The stand-in for "MS Sans Serif" at 96 dpi (see above); a prefix made before
            # this step gets it here too.
            qb_wine_fonts_for_dpi 96
            # Wine's services, started here, outlive the command: they must not hold the lock.
            wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
                >/dev/null 2>&1 9>&-
            # The caller starts its own persistent server next; this one must be gone first.
            wineserver -w
            touch "$WINEPREFIX/.qb-fonts"
        fi
    ) 9>"$WINEPREFIX.lock"
}
