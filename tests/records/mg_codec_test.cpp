// The scrambled text form: lengths, round trips, rejection of every damaged
// text, and agreement with a literal, slow rendering of the mixing rounds.
#include <gtest/gtest.h>
#include <bit>

#include "record_samples.h"

namespace {

// Only upper-case hex digits pass; an empty text passes too.
bool isUpperHex(const std::string& text)
{
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// The mixing exactly as described round by round (quadratic); the library
// does the same in two linear passes.
std::string slowEncode(const std::vector<uint8_t>& d, uint8_t maskEven, uint8_t maskOdd)
{
    // The first check byte, the sum of the data bytes modulo 256, goes in right after the first
    // byte; the second check is added after mixing and goes in just before the last byte.
    std::vector<uint8_t> a = MgAddChecksum(d.data(), int(d.size()), true);
    // Round i rotates every other byte left by a[i] % 8, taking a[i] as earlier rounds left it.
    // For {1,6,2,3}, round 0 rotates by 1 to give {1,12,4,6}, round 1 by 12 % 8 = 4 to give hex
    // {10,0C,40,60}, and rounds 2 and 3 rotate by 0.
    for (size_t i = 0; i < a.size(); ++i) {
        const int c = a[i] % 8;
        for (size_t j = 0; j < a.size(); ++j)
            if (j != i) a[j] = std::rotl(a[j], c);
    }
    // This check is taken over the mixed bytes, so decoding can test it before undoing the rounds.
    std::vector<uint8_t> e = MgAddChecksum(a.data(), int(a.size()), false);
    // The masks alternate by position in the final byte order: even positions take maskEven and
    // odd ones maskOdd.
    for (size_t i = 0; i < e.size(); ++i) e[i] ^= i % 2 == 0 ? maskEven : maskOdd;
    // Two characters per byte, so n data bytes give 2 * (n + 2) characters.
    return MgHexEncode(e.data(), int(e.size()));
}

// The mask pair in use, read back from the encoding of two zero bytes: every
// byte before masking is then zero (zero sums, zero rotations).
std::pair<uint8_t, uint8_t> masksInUse()
{
    // With zero data, both checks are zero and every rotation is by 0, so the four masked bytes
    // are the masks themselves.
    const uint8_t zeros[2] = {0, 0};
    const std::string text = MgEncode(zeros, 2);  // pre-mask bytes are all zero
    uint8_t e[4];
    // Raw hex decoding gives the four masked bytes without any checks being applied.
    EXPECT_TRUE(MgHexDecode(text, e, 4));
    EXPECT_EQ(e[0], e[2]);
    EXPECT_EQ(e[1], e[3]);
    return {e[0], e[1]};
}

TEST(MgCodec, RecordEncodesTo732UppercaseCharactersAndBack)
{
    // The 732 characters are 366 bytes: the record's 364 plus its two check bytes.
    const MgInfo record = sampleRecord();
    const std::string text = encodeRecord(record);
    EXPECT_EQ(text.size(), 732u);
    EXPECT_TRUE(isUpperHex(text)) << text;
    EXPECT_EQ(MgDecodedLength(text), kMgInfoSize);

    MgInfo back{};
    // MgDecode answers 1 on success and 0 on failure, not a bool.
    ASSERT_EQ(MgDecode(text, reinterpret_cast<uint8_t*>(&back), kMgInfoSize), 1);
    EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
}

TEST(MgCodec, ManyRandomRecordsAndLengthsRoundTrip)
{
    // A fixed seed makes any failing record the same on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const MgInfo record = randomRecord(rng);
        MgInfo back{};
        ASSERT_EQ(MgDecode(encodeRecord(record), reinterpret_cast<uint8_t*>(&back), kMgInfoSize),
                  1);
        ASSERT_EQ(std::memcmp(&back, &record, sizeof record), 0) << "record " << i;
    }
    // Lengths run from 2 because a shorter input encodes to an empty text.
    for (size_t n = 2; n < 600; n += 7) {
        const std::vector<uint8_t> bytes = randomBytes(rng, n);
        const std::string text = MgEncode(bytes.data(), int(n));
        ASSERT_EQ(text.size(), 2 * (n + 2));
        std::vector<uint8_t> back(n);
        ASSERT_EQ(MgDecode(text, back.data(), int(n)), 1) << n;
        EXPECT_EQ(back, bytes);
    }
}

TEST(MgCodec, LinearMixingMatchesTheRoundByRoundMixing)
{
    // The masks come from the library itself, so this test checks the rounds and check positions;
    // the fixed text further down pins the masks.
    const auto [maskEven, maskOdd] = masksInUse();
    std::mt19937 rng(11);
    // Two bytes is the shortest input that encodes; 364 is a record's length.
    for (size_t n : {2u, 3u, 4u, 9u, 64u, 364u}) {
        for (int trial = 0; trial < 50; ++trial) {
            const std::vector<uint8_t> bytes = randomBytes(rng, n);
            ASSERT_EQ(MgEncode(bytes.data(), int(n)), slowEncode(bytes, maskEven, maskOdd)) << n;
        }
    }
}

// Each of the 732 positions is tried with all 15 other digits, 10980 decodes in all, and none may
// write to the output.
TEST(MgCodec, EveryChangedCharacterIsRejectedAndLeavesOutputAlone)
{
    const std::string text = encodeRecord(sampleRecord());
    const std::string digits = "0123456789ABCDEF";
    MgInfo untouched;
    // The 0xEE fill shows any byte a rejected decode writes.
    std::memset(&untouched, 0xEE, sizeof untouched);
    int accepted = 0;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        for (char digit : digits) {
            if (digit == text[pos]) continue;
            std::string damaged = text;
            damaged[pos] = digit;
            MgInfo out = untouched;
            // Adding the 1 or 0 counts how many damaged texts got through.
            accepted += MgDecode(damaged, reinterpret_cast<uint8_t*>(&out), kMgInfoSize);
            ASSERT_EQ(std::memcmp(&out, &untouched, sizeof out), 0) << "position " << pos;
        }
    }
    EXPECT_EQ(accepted, 0);
}

