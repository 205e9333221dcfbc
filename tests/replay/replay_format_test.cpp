// The replay file: events round-trip through the writer and the reader, a
// file decodes to what was encoded and encodes back to the same bytes, and
// anything damaged, cut short, of another version or not in its one
// encoding is refused with a reason.
#include <gtest/gtest.h>

#include <vector>

#include "platform/crc32.h"
#include "replay/byte_writer.h"
#include "replay/event_reader.h"
#include "replay/event_writer.h"
#include "replay/replay_codec.h"
#include "replay/replay_events.h"

namespace {

// The step length in ms, given to the writer and the reader and stored in the replay as stepMs.
constexpr uint32_t kStep = 16;

// Only runState and tick are set; every other input keeps its default.
ReplayInputs running(uint32_t tick)
{
    ReplayInputs in;
    in.runState = klRunRunning;
    in.tick = tick;
    return in;
}

// Inputs of a short round that uses every kind of event and both clock
// encodings: a press and release, a right click, pointer moves to the ends
// of its range, a pause and resume with the freeze bookkeeping, the cursor
// showing, late steps and steps caught up at one tick.
std::vector<ReplayInputs> sampleRound(int quietSteps = 200)
{
    std::vector<ReplayInputs> passes;
    ReplayInputs in = running(40000);
    in.x = 200;
    in.y = 150;
    passes.push_back(in);
    // Keeps only the held bit of each button, so a Down or Up edge lasts exactly one pass. An
    // afterMs of 0 makes a second pass at the same tick (a caught-up step), and 31 makes a late
    // one.
    auto next = [&](uint32_t afterMs) {
        in.left &= kReplayButtonHeld;
        in.right &= kReplayButtonHeld;
        in.tick += afterMs;
    };
    next(16), in.left = kReplayButtonDown | kReplayButtonHeld, passes.push_back(in);
    next(17), passes.push_back(in);
    next(0), passes.push_back(in);
    // -32768 and 32767 are the ends of the int16 range.
    next(31), in.left = kReplayButtonUp, in.x = -32768, passes.push_back(in);
    // Down and Up in one pass: a whole right click within a single step.
    next(16), in.right = kReplayButtonDown | kReplayButtonUp, in.y = 32767, passes.push_back(in);
    next(5), in.runState = klRunPaused, in.pauseMark = 40101, passes.push_back(in);
    next(0), in.cursorShown = 1, passes.push_back(in);
    // A 90000 ms gap while paused.
    next(90000), in.runState = klRunRunning, in.pauseMark = 90005, passes.push_back(in);
    next(0), in.pauseMark = 0, in.cursorShown = 0, passes.push_back(in);
    for (int i = 0; i < quietSteps; ++i) next(16), passes.push_back(in);
    // 0u - 70000u wraps to 4294897296, so adding it moves the tick back by 70000 ms.
    next(0u - 70000u), passes.push_back(in);  // a clock that goes back still encodes
    return passes;
}

Replay replayOf(const std::vector<ReplayInputs>& passes)
{
    // passes() and events() are read before takeBytes().
    ReplayEventWriter writer(kStep);
    for (const ReplayInputs& in : passes) writer.pass(in);
    Replay r;
    r.gameVersion = "2.10";
    r.productCode = "PQ210";
    r.stepMs = kStep;
    r.firstPass = ReplayFirstPass::Waiting;
    r.passes = writer.passes();
    r.eventCount = writer.events();
    r.events = writer.takeBytes();
    r.outcome = ReplayOutcome::Result;
    r.resultText = "30.99";
    // 4294936303 equals ~30992u.
    r.resultValue = 4294936303u;
    // One hash for each check that replayCheckCount asks for at this pass count. The values are
    // arbitrary distinct numbers, because the codec only stores them.
    for (size_t i = 0; i < replayCheckCount(r.passes); ++i) r.checkHashes.push_back(0x1234 + i);
    r.finalHash = 0xFEDCBA9876543210ull;
    return r;
}

std::vector<ReplayInputs> readPasses(const Replay& r, std::string* error = nullptr)
{
    std::vector<ReplayInputs> passes;
    // nextPass returns false at the end or on an error; error() stays empty after a clean end.
    ReplayEventReader reader(r.events, r.eventCount, r.passes, r.stepMs);
    while (reader.nextPass()) passes.push_back(reader.inputs());
    if (error) *error = reader.error();
    return passes;
}

TEST(ReplayEvents, EveryPassReadsBackAsWritten)
{
    const std::vector<ReplayInputs> passes = sampleRound();
    const Replay r = replayOf(passes);
    std::string error;
    EXPECT_EQ(passes, readPasses(r, &error));
    EXPECT_EQ("", error);
    // Steps where nothing happens but the clock's regular step cost nothing
    // but a longer step distance before the next event.
    EXPECT_EQ(replayOf(sampleRound(0)).events.size() + 1, r.events.size());
}

TEST(ReplayFile, DecodesToWhatWasEncodedAndEncodesBackToTheSameBytes)
{
    const Replay r = replayOf(sampleRound());
    // Decoding and then encoding again must give the same bytes, which means each replay has only
    // one encoding.
    const std::string bytes = encodeReplay(r);
    Replay back;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes, back, error)) << error;
    EXPECT_EQ(r.gameVersion, back.gameVersion);
    EXPECT_EQ(r.productCode, back.productCode);
    EXPECT_EQ(r.firstPass, back.firstPass);
    EXPECT_EQ(r.passes, back.passes);
    EXPECT_EQ(r.outcome, back.outcome);
    EXPECT_EQ(r.resultText, back.resultText);
    EXPECT_EQ(r.resultValue, back.resultValue);
    EXPECT_EQ(r.checkHashes, back.checkHashes);
    EXPECT_EQ(r.finalHash, back.finalHash);
    EXPECT_EQ(sampleRound(), readPasses(back));
    EXPECT_EQ(bytes, encodeReplay(back));
}

