// Encoding and decoding one player record; the goal is well under 5 us each.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "records/records.h"

namespace {

// Every byte of the record, padding included, comes from a Mersenne Twister with the fixed seed 3,
// so each run times the same input.
MgInfo benchRecord()
{
    MgInfo record;
    std::mt19937 rng(3);
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) bytes[i] = static_cast<uint8_t>(rng());
    return record;
}

void BM_EncodeRecord(benchmark::State& state)
{
    const MgInfo record = benchRecord();
    for (auto _ : state) {
        std::string text = MgEncode(reinterpret_cast<const uint8_t*>(&record), kMgInfoSize);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EncodeRecord);

void BM_DecodeRecord(benchmark::State& state)
{
    const MgInfo record = benchRecord();
    // The text is encoded once before the loop, so only the decoding is timed.
    const std::string text = MgEncode(reinterpret_cast<const uint8_t*>(&record), kMgInfoSize);
    MgInfo out;
    for (auto _ : state) {
        int ok = MgDecode(text, reinterpret_cast<uint8_t*>(&out), kMgInfoSize);
        benchmark::DoNotOptimize(ok);
        // Marking both the return value and the output as used keeps the decode from being dropped
        // as dead work.
        benchmark::DoNotOptimize(out);
    }
    // After the loop, out holds the last decode; any byte that differs from the source record
    // marks the benchmark as failed.
    if (std::memcmp(&out, &record, sizeof out) != 0) state.SkipWithError("decode gave other bytes");
}
BENCHMARK(BM_DecodeRecord);

}  // namespace