TEST(MgCodec, DamagedTextsAreRejected)
{
    const std::string valid = encodeRecord(sampleRecord());
    std::string lower = valid;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string withNul = valid;
    // std::string keeps its full length past the NUL, so only the character check can reject this
    // text.
    withNul[100] = '\0';
    std::string withSpace = valid;
    withSpace[5] = ' ';
    const struct {
        const char* what;
        std::string text;
        int n;
    } cases[] = {
        {"lower case", lower, kMgInfoSize},
        {"embedded NUL", withNul, kMgInfoSize},
        {"blank inside", withSpace, kMgInfoSize},
        {"one pair short", valid.substr(0, 730), kMgInfoSize},
        {"one pair more", valid + "00", kMgInfoSize},
        {"n one less", valid, kMgInfoSize - 1},
        {"n one more", valid, kMgInfoSize + 1},
        {"n zero", valid, 0},
        {"n negative", valid, -1},
        {"empty", "", kMgInfoSize},
        {"too short to hold checks", "ABCD", 1},
        {"garbage", std::string(732, 'G'), kMgInfoSize},
        {"zeros", std::string(732, '0'), kMgInfoSize},
        {"huge", std::string(50'000'000, 'A'), kMgInfoSize},
    };
    // The output has one spare byte so that the n + 1 case writes inside the array.
    for (const auto& c : cases) {
        uint8_t out[kMgInfoSize + 1] = {};
        EXPECT_EQ(MgDecode(c.text, out, c.n), 0) << c.what;
    }
}

TEST(MgCodec, ACharacterPastTheLastPairIsIgnored)
{
    // The character count is taken down to whole pairs, so a lone trailing character is ignored
    // even when it is not a hex digit.
    const std::string text = encodeRecord(sampleRecord()) + "Z";
    EXPECT_EQ(MgDecodedLength(text), kMgInfoSize);
    MgInfo back{};
    EXPECT_EQ(MgDecode(text, reinterpret_cast<uint8_t*>(&back), kMgInfoSize), 1);
}

TEST(MgCodec, ShortInputsAndDecodedLengths)
{
    const uint8_t one[1] = {0x42};
    // Inputs under two bytes give an empty text.
    EXPECT_EQ(MgEncode(one, 0), "");
    EXPECT_EQ(MgEncode(one, 1), "");
    const struct {
        size_t length;
        int decoded;
    } cases[] = {{0, 0}, {1, 0}, {5, 0}, {6, 1}, {7, 1}, {8, 2}, {732, 364}, {733, 364}};
    for (const auto& c : cases)
        EXPECT_EQ(MgDecodedLength(std::string(c.length, 'A')), c.decoded) << c.length;
}

TEST(MgCodec, SameBytesAlwaysGiveTheSameText)
{
    const MgInfo record = sampleRecord();
    const std::string first = encodeRecord(record);
    // Encoding uses neither randomness nor time, so equal bytes always give equal text.
    EXPECT_EQ(encodeRecord(record), first);
    // The stored format itself: a change of masks or rounds shows here.
    const uint8_t bytes[] = {1, 2, 3};
    // {1,2,3} -> check {1,6,2,3} -> rounds {10,0C,40,60} -> check {10,0C,40,BC,60}
    // -> masks 5A/C3.
    EXPECT_EQ(MgEncode(bytes, 3), "4ACF1A7F3A");
}