TEST(ReplayFile, EveryFlippedBitAndEveryShorterFileIsRefused)
{
    const std::string bytes = encodeReplay(replayOf(sampleRound()));
    Replay r;
    std::string error;
    // Any single flipped bit, the checksum's included, any prefix and one extra byte must all be
    // refused.
    for (size_t at = 0; at < bytes.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
            EXPECT_FALSE(decodeReplay(damaged, r, error)) << "byte " << at << " bit " << bit;
        }
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(decodeReplay(bytes.substr(0, size), r, error)) << size << " bytes";
    EXPECT_FALSE(decodeReplay(bytes + '\0', r, error));
}

// A file whose checksum is right but whose contents are not.
std::string resealed(std::string bytes)
{
    // The 4-byte checksum at the end is dropped, then crc32 of the rest is appended through
    // ReplayByteWriter, so its byte order is the codec's. This lets errors in the contents be
    // tested past the checksum check.
    bytes.resize(bytes.size() - 4);
    ReplayByteWriter crc;
    crc.u32(pq::crc32(bytes));
    return bytes + crc.bytes();
}

TEST(ReplayFile, RefusalsSayWhy)
{
    const std::string good = encodeReplay(replayOf(sampleRound()));
    std::string version2 = good;
    // Byte 4 holds the format version, as the expected reason below shows.
    version2[4] = 2;
    // The checksum is cut and a zero byte added. Appending "0000" and resealing swaps those four
    // characters for a correct checksum, leaving one extra byte before it.
    std::string trailing = good.substr(0, good.size() - 4) + '\0';
    // Appending kReplayMaxFileBytes zeros makes the file too large whatever the encoding's own
    // size.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a replay file"},
        {"another format", "GIF89a" + good, "not a replay file"},
        {"format version 2", version2,
         "replay format version 2; this program reads version 1 only"},
        {"version 2 resealed", resealed(version2),
         "replay format version 2; this program reads version 1 only"},
        {"cut short", good.substr(0, good.size() - 9), "damaged"},
        {"a byte after the end", resealed(trailing + "0000"), "bytes follow the end"},
        {"too large", good + std::string(kReplayMaxFileBytes, '\0'), "larger than any replay"},
    };
    for (const auto& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(decodeReplay(c.bytes, r, error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.name << ": " << error;
    }
}

// Events written by hand, each wrong in one way; the header around them is
// right and the checksum matches.
std::string withEvents(uint32_t passes, uint32_t count, const std::string& events)
{
    // A one-pass replay supplies a valid header. The check hashes are resized to the given pass
    // count, so only the events are wrong.
    Replay r = replayOf({running(0)});
    r.passes = passes;
    r.eventCount = count;
    r.events = events;
    r.checkHashes.assign(replayCheckCount(passes), 0);
    return encodeReplay(r);
}

std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    // Each int becomes one byte, truncated to char.
    for (const int v : values) s += static_cast<char>(v);
    return s;
}

