#!/bin/bash
# What the real program costs the machine: starts it under a virtual X server
# of its own and reports, for each state (the title, a round played with the
# mouse held and released in a rhythm, paused), the CPU of the whole process
# (% of one core) and its wake-ups per second (context switches of all its
# threads), plus the time from launch until its first window is mapped and
# the resident memory 5 s after that.
#
#   bench/desktop/measure.sh [PROGRAM] [SECONDS_PER_STATE]
#
# PROGRAM defaults to the porotta of build/; SECONDS_PER_STATE to 20.
# PQ_MEASURE_DISPLAY picks the X display number (default 91). Sound goes to
# OpenAL Soft's null device unless ALSOFT_DRIVERS says otherwise, so the mixer
# thread is there as on a desktop with a sound card.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-}
if [[ -z $program ]]; then
    program=$(find "$root/build" -name porotta -type f -perm -u+x 2>/dev/null | head -n 1)
fi
seconds=${2:-20}
display=:${PQ_MEASURE_DISPLAY:-91}
[[ -x $program ]] || { echo "measure.sh: no program to measure (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "measure.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

scratch=$(mktemp -d)
xvfb_pid=""
program_pid=""
rhythm_pid=""
cleanup() {
    [[ -n $rhythm_pid ]] && kill "$rhythm_pid" 2>/dev/null || true
    if [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; then
        kill -TERM "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true  # the next run may take the display at once
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 400); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "measure.sh: Xvfb $display did not start" >&2; exit 1; }

mkdir -p "$scratch/config" "$scratch/tmp"
export DISPLAY=$display XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch/tmp
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

launched=$(now_ms)
"$program" >"$scratch/program.log" 2>&1 &
program_pid=$!
window=""
until [[ -n $window ]]; do
    kill -0 "$program_pid" 2>/dev/null || { echo "measure.sh: the program ended" >&2; cat "$scratch/program.log" >&2; exit 1; }
    window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] || sleep 0.005
done
mapped=$(now_ms)

# CPU ticks of the whole process (user + system, all threads, 1/CLK_TCK s).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
# Context switches of every thread there is now.
switches() {
    cat /proc/"$program_pid"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
clock_ticks=$(getconf CLK_TCK)
# "thread-name switches" for every thread there is now, one line each.
thread_switches() {
    local task
    for task in /proc/"$program_pid"/task/*; do
        awk -v name="$(tr ' ' '_' <"$task/comm" 2>/dev/null)" \
            '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print name, n + 0 }' \
            "$task/status" 2>/dev/null || true
    done
}

measure() {
    local state=$1
    local cpu0 sw0 t0 cpu1 sw1 t1
    thread_switches >"$scratch/threads0"
    cpu0=$(cpu_ticks); sw0=$(switches); t0=$(now_ms)
    sleep "$seconds"
    cpu1=$(cpu_ticks); sw1=$(switches); t1=$(now_ms)
    thread_switches >"$scratch/threads1"
    awk -v s="$state" -v c=$((cpu1 - cpu0)) -v w=$((sw1 - sw0)) -v ms=$((t1 - t0)) -v hz="$clock_ticks" \
        'BEGIN { printf "%-8s cpu %6.2f %%  wake-ups %7.1f /s\n", s, 100 * c / hz / (ms / 1000), w / (ms / 1000) }'
    # Which threads woke: threads of the same name are summed.
    awk -v ms=$((t1 - t0)) 'NR == FNR { before[$1] += $2; next } { after[$1] += $2 }
        END { for (n in after) if (after[n] - before[n] > 0)
                  printf "           %-16s %7.1f /s\n", n, (after[n] - before[n]) / (ms / 1000) }' \
        "$scratch/threads0" "$scratch/threads1" | sort -k2 -nr
}

sleep 5
rss_kib=$(awk '/^VmRSS/ { print $2 }' "/proc/$program_pid/status")
echo "program  $program"
echo "window   mapped $((mapped - launched)) ms after launch"
echo "memory   $((rss_kib / 1024)) MiB resident 5 s after the window appeared"

# The first window is the opening's; the frame is the one with the title.
window=$(xdotool search --onlyvisible --pid "$program_pid" --name 'ポロッタ' 2>/dev/null | head -n 1 || true)
[[ -n $window ]] || { echo "measure.sh: the frame never appeared" >&2; exit 1; }
# With no window manager nothing activates the frame, and an inactive frame
# neither ticks nor takes keys.
xdotool windowfocus --sync "$window"

measure title

# A round: click into the picture to start, then hold and release in a rhythm.
xdotool mousemove --window "$window" 200 150 click 1
(
    while true; do
        xdotool mousedown 1; sleep 0.6
        xdotool mouseup 1; sleep 0.4
    done
) >/dev/null 2>&1 &
rhythm_pid=$!
measure playing
kill "$rhythm_pid" 2>/dev/null || true
wait "$rhythm_pid" 2>/dev/null || true
rhythm_pid=""
xdotool mouseup 1 >/dev/null 2>&1 || true

xdotool key F6
measure paused
