#!/bin/sh
# Fuzzes every parser with libFuzzer for a bounded time each: the record
# decoder, the stamp-file reader, the settings files' INI text, the BMP
# reader, the RIFF wave reader, the resource pack directory, the round-script
# parser, the request a second start sends the running copy, the replay
# file, and the ranking server's ranking text and form. A clang build of its
# own (build-fuzz/ under the source root), so the normal build never depends
# on clang. Seeds are the committed files (bench/fuzz/seeds/, resources/pack/).
#
#   bench/fuzz/run.sh [SECONDS_PER_TARGET [TARGET...]]   (default 60, every target)
#
# Needs clang and libclang-rt-14-dev (libFuzzer): apt-get install clang libclang-rt-14-dev
# Corpora, crash files and logs go to build-fuzz/.
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-"fuzz_mg_decode fuzz_stamp fuzz_profile_ini fuzz_bmp fuzz_riff_wave fuzz_pack fuzz_round_script fuzz_activate_request fuzz_replay fuzz_ranking_text fuzz_form_fields"}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-fuzz
cxx=${CXX_FUZZ:-clang++}
cc=${CC_FUZZ:-clang}

need="clang and libclang-rt-14-dev (libFuzzer): apt-get install clang libclang-rt-14-dev"
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "bench/fuzz/run.sh: $cxx not found; this needs $need" >&2
    exit 1
fi
if ! ls "$("$cxx" -print-runtime-dir 2>/dev/null)"/libclang_rt.fuzzer*.a >/dev/null 2>&1 &&
   ! ls "$("$cxx" -print-resource-dir 2>/dev/null)"/lib/linux/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
    echo "bench/fuzz/run.sh: $cxx has no libFuzzer runtime; this needs $need" >&2
    exit 1
fi

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" -DPQ_FUZZ=ON \
    -DPQ_WITH_QT=OFF -DPQ_WITH_OPENAL=OFF -DPQ_BUILD_TESTS=OFF -DPQ_BUILD_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$out" -j 2 --target $targets

# The pack and picture targets write temporary files: give them a folder of their own.
export TMPDIR="$out/tmp"
mkdir -p "$TMPDIR"
seeds=$root/bench/fuzz/seeds
for target in $targets; do
    case $target in
    fuzz_bmp) extra="$seeds/bmp $root/resources/pack"; max_len=65536 ;;
    fuzz_riff_wave) extra="$root/resources/pack"; max_len=65536 ;;
    fuzz_pack) extra="$seeds/pack"; max_len=16384 ;;
    fuzz_round_script) extra="$seeds/round"; max_len=4096 ;;
    fuzz_activate_request) extra="$seeds/activate"; max_len=4200 ;;
    fuzz_replay) extra="$seeds/replay"; max_len=8192 ;;
    fuzz_profile_ini) extra="$seeds/ini"; max_len=4096 ;;
    fuzz_ranking_text) extra="$seeds/ranking"; max_len=256 ;;
    fuzz_form_fields) extra="$seeds/form"; max_len=9000 ;;
    *) extra=""; max_len=4096 ;;
    esac
    corpus=$out/corpus-$target
    mkdir -p "$corpus"
    echo "== $target for ${seconds}s"
    # shellcheck disable=SC2086
    (cd "$out" && "./bench/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" \
        -print_final_stats=1 "$corpus" $extra)
done
echo "fuzzing finished without a failure"
