#!/bin/bash
# Ours and a reference game side by side in one run, measured by the same
# code as measure.sh: ours first, then the reference, each under its own
# virtual X server with the same seconds per state; one table with both.
#
#   bench/desktop/compare.sh [OURS] [SECONDS_PER_STATE] [--before PROGRAM]
#                            [--no-floor] [--reference COMMAND...]
#
# --before measures an earlier build of ours first, driven as ours, so that a
# change is judged before and after in one run (label "before").
#
# Last comes the floor (floor.c, compiled into the scratch folder): a minimal
# Xlib program that puts a changed 40 x 40 area 62.5 times a second while
# "playing" and rests otherwise, the least a game can cost here (label
# "floor"); --no-floor leaves it out, and it is skipped with a message when it
# does not compile (libx11-dev).
#
# The environment chooses the setting, the same for every program measured:
# PQ_MEASURE_SCREEN the virtual screen (WIDTHxHEIGHTxDEPTH, default
# 1280x1024x24), QT_SCALE_FACTOR a scaled window, PQ_MEASURE_FULL_SCREEN=1 the
# window full screen (each program's own key, lib/drivers.sh).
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
floor=yes
while [[ $# -gt 0 ]]; do
    if [[ $1 == --no-floor ]]; then
        floor=no
        shift
        continue
    fi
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
# Measures one more program (LABEL DRIVER COMMAND...) and adds it to the
# table; ours is still worth printing when another program fails.
measure_also() {
    local label=$1 status
    set +e
    measure_program "$label" "$2" "$seconds" "$results" "${@:3}"
    status=$?
    set -e
    if [[ $status -eq 0 ]]; then
        labels+=("$label")
    else
        echo "compare.sh: the $label could not be measured; the table goes without it" >&2
    fi
}

if [[ -n $before ]]; then
    measure_program before ours "$seconds" "$results" "$before"
    labels+=(before)
fi
measure_program ours ours "$seconds" "$results" "$program"
labels+=(ours)
[[ ${#reference[@]} -eq 0 ]] || measure_also reference reference "${reference[@]}"
if [[ $floor == yes ]]; then
    if cc -O2 -Wall -Wextra -o "$results/floor" "$desktop_bench_dir/floor.c" -lX11 \
        2>"$results/floor-cc.log"; then
        measure_also floor floor "$results/floor"
    else
        echo "compare.sh: the floor program did not build (libx11-dev):" >&2
        cat "$results/floor-cc.log" >&2
    fi
fi
print_report "$results" "${labels[@]}"