TEST(ReplayFile, EventsHaveOneEncodingOnly)
{
    const uint8_t run = replayKindByte(kReplayEventRunState, klRunRunning);
    const uint8_t down = replayKindByte(kReplayEventLeft, kReplayButtonDown | kReplayButtonHeld);
    // Each event seems to start with a step distance, then a kind byte from replayKindByte, then
    // any payload. Kinds within one pass must rise and not repeat. 0x81 0x00 uses an unneeded
    // continuation byte. A distance of 2 with only 2 passes goes past the last step.
    const struct {
        const char* name;
        uint32_t passes;
        uint32_t count;
        std::string events;
        const char* reason;
    } cases[] = {
        {"the good one", 2, 2, bytesOf({0, run, 1, down}), nullptr},
        {"never started", 1, 0, "", "the round is not running"},
        {"started as stopped", 1, 1, bytesOf({0, replayKindByte(kReplayEventRunState, 0)}),
         "running or paused"},
        {"kinds out of order", 1, 2, bytesOf({0, run, 0, down}), "out of order"},
        {"a kind twice", 1, 2, bytesOf({0, run, 0, run}), "out of order"},
        {"unknown kind", 1, 2, bytesOf({0, run, 0, 7}), "unknown kind 7"},
        {"a release of nothing", 2, 2, bytesOf({0, run, 1, kReplayEventLeft}), "changes nothing"},
        {"a move of 0", 1, 2, bytesOf({0, replayKindByte(kReplayEventPointer, 1), 0, 0, run}),
         "a pointer move of 0"},
        {"off the pointer's range", 1, 2,
         bytesOf({0, replayKindByte(kReplayEventPointer, 1), 0x80, 0x80, 0x04, 0, run}),
         "leaves its range"},
        {"a clock offset of 0", 1, 2, bytesOf({0, run, 0, kReplayEventClock}), "offset of 0"},
        {"a short offset spelt long", 1, 2,
         bytesOf({0, run, 0, replayKindByte(kReplayEventClock, kReplayClockEscape), 3}),
         "spelt long"},
        {"a varint spelt long", 2, 2, bytesOf({0, run, 0x81, 0x00, down}), "end early"},
        {"past the last step", 2, 2, bytesOf({0, run, 2, down}), "past the last step"},
        {"cut inside an event", 1, 2,
         bytesOf({0, run, 0, replayKindByte(kReplayEventPauseMark, 0)}), "cut short"},
    };
    for (const auto& c : cases) {
        Replay r;
        std::string error;
        const bool ok = decodeReplay(withEvents(c.passes, c.count, c.events), r, error);
        // A null reason marks the one case that must decode; every other case must fail with an
        // error containing its reason.
        EXPECT_EQ(c.reason == nullptr, ok) << c.name << ": " << error;
        if (c.reason) {
            EXPECT_NE(std::string::npos, error.find(c.reason)) << c.name << ": " << error;
        }
    }
}

}  // namespace
