#!/usr/bin/env bash
# The test programs' runner starts again only what Wine refused, and says of every start that
# failed how it ended. Each case runs a program in a folder of its own, with the runner's logs
# pointed there, and checks the runner's exit status, how often the program's code ran, what
# the retry log and the failed-start log hold, and what the runner said on standard error.
# The programs: one that fails on its first start only (first_start_fails.cpp) and one that
# ends without a word (ends_silently.cpp).
#   wine_test_exec_check.sh <wine-test-exec> <first_start_fails.exe> <ends_silently.exe>
set -uo pipefail
runner=$1
program=$2
silent=$3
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

# case_ <name> <planted files> <program> <expected status: 0, nonzero or a number> <starts>
#       <retries> <failed starts> [<text the retry log holds>] [<texts the runner says, each
#       on standard error and in the failed-start log, separated by "|">]
case_() {
    local name=$1 planted=$2 exe=$3 expected=$4 starts=$5 retries=$6 failed=$7 said=${8:-}
    local told=${9:-}
    local dir="$work/$name"
    mkdir -p "$dir"
    for file in $planted; do : >"$dir/$file"; done
    (cd "$dir" && QB_RETRY_LOG="$dir/retries.log" QB_FAILED_START_LOG="$dir/failed.log" \
        "$runner" "$exe" >"$dir/out" 2>"$dir/err")
    local status=$?
    echo "--- $name: exit status $status"
    cat "$dir/out" "$dir/err"
    case $expected in
        0) [ "$status" -eq 0 ] || fail "$name: exit status $status, not 0" ;;
        nonzero) [ "$status" -ne 0 ] || fail "$name: the runner passed a program that failed" ;;
        *) [ "$status" -eq "$expected" ] || fail "$name: exit status $status, not $expected" ;;
    esac
    [ "$(lines "$dir/starts.txt")" = "$starts" ] ||
        fail "$name: the program's code ran $(lines "$dir/starts.txt") times, not $starts"
    [ "$(lines "$dir/retries.log")" = "$retries" ] ||
        fail "$name: $(lines "$dir/retries.log") retries logged, not $retries"
    [ "$(lines "$dir/failed.log")" = "$failed" ] ||
        fail "$name: $(lines "$dir/failed.log") failed starts logged, not $failed"
    if [ -n "$said" ] && ! grep -qF -- "$said" "$dir/retries.log" 2>/dev/null; then
        fail "$name: the retry log does not say \"$said\""
    fi
    local text
    local IFS='|'
    for text in $told; do
        grep -qF -- "$text" "$dir/err" || fail "$name: the runner did not say \"$text\""
        grep -qF -- "$text" "$dir/failed.log" 2>/dev/null ||
            fail "$name: the failed-start log does not say \"$text\""
    done
}

# An abort on the first start (where an escaped exception ends) is the program's own.
case_ first-start-abort "abort" "$program" nonzero 1 0 1 "" \
    "exit status 3 as Wine reported it|its code ran and it ended neither through the C runtime's exit"
# The loader refused the first start (a DLL's initialisation failed): started again, said.
case_ loader-refusal "refuse-dll" "$program" 0 1 1 1 \
    "0xC0000142); start 1 of 3, trying again" \
    "start 1: exit status 66 as Wine reported it|its code never ran"
# Wine could not lay out the first start's memory (as its channel err:virtual says it):
# started again, said.
case_ shared-data-refusal "map-refused" "$program" 0 2 1 1 \
    "failed to map the shared user data: c0000018\"); start 1 of 3, trying again" \
    "start 1: exit status 1 as Wine reported it"
# Wine cannot open the program at all: each start is refused, the last one gives up.
case_ no-program "" "$work/missing.exe" nonzero 0 3 3 "start 3 of 3, giving up" \
    "start 3: exit status 53 as Wine reported it|its code never ran"
# A program that runs is started once, and nothing is said of it.
case_ runs "" "$program" 0 1 0 0
# A program that ends without a word, before its first line or from main: its exit status and
# how it ended are said.
case_ exits-before-main "exit-7" "$silent" 7 0 0 1 "" \
    "exit status 7 as Wine reported it|its code ran and it ended neither through the C runtime's exit|it printed 0 bytes on standard output and 0 on standard error"
case_ crashes-before-main "crash" "$silent" 5 0 0 1 "" \
    "exit status 5 as Wine reported it|exception 0xC0000005, handled by nothing, ended it"
case_ fails-in-main "fail" "$silent" 1 0 0 1 "" \
    "exit status 1 as Wine reported it|its code ran and it ended through the C runtime's exit"
# The same program with nothing planted runs its main.
case_ silent-runs "" "$silent" 0 0 0 0

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "every case held"
