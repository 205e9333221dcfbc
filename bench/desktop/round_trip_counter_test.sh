#!/bin/bash
# Runs round_trip_probe with the counter preloaded, on a virtual X server of
# its own (a display number Xvfb picks). Exit 77 (skipped) without Xvfb.
#
#   round_trip_counter_test.sh COUNTER_LIBRARY PROBE
set -euo pipefail
library=$1 probe=$2
command -v Xvfb >/dev/null || { echo "Xvfb is missing"; exit 77; }

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

mkfifo "$scratch/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 320x240x24 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 number <"$scratch/display" || { echo "Xvfb did not start"; exit 1; }

head -c 16 /dev/zero >"$scratch/counter"
DISPLAY=:$number PQ_ROUND_TRIP_COUNTER=$scratch/counter LD_PRELOAD=$library "$probe"
