#!/bin/sh
# Fuzzes the parsers with libFuzzer for a bounded time each, one target after
# the other. The targets, their seeds and input sizes come from
# bench/fuzz/CMakeLists.txt (pq_add_fuzzer); the seeds are committed files and
# bench/fuzz/regressions/TARGET/. A clang build of its own (build-fuzz/ under
# the source root), so the normal build never depends on clang.
#
#   bench/fuzz/run.sh [SECONDS_PER_TARGET [TARGET...]]   (default 60, every target)
#
# Needs clang and libclang-rt-14-dev (libFuzzer): apt-get install clang libclang-rt-14-dev
# Corpora go to build-fuzz/corpus-TARGET/, inputs that make a target fail to
# build-fuzz/artifacts-TARGET/; every target gets its turn, and the exit status
# is 1 when any of them failed.
# An input that makes a target fail belongs in bench/fuzz/regressions/TARGET/
# with the fix, where the normal build's tests replay it.
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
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
# One line per target: NAME, MAX_LEN, then its seed folders, tab-separated.
manifest=$out/bench/fuzz/fuzz-targets.txt
tab=$(printf '\t')
known=$(cut -f1 "$manifest" | tr '\n' ' ')
targets=${*:-$known}
for target in $targets; do
    if ! cut -f1 "$manifest" | grep -qx "$target"; then
        echo "bench/fuzz/run.sh: no fuzz target $target; there are: $known" >&2
        exit 2
    fi
done
# shellcheck disable=SC2086
cmake --build "$out" -j 2 --target $targets

# The pack and picture targets write temporary files: give them a folder of their own.
export TMPDIR="$out/tmp"
mkdir -p "$TMPDIR"
failed=""
for target in $targets; do
    line=$(grep "^$target$tab" "$manifest")
    max_len=$(printf '%s\n' "$line" | cut -f2)
    corpus=$out/corpus-$target
    artifacts=$out/artifacts-$target
    mkdir -p "$corpus" "$artifacts"
    echo "== $target for ${seconds}s"
    # The seeds (fields 3 on) become the arguments after the corpus; libFuzzer
    # adds what it finds to the first folder only. A failing target does not
    # keep the others from their turn.
    if ! printf '%s\n' "$line" | cut -f3- | tr '\t' '\n' | {
        set -- -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
            -artifact_prefix="$artifacts/" "$corpus"
        while IFS= read -r seed; do set -- "$@" "$seed"; done
        cd "$out" && "./bench/fuzz/$target" "$@"
    }; then
        failed="$failed $target"
        echo "== $target failed; its input is in $artifacts/"
    fi
done
if [ -n "$failed" ]; then
    echo "fuzzing found failures in:$failed (inputs in $out/artifacts-TARGET/)" >&2
    exit 1
fi
echo "fuzzing finished without a failure"