TEST(MgHex, EncodeAndDecodeRules)
{
    const uint8_t bytes[] = {0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0xFA};
    EXPECT_EQ(MgHexEncode(bytes, 8), "040302010D0C0BFA");
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"040302010D0C0B0A", true},    {"040302010D0C0B0AZ", true},  // 17: last ignored
        {"040302010d0c0b0a", false},   {"040302010D0C0B0", false},   // 15
        {"040302010D0C0B0A00", false}, {"04030201 D0C0B0A", false}, {"G40302010D0C0B0A", false},
    };
    // Decoding n bytes accepts exactly 2 * n upper-case digits, or one extra character that is
    // ignored; lower case, blanks, non-digits and a pair too many or too few are rejected.
    for (const auto& c : cases) {
        uint8_t out[8] = {};
        EXPECT_EQ(MgHexDecode(c.text, out, 8), c.ok) << c.text;
        if (c.ok) {
            // Re-encoding gives the 16 digits back, so the ignored seventeenth character changed
            // nothing.
            EXPECT_EQ(MgHexEncode(out, 8), "040302010D0C0B0A");
        }
    }
    // No bytes: a text of fewer than two characters, and nothing is written.
    EXPECT_TRUE(MgHexDecode("", nullptr, 0));
    EXPECT_TRUE(MgHexDecode("A", nullptr, 0));
    EXPECT_FALSE(MgHexDecode("AB", nullptr, 0));
}

TEST(MgChecksum, CheckBytePositionsAndVerification)
{
    const uint8_t bytes[] = {10, 20, 30};
    // The check byte 60 is 10 + 20 + 30; true puts it after the first byte and false puts it
    // before the last.
    EXPECT_EQ(MgAddChecksum(bytes, 3, true), (std::vector<uint8_t>{10, 60, 20, 30}));
    EXPECT_EQ(MgAddChecksum(bytes, 3, false), (std::vector<uint8_t>{10, 20, 60, 30}));

    const std::vector<uint8_t> front = {10, 60, 20, 30};
    EXPECT_EQ(MgRemoveChecksum(front.data(), 4, true), (std::vector<uint8_t>{10, 20, 30}));
    const std::vector<uint8_t> back = {10, 20, 60, 30};
    EXPECT_EQ(MgRemoveChecksum(back.data(), 4, false), (std::vector<uint8_t>{10, 20, 30}));
    const std::vector<uint8_t> wrong = {10, 61, 20, 30};
    // A sum that does not match, or a length of 1 that cannot hold data and a check, gives
    // nullopt.
    EXPECT_EQ(MgRemoveChecksum(wrong.data(), 4, true), std::nullopt);
    EXPECT_EQ(MgRemoveChecksum(front.data(), 1, true), std::nullopt);
    // Sums wrap at 256.
    const uint8_t big[] = {200, 100};
    // 200 + 100 = 300, and 300 - 256 = 44.
    EXPECT_EQ(MgAddChecksum(big, 2, true), (std::vector<uint8_t>{200, 44, 100}));
}

TEST(MgRanking, PayloadOfTheBestScoreDecodesBack)
{
    MgInfo record{};
    record.stampTick = 0x01020304;
    record.stampTime = 0x0A0B0C0D;
    // The payload bytes are: the code with a length byte before it, the score text with a length
    // byte before it, the value, stampTick and stampTime, each of the last three 4 bytes
    // little-endian: 1 + 5 + 1 + 5 + 12 = 24 bytes, and 2 * (24 + 2) = 52 characters.
    const std::string text = MgRankingPayload("PQ210", "12.34", 0xFFFFCFC7u, record);
    EXPECT_EQ(text.size(), 52u);
    EXPECT_EQ(MgDecodedLength(text), 24);
    // Calling again with the same inputs gives the same text.
    EXPECT_EQ(MgRankingPayload("PQ210", "12.34", 0xFFFFCFC7u, record), text);

    uint8_t bytes[24];
    ASSERT_EQ(MgDecode(text, bytes, 24), 1);
    const std::vector<uint8_t> expected = {5,    'P',  'Q',  '2',  '1',  '0',  5,    '1',
                                           '2',  '.',  '3',  '4',  0xC7, 0xCF, 0xFF, 0xFF,
                                           0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 24), expected);
}

TEST(MgRanking, EmptyScoreTextKeepsTheValueField)
{
    MgInfo record{};
    // An empty score text keeps only its length byte, so the value starts at byte 7: 6 bytes for
    // the code, 1 for the score text and 12 for the numbers give 19 bytes, and 2 * 21 characters.
    const std::string text = MgRankingPayload("PQ210", "", 77, record);
    EXPECT_EQ(text.size(), 2u * (5 + 0 + 16));
    uint8_t bytes[19];
    ASSERT_EQ(MgDecode(text, bytes, 19), 1);
    EXPECT_EQ(bytes[6], 0);
    // 77 fits in one byte, so the little-endian value shows it first.
    EXPECT_EQ(bytes[7], 77);
}

}  // namespace
