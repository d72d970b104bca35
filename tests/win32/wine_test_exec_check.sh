#!/usr/bin/env bash
# The test programs' runner starts again only what Wine refused. Each case runs the program
# that fails on its first start only (first_start_fails.cpp) in a folder of its own, with
# the retry log pointed there, and checks the runner's exit status, how often the program's
# code ran and what the retry log says.
#   wine_test_exec_check.sh <wine-test-exec> <first_start_fails.exe>
set -uo pipefail
runner=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $1" >&2
    failures=$((failures + 1))
}

lines() {
    if [ -f "$1" ]; then grep -c . "$1"; else echo 0; fi
}

# case <name> <planted files> <program> <expected status: 0 or nonzero> <starts> <retries>
#      [<text the retry log holds>]
case_() {
    local name=$1 planted=$2 exe=$3 expected=$4 starts=$5 retries=$6 said=${7:-}
    local dir="$work/$name"
    mkdir -p "$dir"
    for file in $planted; do : >"$dir/$file"; done
    (cd "$dir" && QB_RETRY_LOG="$dir/retries.log" "$runner" "$exe" >"$dir/out" 2>"$dir/err")
    local status=$?
    echo "--- $name: exit status $status"
    cat "$dir/out" "$dir/err"
    if [ "$expected" = 0 ] && [ "$status" -ne 0 ]; then fail "$name: exit status $status, not 0"; fi
    if [ "$expected" = nonzero ] && [ "$status" -eq 0 ]; then
        fail "$name: the runner passed a program that failed on its first start"
    fi
    [ "$(lines "$dir/starts.txt")" = "$starts" ] ||
        fail "$name: the program's code ran $(lines "$dir/starts.txt") times, not $starts"
    [ "$(lines "$dir/retries.log")" = "$retries" ] ||
        fail "$name: $(lines "$dir/retries.log") retries logged, not $retries"
    if [ -n "$said" ] && ! grep -qF -- "$said" "$dir/retries.log" 2>/dev/null; then
        fail "$name: the retry log does not say \"$said\""
    fi
}

# An abort on the first start (where an escaped exception ends) is the program's own.
case_ first-start-abort "abort" "$program" nonzero 1 0
# The loader refused the first start (a DLL's initialisation failed): started again, said.
case_ loader-refusal "refuse-dll" "$program" 0 1 1 "0xC0000142); start 1 of 3, trying again"
# Wine cannot open the program at all: each start is refused, the last one gives up.
case_ no-program "" "$work/missing.exe" nonzero 0 3 "start 3 of 3, giving up"
# A program that runs is started once.
case_ runs "" "$program" 0 1 0

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "every case held"
