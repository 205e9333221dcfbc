#!/bin/bash
# Checks the per-thread counts of the desktop measurement on thread_fixture:
# a thread that starts and ends within a state counts from zero up to its
# last sample, one that ends keeps its last count, and the total is the sum
# of both.
#
#   thread_sampling_test.sh THREAD_FIXTURE
set -euo pipefail
# shellcheck source=bench/desktop/lib/thread_sampling.sh
source "$(dirname "$0")/lib/thread_sampling.sh"

coproc fixture { exec "$1"; }
# shellcheck disable=SC2154 # fixture_PID is set by coproc
program_pid=$fixture_PID
failures=0

ask() {
    echo "$1" >&"${fixture[1]}"
    read -r answer <&"${fixture[0]}"
}

# expect_range WHAT VALUE LOW HIGH
expect_range() {
    local verdict=""
    if ! [[ $2 =~ ^[0-9]+$ ]] || (($2 < $3 || $2 > $4)); then
        verdict="  FAILED"
        failures=$((failures + 1))
    fi
    printf '%-40s %s, expected %s..%s%s\n' "$1" "${2:-nothing}" "$3" "$4" "$verdict"
}

# expect_equal WHAT VALUE EXPECTED
expect_equal() {
    local verdict=""
    if [[ $2 != "$3" ]]; then
        verdict="  FAILED"
        failures=$((failures + 1))
    fi
    printf '%-40s %s, expected %s%s\n' "$1" "${2:-nothing}" "$3" "$verdict"
}

ask "start 30"
older=$answer
start_thread_counts
ask "start 50"
newer=$answer
sample_threads
ask end # the newer thread
ask end # the older one
sample_threads # the state's last sample, with both gone
counts=$(thread_counts)
field() { awk -F '\t' -v tid="$1" -v n="$2" '$1 == tid { print $n }' <<<"$counts"; }

expect_equal "marks of the thread started and ended" "$(field "$newer" 4)" "new,ended"
expect_range "its switches (50 sleeps and a wait)" "$(field "$newer" 2)" 50 70
expect_equal "marks of the thread that ended" "$(field "$older" 4)" "ended"
expect_range "its switches after the baseline" "$(field "$older" 2)" 0 2
expect_equal "marks of the first thread" "$(field "$program_pid" 4)" "main"
total=$(awk -F '\t' '{ n += $2 } END { print n }' <<<"$counts")
expect_range "all switches of the state" "$total" 50 100

to_fixture=${fixture[1]}
exec {to_fixture}>&- # its end of input ends it
wait "$program_pid"
[[ $failures -eq 0 ]]
