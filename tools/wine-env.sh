# Sourced by the project's scripts: the Wine settings every run uses, and the one-time
# creation of the project's own Wine prefix (64-bit, quiet, a 1024x768 virtual desktop).
qb_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

: "${WINEPREFIX:=$qb_root/build/wine/$(id -un)}"
export WINEPREFIX
export WINEARCH=win64
# Quiet, except for Wine's own errors in laying out a new process's memory: now and then, on
# a busy machine, Wine cannot map a process's shared user data and ends the start with status 1
# before the program runs; only this channel's message says so ("wine: failed to map the
# shared user data: c0000018").
export WINEDEBUG=-all,err+virtual
# Wine turns Windows names into Unix names through the Unix locale; without a UTF-8 one it
# cannot make a file called "bank żółć". C.UTF-8 is on every Debian, whatever the caller set.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Creates the prefix once; later calls return at once. A lock keeps parallel callers from
# building it twice.
qb_wine_ready() {
    [ -f "$WINEPREFIX/.qb-ready" ] && [ -f "$WINEPREFIX/.qb-defaults" ] && return 0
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
        if [ ! -f "$WINEPREFIX/.qb-defaults" ]; then
            # The programs see Wine's fonts as a user's prefix has them. A prefix made when
            # this setup still mapped "MS Sans Serif" to a copy of Wine's Tahoma loses both.
            if [ -f "$WINEPREFIX/.qb-fonts" ]; then
                wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
                    /v "MS Sans Serif" /f >/dev/null 2>&1 9>&- || true
                local file
                for file in tahoma.ttf tahomabd.ttf; do
                    if cmp -s "/usr/share/wine/fonts/$file" "$WINEPREFIX/drive_c/windows/Fonts/$file"; then
                        rm -f "$WINEPREFIX/drive_c/windows/Fonts/$file"
                    fi
                done
            fi
            # Wine's services, started here, outlive the command: they must not hold the lock.
            wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
                >/dev/null 2>&1 9>&-
            # The caller starts its own persistent server next; this one must be gone first.
            wineserver -w
            rm -f "$WINEPREFIX/.qb-fonts"
            touch "$WINEPREFIX/.qb-defaults"
        fi
    ) 9>"$WINEPREFIX.lock"
}
