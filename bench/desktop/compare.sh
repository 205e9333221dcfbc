#!/bin/bash
# Ours and a reference game side by side in one run, measured by the same
# code as measure.sh: ours first, then the reference, each under its own
# virtual X server with the same seconds per state; one table with both.
#
#   bench/desktop/compare.sh [OURS] [SECONDS_PER_STATE] [--before PROGRAM]
#                            [--reference COMMAND...]
#
# --before measures an earlier build of ours first, driven as ours, so that a
# change is judged before and after in one run (label "before").
#
# OURS defaults to the porotta of build/, SECONDS_PER_STATE to 20. The
# default reference is a Qt game of the desktop's games collection that plays
# its sound through OpenAL; install it for the benchmark only (it is no
# dependency of ours): apt-get install --no-install-recommends kbounce
# Without it the reference is skipped with a message and ours is measured
# alone. Its states, and how another reference is driven, are described in
# lib/drivers.sh.
set -euo pipefail
# shellcheck source=bench/desktop/lib/setup.sh
source "$(dirname "$0")/lib/setup.sh"

positional=()
reference=()
before=""
while [[ $# -gt 0 ]]; do
    if [[ $1 == --before ]]; then
        before=${2:-}
        [[ -x $before ]] || { echo "compare.sh: --before needs a program" >&2; exit 2; }
        shift 2
        continue
    fi
    if [[ $1 == --reference ]]; then
        shift
        reference=("$@")
        break
    fi
    positional+=("$1")
    shift
done
program=${positional[0]:-$(our_program)}
seconds=${positional[1]:-20}
[[ -x $program ]] || { echo "compare.sh: no program to measure (build it first)" >&2; exit 2; }
check_seconds compare.sh "$seconds"

if [[ ${#reference[@]} -eq 0 ]]; then
    reference=("$(PATH=$PATH:/usr/games command -v kbounce || true)")
    if [[ -z ${reference[0]} ]]; then
        echo "compare.sh: the reference game is not installed; measuring ours alone." >&2
        echo "compare.sh: for the benchmark only:" \
            "apt-get install --no-install-recommends kbounce" >&2
        reference=()
    fi
elif ! command -v "${reference[0]}" >/dev/null; then
    echo "compare.sh: no reference program '${reference[0]}'" >&2
    exit 2
fi
setup_measurement compare.sh

labels=()
if [[ -n $before ]]; then
    measure_program before ours "$seconds" "$results" "$before"
    labels+=(before)
fi
measure_program ours ours "$seconds" "$results" "$program"
labels+=(ours)
if [[ ${#reference[@]} -gt 0 ]]; then
    set +e  # ours is still worth printing when the reference fails
    measure_program reference reference "$seconds" "$results" "${reference[@]}"
    reference_status=$?
    set -e
    if [[ $reference_status -eq 0 ]]; then
        labels+=(reference)
    else
        echo "compare.sh: the reference could not be measured; ours alone follows" >&2
    fi
fi
print_report "$results" "${labels[@]}"
