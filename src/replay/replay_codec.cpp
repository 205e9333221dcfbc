/*
 * Converts a Replay to its file bytes and back. The layout is the magic, a u16 format version, the
 * header fields, the raw event bytes, the trailer (outcome, result, reset delay, check hashes,
 * final hash) and a CRC-32 of everything before it. decodeReplay checks the frame first, then
 * reads the header, the events and the trailer in that order from one reader over the body without
 * its CRC, and each step checks its ranges. The caller's Replay is assigned only when every step
 * succeeds, so a failed decode leaves it as it was.
 */
#include "replay/replay_codec.h"

#include <cstring>

#include "platform/crc32.h"
#include "replay/byte_reader.h"
#include "replay/byte_writer.h"
#include "replay/event_reader.h"

namespace {

// The magic plus the two-byte version: the shortest prefix that can be judged a replay of some
// version.
constexpr size_t kHeadBytes = sizeof kReplayMagic + 2;
constexpr size_t kCrcBytes = 4;
constexpr uint32_t kMaxStepMs = 1000;
constexpr uint8_t kLastOutcome = static_cast<uint8_t>(ReplayOutcome::Timeout);

bool checkFrame(std::string_view bytes, std::string& error)
{
    // The magic and then the version are checked before the size and checksum, so a file of
    // another format version gets the version message and not a damage message.
    if (bytes.size() < kHeadBytes || std::memcmp(bytes.data(), kReplayMagic, 4) != 0) {
        error = "not a replay file";
        return false;
    }
    ReplayByteReader head(bytes.substr(sizeof kReplayMagic));
    const uint16_t version = head.u16();
    if (version != kReplayFormatVersion) {
        error = "replay format version " + std::to_string(version) +
                "; this program reads version " + std::to_string(kReplayFormatVersion) + " only";
        return false;
    }
    if (bytes.size() > kReplayMaxFileBytes) {
        error = "larger than any replay";
        return false;
    }
    if (bytes.size() < kHeadBytes + kCrcBytes) {
        error = "damaged: the file ends early";
        return false;
    }
    // The CRC is the last four bytes and covers everything before them, magic and version
    // included.
    const std::string_view body = bytes.substr(0, bytes.size() - kCrcBytes);
    if (ReplayByteReader(bytes.substr(body.size())).u32() != pq::crc32(body)) {
        error = "damaged: its checksum does not match (cut short or changed)";
        return false;
    }
    return true;
}

bool readHeader(ReplayByteReader& in, Replay& r, std::string& error)
{
    // The reads follow encodeReplay's write order, and failure is checked only once after all of
    // them, so the reader's failed state has to persist through the later reads.
    r.gameVersion = in.text(kReplayMaxTextBytes);
    r.productCode = in.text(kReplayMaxTextBytes);
    r.stepMs = in.varint();
    r.seed = in.varint();
    const uint8_t first = in.byte();
    r.passes = in.varint();
    r.eventCount = in.varint();
    if (in.failed()) {
        error = "the header is malformed";
        return false;
    }
    // Only 0 and 1 are accepted as the first-pass byte. An event count can't exceed the bytes
    // left, which caps what the event reader is asked to expect.
    if (r.stepMs == 0 || r.stepMs > kMaxStepMs || first > 1 || r.passes == 0 ||
        r.passes > kReplayMaxPasses || r.eventCount > in.left()) {
        error = "the header holds a value out of range";
        return false;
    }
    r.firstPass = static_cast<ReplayFirstPass>(first);
    return true;
}

bool readEvents(std::string_view bytes, ReplayByteReader& in, Replay& r, std::string& error)
{
    // Every pass is run through the event reader only to validate the events. The exact bytes it
    // consumed are then copied into r.events and skipped, so the trailer starts right after the
    // last event.
    const size_t at = in.offset();
    ReplayEventReader events(bytes.substr(at), r.eventCount, r.passes, r.stepMs);
    while (events.nextPass()) {
    }
    if (events.failed()) {
        error = events.error();
        return false;
    }
    r.events = std::string(bytes.substr(at, events.bytesRead()));
    in.skip(events.bytesRead());
    return true;
}

bool readTrailer(ReplayByteReader& in, Replay& r, std::string& error)
{
    const uint8_t outcome = in.byte();
    r.resultText = in.text(kReplayMaxTextBytes);
    r.resultValue = in.varint();
    r.resetAfterMs = in.varint();
    // The file stores no hash count: it follows from the pass count through replayCheckCount.
    r.checkHashes.resize(replayCheckCount(r.passes));
    for (uint64_t& h : r.checkHashes) h = in.u64();
    r.finalHash = in.u64();
    // Any byte left over is refused, which keeps one encoding per replay.
    if (in.failed() || in.left() != 0) {
        error = in.failed() ? "the result or the hashes are cut short"
                            : "bytes follow the end of the replay";
        return false;
    }
    r.outcome = static_cast<ReplayOutcome>(outcome);
    const bool result = r.outcome == ReplayOutcome::Result;
    // Result holds exactly when the result text is non-empty. Any other outcome must carry value
    // 0, and only Reset may carry a reset delay.
    if (outcome > kLastOutcome || result == r.resultText.empty() ||
        (!result && r.resultValue != 0) ||
        (r.outcome != ReplayOutcome::Reset && r.resetAfterMs != 0)) {
        error = "the recorded result is malformed";
        return false;
    }
    return true;
}

}  // namespace

std::string encodeReplay(const Replay& r)
{
    ReplayByteWriter out;
    out.raw(std::string_view(kReplayMagic, sizeof kReplayMagic));
    out.u16(kReplayFormatVersion);
    out.text(r.gameVersion);
    out.text(r.productCode);
    out.varint(r.stepMs);
    out.varint(r.seed);
    out.byte(static_cast<uint8_t>(r.firstPass));
    out.varint(r.passes);
    out.varint(r.eventCount);
    out.raw(r.events);
    out.byte(static_cast<uint8_t>(r.outcome));
    out.text(r.resultText);
    out.varint(r.resultValue);
    out.varint(r.resetAfterMs);
    for (const uint64_t h : r.checkHashes) out.u64(h);
    out.u64(r.finalHash);
    // The checksum covers every byte written so far.
    out.u32(pq::crc32(out.bytes()));
    return out.take();
}

bool decodeReplay(std::string_view bytes, Replay& replay, std::string& error)
{
    if (!checkFrame(bytes, error)) return false;
    const std::string_view body = bytes.substr(0, bytes.size() - kCrcBytes);
    ReplayByteReader in(body);
    // The magic and version were already checked by checkFrame.
    in.skip(kHeadBytes);
    Replay r;
    if (!readHeader(in, r, error) || !readEvents(body, in, r, error) || !readTrailer(in, r, error))
        return false;
    // Only a fully checked replay reaches the caller.
    replay = std::move(r);
    return true;
}
