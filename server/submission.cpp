/*
 * Turns a ranking text into a Submission in stages: hex decoding through the records library,
 * splitting the bytes into fields, then checks of product code, score text, time range and stamp.
 * The first failing stage picks the error, so a malformed text is never reported as another
 * product. The payload is a length byte and the product code, a length byte and the score text,
 * then the value and the identity's two numbers, each 4 bytes little-endian. The Payload views
 * point into the decoded vector, so readSubmission copies the text into strings before that vector
 * goes away.
 */
#include "server/submission.h"

#include <vector>

#include "records/mg_codec.h"
#include "server/fastest_round.h"
#include "server/score_text.h"

namespace ranking {

namespace {

// Fixed part of the payload: two length bytes and three 32-bit numbers.
constexpr size_t kFixedBytes = 14;

SubmissionCheck refuse(SubmissionError error) { return {std::nullopt, error}; }

uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at)
{
    // Little-endian: the bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

struct Payload {
    std::string_view code;
    std::string_view text;
    uint32_t value = 0;
    Identity identity;
};

// Splits the decoded bytes; nullopt unless the two lengths fill them exactly.
std::optional<Payload> splitPayload(const std::vector<uint8_t>& bytes)
{
    const size_t n = bytes.size();
    // Reading byte 0 is in range because decode refuses anything under 14 bytes.
    const size_t a = bytes[0];
    // This check keeps the second length byte, at 1 + a, inside the buffer.
    if (2 + a > n) return std::nullopt;
    const size_t b = bytes[1 + a];
    // The code "PQ210" and the text "60.00" give 5 + 5 + 14 = 24 bytes. Any extra or missing byte
    // is refused.
    if (a + b + kFixedBytes != n) return std::nullopt;
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    Payload p;
    p.code = std::string_view(chars + 1, a);
    p.text = std::string_view(chars + 2 + a, b);
    p.value = u32At(bytes, 2 + a + b);
    p.identity = {u32At(bytes, 6 + a + b), u32At(bytes, 10 + a + b)};
    return p;
}

std::optional<std::vector<uint8_t>> decode(std::string_view text)
{
    // Each byte takes two characters, so an odd length cannot be a ranking text.
    if (text.size() > kMaxRankingText || text.size() % 2 != 0) return std::nullopt;
    const int n = MgDecodedLength(text);
    // Any count under 14 bytes, including a negative one, is refused before anything is allocated.
    if (n < int(kFixedBytes)) return std::nullopt;
    std::vector<uint8_t> bytes(size_t(n), 0);
    if (MgDecode(text, bytes.data(), n) != 1) return std::nullopt;
    return bytes;
}

}  // namespace

SubmissionCheck readSubmission(std::string_view rankingText)
{
    const std::optional<std::vector<uint8_t>> bytes = decode(rankingText);
    if (!bytes) return refuse(SubmissionError::kMalformed);
    const std::optional<Payload> p = splitPayload(*bytes);
    if (!p) return refuse(SubmissionError::kMalformed);
    if (p->code != kProductCode) return refuse(SubmissionError::kOtherProduct);
    // The text must equal what gameScoreText prints for the value, so the two cannot disagree.
    if (p->text != gameScoreText(p->value)) return refuse(SubmissionError::kTextMismatch);
    const uint32_t ms = elapsedMsOf(p->value);
    // Both bounds are inclusive: exactly fastestRoundMs() or exactly kTimeLimitMs passes.
    if (ms < fastestRoundMs() || ms > kTimeLimitMs) return refuse(SubmissionError::kOutOfRange);
    // A default-constructed identity counts as no stamp.
    if (p->identity == Identity{}) return refuse(SubmissionError::kNoStamp);
    return {Submission{p->identity, std::string(p->text), p->value, ms, std::string(rankingText)},
            SubmissionError::kNone};
}

}  // namespace ranking
