#!/bin/sh
# Fuzzes the record decoder and the stamp-file reader with libFuzzer for a
# bounded time each. A separate clang build of just the files they need, so
# the normal build never depends on clang.
#
#   bench/fuzz/run.sh [SECONDS_PER_TARGET]   (default 60)
#
# Corpora and crash files go to build-fuzz/ under the source root.
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-fuzz
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$out"

flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root/src"
codec="$root/src/records/mg_codec.cpp"
stamp="$root/src/records/mg_stamp.cpp $root/src/platform/clock.cpp $root/src/platform/headless/profile_store_memory.cpp"

$cxx $flags -o "$out/fuzz_mg_decode" "$root/bench/fuzz/fuzz_mg_decode.cpp" $codec
$cxx $flags -o "$out/fuzz_stamp" "$root/bench/fuzz/fuzz_stamp.cpp" $codec $stamp

for target in fuzz_mg_decode fuzz_stamp; do
    corpus=$out/corpus-$target
    mkdir -p "$corpus"
    echo "== $target for ${seconds}s"
    (cd "$out" && "./$target" -max_total_time="$seconds" -max_len=4096 "$corpus")
done
echo "fuzzing finished without a failure"
