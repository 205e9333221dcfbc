# shellcheck shell=bash
# Counters of the measured process read from /proc with bash builtins only,
# so taking a sample starts no process and barely disturbs what is measured.
# The caller sets program_pid.
#
# Context switches are kept per thread id: a thread that ends during a state
# keeps the last count read, and one that starts during it counts from zero,
# so the total is the sum over every thread seen. A thread that lives and
# dies between two samples is not seen at all, and one that ends counts only
# up to the last sample before its end; sample_interval keeps the gap short.

declare -A thread_name=() thread_switches=() thread_cpu_ns=()
declare -A start_switches=() start_cpu_ns=()

sample_interval=0.25

now_us() { echo "${EPOCHREALTIME/./}"; }

# Sleeps without starting a process: a read that times out on a pipe nobody
# writes to.
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" _ || true; }

# True while the program runs (a process that ended but is not reaped yet
# still has its /proc entry, as a zombie).
program_alive() {
    local line
    read -r line 2>/dev/null </proc/"$program_pid"/stat || return 1
    line=${line##*) }
    [[ ${line:0:1} != Z ]]
}

# CPU ticks (user + system, 1/CLK_TCK s) of the whole process, ended threads
# included.
process_ticks() {
    local line fields
    read -r line </proc/"$program_pid"/stat
    read -ra fields <<<"${line##*) }"
    echo $((fields[11] + fields[12]))
}

# Reads every live thread: its name, switches (voluntary and involuntary) and
# CPU time (ns, from schedstat); threads gone since the last sample keep what
# was read then.
sample_threads() {
    local task tid key value name switches cpu_ns
    for task in /proc/"$program_pid"/task/*; do
        tid=${task##*/}
        name="" switches=0
        {
            while read -r key value; do
                case $key in
                    Name:) name=$value ;;
                    voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:)
                        switches=$((switches + value)) ;;
                esac
            done
        } 2>/dev/null <"$task/status" || continue
        read -r cpu_ns _ 2>/dev/null <"$task/schedstat" || continue
        [[ -n $name ]] || continue
        thread_name[$tid]=$name
        thread_switches[$tid]=$switches
        thread_cpu_ns[$tid]=$cpu_ns
    done
}

# Forgets earlier states and takes the baseline of this one.
start_thread_counts() {
    thread_name=() thread_switches=() thread_cpu_ns=()
    sample_threads
    local tid
    start_switches=() start_cpu_ns=()
    for tid in "${!thread_switches[@]}"; do
        start_switches[$tid]=${thread_switches[$tid]}
        start_cpu_ns[$tid]=${thread_cpu_ns[$tid]}
    done
}

# One line per thread seen during the state, tab-separated: tid, switches,
# CPU ns, marks ("main" for the thread the process started with, "new" when
# it started and "ended" when it ended during the state, comma-separated, or
# "-") and its name.
thread_counts() {
    local tid marks
    for tid in "${!thread_switches[@]}"; do
        marks=""
        [[ $tid != "$program_pid" ]] || marks=main
        [[ -n ${start_switches[$tid]:-} ]] || marks=${marks:+$marks,}new
        [[ -d /proc/$program_pid/task/$tid ]] || marks=${marks:+$marks,}ended
        printf '%s\t%s\t%s\t%s\t%s\n' "$tid" \
            $((thread_switches[$tid] - ${start_switches[$tid]:-0})) \
            $((thread_cpu_ns[$tid] - ${start_cpu_ns[$tid]:-0})) "${marks:--}" \
            "${thread_name[$tid]}"
    done | sort -n
}
