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

# Wine's bitmap MS Sans Serif for a screen density: the 96-dpi face (sserife.fon) or the
# 120-dpi one (sseriff.fon). Above that no bitmap face has the sizes a scaled window needs,
# and the TrueType stand-in, which draws no wider than it measures at those sizes, is left.
qb_wine_fonts_for_dpi() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts" file=""
    mkdir -p "$fonts"
    rm -f "$fonts/sserife.fon" "$fonts/sseriff.fon"
    case "$1" in
        96) file=sserife.fon ;;
        120) file=sseriff.fon ;;
    esac
    if [ -n "$file" ] && [ -f "/usr/share/wine/fonts/$file" ]; then
        cp "/usr/share/wine/fonts/$file" "$fonts/$file"
    fi
}

# Creates the prefix once; later calls return at once. A lock keeps parallel callers from
# building it twice.
qb_wine_ready() {
    [ -f "$WINEPREFIX/.qb-fonts" ] && [ -f "$WINEPREFIX/.qb-ready" ] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        [ -f "$WINEPREFIX/.qb-fonts" ] && [ -f "$WINEPREFIX/.qb-ready" ] && exit 0
        wineboot -i >/dev/null 2>&1 || true
        # Without a window manager on Xvfb, a virtual desktop gives real frames and title
        # bars, and makes Win32 screen coordinates the X display's.
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        # The windows are designed in "MS Sans Serif". Wine's stand-in for it is Liberation
        # Sans, whose text at 11 pixels is drawn a few pixels wider than Wine measures it,
        # so the end of a label sized to its text is cut. Wine's own bitmap MS Sans Serif
        # (Debian's fonts-wine) has the real face's widths and draws exactly what it
        # measures. It is put in the prefix's font folder, where Wine looks for it.
        qb_wine_fonts_for_dpi 96
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.qb-ready" "$WINEPREFIX/.qb-fonts"
    ) 9>"$WINEPREFIX.lock"
}
