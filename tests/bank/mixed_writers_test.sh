#!/usr/bin/env bash
# A native writer and a Wine writer on one folder, as tools/run sets up native and Wine
# programs on one demo bank: process ids mean nothing from one to the other, so each must
# see the other's temporary file as held while it lives. One writer stops mid-rewrite (its
# temporary file made and held); the other restores the same level meanwhile and must leave
# that file alone; the first then finishes without error, and nothing is left behind.
#
#   mixed_writers_test.sh WINE_EXEC WINDOWS_WRITER NATIVE_WRITER
set -euo pipefail
wine_exec=$1
windows_writer=$2
native_writer=$3
work=$(mktemp -d)
paused_pid=""
cleanup() {
    [ -n "$paused_pid" ] && kill "$paused_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Three records with Status 1, 2, 1 and Available 0, and the file a restore leaves.
make_bank() {
    python3 - "$1" <<'PY'
import sys
records = []
for i, status in enumerate((1, 2, 1)):
    record = bytearray((j * 37 + i) % 251 for j in range(280))
    record[0:2] = status.to_bytes(2, "little")
    record[266] = 0
    records.append(record)
open(sys.argv[1] + "/dane500.dat", "wb").write(b"".join(records))
expected = b""
for record in records:
    if record[0] == 1:
        record[266] = 1
        expected += record
open(sys.argv[1] + ".expected", "wb").write(expected)
PY
}

# writer KIND MODE FOLDER: the native or the Windows writer on the folder.
writer() {
    local kind=$1 mode=$2 folder=$3
    if [ "$kind" = native ]; then
        "$native_writer" "$mode" "$folder" 500
    else
        # Wine's drive Z: is the Unix root.
        "$wine_exec" "$windows_writer" "$mode" "Z:${folder//\//\\}" 500
    fi
}

run_case() {
    local paused=$1 other=$2
    local folder="$work/$paused-paused"
    mkdir -p "$folder"
    make_bank "$folder"
    local input="$work/$paused-input" output="$work/$paused-output"
    mkfifo "$input"
    writer "$paused" pause "$folder" <"$input" >"$output" 2>&1 &
    paused_pid=$!
    exec 7>"$input"
    for _ in $(seq 600); do
        grep -q '^paused' "$output" && break
        kill -0 "$paused_pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q '^paused' "$output" || fail "$paused writer did not reach its first write: $(cat "$output")"
    local held
    held=$(ls "$folder" | grep -F '.~qr' || true)
    [ -n "$held" ] || fail "$paused writer holds no temporary file: $(cat "$output")"

    # Output to a file, not a capture: Wine's services may keep a captured pipe open.
    local second="$work/$paused-second"
    writer "$other" run "$folder" </dev/null >"$second" 2>&1 ||
        fail "$other restore beside the paused $paused writer: $(cat "$second")"
    [ -e "$folder/$held" ] ||
        fail "the $other restore removed $held, which the paused $paused writer holds"

    echo >&7
    exec 7>&-
    local status=0
    wait "$paused_pid" || status=$?
    paused_pid=""
    [ "$status" -eq 0 ] || fail "the paused $paused writer failed after the $other restore: $(cat "$output")"
    [ "$(ls "$folder")" = dane500.dat ] || fail "left behind: $(ls "$folder" | tr '\n' ' ')"
    cmp -s "$folder/dane500.dat" "$folder.expected" || fail "dane500.dat is not the restored file"
    echo "ok: $paused writer paused, $other writer restored the same level meanwhile"
}

run_case native windows
run_case windows native
