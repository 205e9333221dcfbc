#!/bin/bash
# What the real program costs the machine: starts it under a virtual X server
# of its own and reports, for each state (the title, a round played with the
# mouse held and released in a rhythm, paused), the CPU of the whole process
# (% of one core), its wake-ups per second (context switches of all its
# threads) and its X round trips per second (requests it stopped to wait a
# reply for), then the same per thread; plus the time from launch until its
# first window is mapped and the resident memory 5 s after that.
#
#   bench/desktop/measure.sh [PROGRAM] [SECONDS_PER_STATE]
#
# PROGRAM defaults to the porotta of build/; SECONDS_PER_STATE to 20.
# PQ_MEASURE_DISPLAY picks the X display number (default 91), PQ_MEASURE_SCREEN
# the virtual screen (default 1280x1024x24); PQ_MEASURE_FULL_SCREEN=1 puts the
# window full screen before the title is measured. The program
# gets folders, a session bus and single-instance objects of its own, and
# sound goes to OpenAL Soft's null device unless ALSOFT_DRIVERS says
# otherwise, so the mixer thread is there as on a desktop with a sound card.
# compare.sh measures a reference game the same way in the same run.
#
# Round trips: round_trip_counter.c, preloaded into the program, counts the
# waits for a reply in libxcb (through which Qt and Xlib both go). The X
# server keeps no count of a client's requests, the X-Resource extension
# reports resources, not traffic, the RECORD extension needs a recording
# client of its own and sees every reply, also those nobody waited for, and a
# protocol proxy (xtrace) adds a hop and a process to every request; the
# preloaded counter changes nothing the program does and costs a lock and an
# add per wait. To check it, run a program
# through the protocol tracer with the counter preloaded,
#   PQ_ROUND_TRIP_COUNTER=FILE LD_PRELOAD=round_trip_counter.so \
#       xtrace -n -o TRACE -D :96 -d :95 -- PROGRAM
# (FILE: 16 zero bytes; the tracer serves display 96 and talks to 95), and
# compare the counter's growth over some seconds with the replies and errors
# the trace gained (lines "NNN:>:SEQ:LEN: Reply", "unexpected Reply",
# "Error"): on the title, playing and paused of ours and of the reference
# they agreed within one.
set -euo pipefail
# shellcheck source=bench/desktop/lib/setup.sh
source "$(dirname "$0")/lib/setup.sh"

program=${1:-$(our_program)}
seconds=${2:-20}
[[ -x $program ]] || { echo "measure.sh: no program to measure (build it first)" >&2; exit 2; }
check_seconds measure.sh "$seconds"
setup_measurement measure.sh

measure_program ours ours "$seconds" "$results" "$program"
print_report "$results" ours
