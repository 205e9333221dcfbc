# shellcheck shell=bash
# One measured program: its own virtual X server, session bus and folders,
# launched with the round-trip counter preloaded, driven through the title,
# a round played and paused. Needs thread_sampling.sh and drivers.sh.
#
#   measure_program LABEL DRIVER SECONDS RESULTS COMMAND...
#
# Runs in a subshell that tears everything down whatever happens, and writes
# RESULTS/LABEL.info (key, tab, value), RESULTS/LABEL.states (state, CPU %,
# wake-ups /s, round trips /s or "-") and RESULTS/LABEL.threads (state, then
# the columns of thread_counts). Uses the display number $display, and the
# counter library $round_trip_library when it is not empty.

rhythm_seconds_down=0.6
rhythm_seconds_up=0.4
clock_ticks=$(getconf CLK_TCK)

measure_program() (
    set -eu  # also when the caller tests the outcome, where bash would drop -e
    local label=$1 driver=$2 seconds=$3 results=$4
    shift 4
    local scratch xvfb_pid="" bus_pid="" rhythm_pid=""
    program_pid=""
    scratch=$(mktemp -d)
    trap 'end_session' EXIT
    trap 'exit 1' INT TERM HUP  # through the EXIT trap: nothing is left running
    end_session() {
        set +e
        stop_rhythm
        stop_program
        [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
        if [[ -n $xvfb_pid ]]; then
            kill "$xvfb_pid" 2>/dev/null
            wait "$xvfb_pid" 2>/dev/null  # the next program may take the display at once
        fi
        rm -rf "$scratch"
    }

    start_virtual_display "$scratch" || return 1
    start_private_folders "$scratch"
    start_session_bus "$scratch"
    "${driver}_prepare" "$1"

    local counter="$scratch/round-trips" launched mapped window=""
    head -c 16 /dev/zero >"$counter"
    launched=$(now_us)
    local preload=${LD_PRELOAD:-}
    [[ -z $round_trip_library ]] || preload=$round_trip_library${preload:+:$preload}
    PQ_ROUND_TRIP_COUNTER=$counter LD_PRELOAD=$preload "$@" >"$scratch/program.log" 2>&1 &
    program_pid=$!
    until [[ -n $window ]]; do
        if ! program_alive; then
            echo "$label: the program ended before it showed a window" \
                "(one that names its process in _NET_WM_PID):" >&2
            cat "$scratch/program.log" >&2
            return 1
        fi
        window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1 || true)
        [[ -n $window ]] || sleep 0.005
    done
    mapped=$(now_us)
    sleep 5
    {
        printf 'command\t%s\n' "$*"
        printf 'first window ms\t%d\n' $(((mapped - launched) / 1000))
        awk '/^VmRSS/ { printf "resident MiB\t%d\n", $2 / 1024 }' "/proc/$program_pid/status"
    } >"$results/$label.info"

    window=$("${driver}_main_window" "$program_pid")
    [[ -n $window ]] || { echo "$label: its main window never appeared" >&2; return 1; }
    # With no window manager nothing activates the window, and an inactive
    # window may neither tick nor take keys.
    xdotool windowfocus --sync "$window"
    if [[ ${PQ_MEASURE_FULL_SCREEN:-0} == 1 ]]; then
        "${driver}_full_screen" "$window"
        sleep 1  # the window takes the screen and draws itself anew
        # A program may make its window anew for the screen.
        window=$("${driver}_main_window" "$program_pid")
        [[ -n $window ]] || { echo "$label: no window after going full screen" >&2; return 1; }
        xdotool windowfocus --sync "$window"
    fi

    measure_state title

    "${driver}_start_round" "$window"
    start_rhythm
    measure_state playing
    stop_rhythm

    "${driver}_pause" "$window"
    measure_state paused

    local owner why=""
    owner=$(od -An -t u8 -j 8 -N 8 "$counter" | tr -d ' ')
    if [[ -z $round_trip_library ]]; then
        why="no counter library"
    elif [[ $owner != "$program_pid" ]]; then
        why="the program never waited for a reply through libxcb"
    fi
    if [[ -n $why ]]; then
        printf 'round trips\tnot counted (%s)\n' "$why" >>"$results/$label.info"
        sed -i 's/\t[^\t]*$/\t-/' "$results/$label.states"
    fi
)

