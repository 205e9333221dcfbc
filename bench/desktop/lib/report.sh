# shellcheck shell=bash
# Prints what measure_program wrote, for one or more programs:
#
#   print_report RESULTS LABEL...
#
# first each program's command, first window and memory, then one line per
# state per program, then the threads of each state.
print_report() {
    local results=$1 label
    shift
    for label in "$@"; do
        awk -F '\t' -v l="$label" '
            $1 == "command" { printf "%-10s %-9s %s\n", "program", l, $2 }
            $1 == "first window ms" { ms = $2 }
            $1 == "resident MiB" { mib = $2 }
            $1 == "round trips" { note = $2 }
            END {
                printf "%-10s %-9s first window %d ms after launch, %d MiB resident 5 s later\n",
                       "start", l, ms, mib
                if (note != "") printf "%-10s %-9s round trips %s\n", "note", l, note
            }' "$results/$label.info"
    done
    echo
    printf '%-8s %-9s %7s %12s %15s\n' state program 'cpu %' 'wake-ups/s' 'round trips/s'
    for state in title playing paused; do
        for label in "$@"; do
            awk -F '\t' -v s="$state" -v l="$label" '$1 == s {
                    trips = $4 == "-" ? "-" : sprintf("%.1f", $4)
                    printf "%-8s %-9s %7.2f %12.1f %15s\n", s, l, $2, $3, trips
                }' "$results/$label.states"
        done
    done
    echo
    echo "threads: wake-ups /s, cpu % of one core; main = the process's first thread, new = started"
    echo "and ended = gone during the state; threads that neither woke nor ran are left out"
    for state in title playing paused; do
        for label in "$@"; do
            awk -F '\t' -v s="$state" -v l="$label" '$1 == s && ($3 > 0 || $4 > 0) {
                    line = sprintf("%-8s %-9s %7s  %-16s %8.1f /s %6.2f %%  %s",
                                   s, l, $2, $6, $3, $4, $5 == "-" ? "" : $5)
                    sub(/ +$/, "", line)
                    print line
                }' "$results/$label.threads"
        done
    done
}
