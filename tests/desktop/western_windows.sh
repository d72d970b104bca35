#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix set up like a Western Windows: code page 1252,
# and in the system's font folder what such a Windows has there: the Western bitmap
# "MS Sans Serif" (Wine's sserife.fon, no Polish letters) and Tahoma (Wine's own). The
# prefix is made once, beside the project's; it has its own Wine server for the run.
#
#   western_windows.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX=$1
shift
source "$(dirname "$0")/../../tools/wine-env.sh"
qb_wine_ready
(
    flock 9
    if [ ! -f "$WINEPREFIX/.qb-western" ]; then
        fonts="$WINEPREFIX/drive_c/windows/Fonts"
        mkdir -p "$fonts"
        for file in sserife.fon tahoma.ttf tahomabd.ttf; do
            cp "/usr/share/wine/fonts/$file" "$fonts/$file"
        done
        key='HKLM\System\CurrentControlSet\Control\Nls\CodePage'
        wine reg add "$key" /v ACP /d 1252 /f >/dev/null 2>&1 9>&-
        wine reg add "$key" /v OEMCP /d 850 /f >/dev/null 2>&1 9>&-
        wineserver -w
        touch "$WINEPREFIX/.qb-western"
    fi
) 9>"$WINEPREFIX.lock"

wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's services, started by the first program, must not hold the test's output open.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
wine "$@"