# Asks the program to end, and ends it when it has not after 5 s.
stop_program() {
    [[ -n $program_pid ]] && kill -TERM "$program_pid" 2>/dev/null || return 0
    for _ in $(seq 100); do
        kill -0 "$program_pid" 2>/dev/null || break
        nap 0.05
    done
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    return 0
}

# The mouse held and released in a rhythm where the pointer is.
start_rhythm() {
    (
        while true; do
            xdotool mousedown 1; sleep "$rhythm_seconds_down"
            xdotool mouseup 1; sleep "$rhythm_seconds_up"
        done
    ) >/dev/null 2>&1 &
    rhythm_pid=$!
}

stop_rhythm() {
    [[ -n $rhythm_pid ]] || return 0
    kill "$rhythm_pid" 2>/dev/null || true
    wait "$rhythm_pid" 2>/dev/null || true
    rhythm_pid=""
    xdotool mouseup 1 >/dev/null 2>&1 || true
}

start_virtual_display() {
    # Another server on the number would answer in place of ours.
    local lock=/tmp/.X${display#:}-lock owner=""
    [[ -r $lock ]] && read -r owner <"$lock"
    if [[ -n $owner ]] && kill -0 "$owner" 2>/dev/null; then
        echo "display $display is taken (PQ_MEASURE_DISPLAY picks another number)" >&2
        return 1
    fi
    Xvfb "$display" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 400); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
        echo "Xvfb $display did not start" >&2
        return 1
    fi
    export DISPLAY=$display
}

# Configuration, data, caches and the single-instance objects in the scratch
# folder: the run neither reads nor changes the player's own, and a copy of
# the game already running elsewhere does not swallow the measured one.
start_private_folders() {
    mkdir -p "$1/config" "$1/data" "$1/cache" "$1/state" "$1/tmp"
    mkdir -m 700 "$1/runtime"
    export XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data XDG_CACHE_HOME=$1/cache
    export XDG_STATE_HOME=$1/state TMPDIR=$1/tmp XDG_RUNTIME_DIR=$1/runtime
    # Sound goes to OpenAL Soft's null device, so the mixer thread is there as
    # on a desktop with a sound card.
    export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
}

# A session bus of its own, as on a desktop (some programs refuse to start
# without one); none when dbus-daemon is missing.
start_session_bus() {
    unset DBUS_SESSION_BUS_ADDRESS
    command -v dbus-daemon >/dev/null || return 0
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$1/runtime/bus" \
        >/dev/null 2>&1 &
    bus_pid=$!
    for _ in $(seq 200); do [[ -S $1/runtime/bus ]] && break; sleep 0.01; done
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$1/runtime/bus
}

read_round_trips() { od -An -t u8 -N 8 "$counter" | tr -d ' '; }

# Measures the current state for $seconds, sampling the threads every
# sample_interval, and appends its lines to the results.
measure_state() {
    local state=$1 t0 t1 ticks0 ticks1 trips0 trips1 counts
    start_thread_counts
    t0=$(now_us); ticks0=$(process_ticks); trips0=$(read_round_trips)
    while (($(now_us) - t0 < seconds * 1000000)); do
        nap "$sample_interval"
        sample_threads
    done
    if ! program_alive; then
        echo "$label: the program ended during the state '$state':" >&2
        cat "$scratch/program.log" >&2
        return 1
    fi
    t1=$(now_us); ticks1=$(process_ticks); trips1=$(read_round_trips)
    counts=$(thread_counts)
    local per_second=(-v "s=$state" -v "seconds=$(((t1 - t0) / 1000))e-3" -v "hz=$clock_ticks")
    awk -F '\t' -v OFS='\t' "${per_second[@]}" \
        '{ print s, $1, $2 / seconds, 100 * $3 / 1e9 / seconds, $4, $5 }' \
        <<<"$counts" >>"$results/$label.threads"
    awk -F '\t' -v OFS='\t' "${per_second[@]}" -v ticks=$((ticks1 - ticks0)) \
        -v trips=$((trips1 - trips0)) '{ switches += $2 } END {
            print s, 100 * ticks / hz / seconds, switches / seconds, trips / seconds }' \
        <<<"$counts" >>"$results/$label.states"
}
