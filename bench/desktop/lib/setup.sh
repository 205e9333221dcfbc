# shellcheck shell=bash
# What both entry scripts need before measuring: the tools, a scratch folder
# for the results and the round-trip counter library compiled into it.
# Sets results and round_trip_library; removes the folder at exit.

desktop_bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$desktop_bench_dir/lib/thread_sampling.sh"
source "$desktop_bench_dir/lib/drivers.sh"
source "$desktop_bench_dir/lib/session.sh"
source "$desktop_bench_dir/lib/report.sh"

display=:${PQ_MEASURE_DISPLAY:-91}
# The virtual screen, WIDTHxHEIGHTxDEPTH: large enough for a scaled window
# (QT_SCALE_FACTOR, which ours and a Qt reference both take) or a full one.
screen=${PQ_MEASURE_SCREEN:-1280x1024x24}

# The porotta of build/ when no program is named.
our_program() {
    local root
    root=$(cd "$desktop_bench_dir/../.." && pwd)
    find "$root/build" -name porotta -type f -perm -u+x 2>/dev/null | head -n 1
}

# setup_measurement TOOL_NAME
setup_measurement() {
    local tool
    for tool in Xvfb xdotool xdpyinfo od; do
        if ! command -v "$tool" >/dev/null; then
            echo "$1: $tool is missing (scripts/install-deps.sh)" >&2
            exit 2
        fi
    done
    results=$(mktemp -d)
    trap 'rm -rf "$results"' EXIT
    trap 'exit 1' INT TERM HUP
    round_trip_library=$results/round_trip_counter.so
    if ! cc -O2 -shared -fPIC -Wall -Wextra -o "$round_trip_library" \
        "$desktop_bench_dir/round_trip_counter.c" -ldl 2>"$results/cc.log"; then
        echo "$1: round trips are not counted: the counter library did not build:" >&2
        cat "$results/cc.log" >&2
        round_trip_library=""
    fi
}

# check_seconds TOOL_NAME SECONDS
check_seconds() {
    if [[ ! $2 =~ ^[1-9][0-9]*$ ]]; then
        echo "$1: seconds per state must be a whole number, not '$2'" >&2
        exit 2
    fi
}
