// What the server accepts from the game: the ranking text's checks, the
// score text, the fastest round the drink model allows, names and forms.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/drink_model.h"
#include "ranking_text.h"
#include "records/mg_codec.h"
#include "records/mg_ranking.h"
#include "runtime/runtime_local.h"
#include "server/fastest_round.h"
#include "server/form_fields.h"
#include "server/player_name.h"
#include "server/score_text.h"
#include "server/submission.h"

namespace ranking {
namespace {

using sample::rankingText;

// The text shows seconds with two decimals and truncates instead of rounding: 12345 ms gives
// "12.34", and 9999 ms gives "9.99".
TEST(ScoreText, IsWhatTheGamePrints)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {4294936303u, "30.99"},  // the value and text a scripted round of the game reported
        {scoreValueOf(0), "0.00"},      {scoreValueOf(9), "0.00"},
        {scoreValueOf(12345), "12.34"}, {scoreValueOf(9999), "9.99"},
        {scoreValueOf(60000), "60.00"}, {0, "4294967.29"},
    };
    // The last case passes a raw value of 0 rather than a scoreValueOf result, so the text is
    // derived from the value alone.
    for (const auto& [value, text] : cases) EXPECT_EQ(text, gameScoreText(value)) << value;
}

// rankingText builds a text from the elapsed milliseconds and the two identity parts;
// readSubmission must return each of them, along with the text unchanged.
TEST(Submission, AcceptsWhatTheGameSends)
{
    const std::string text = rankingText(12345, 0xDEADBEEF, 0x5F000000);
    EXPECT_EQ(52u, text.size());
    const SubmissionCheck check = readSubmission(text);
    ASSERT_TRUE(check.submission.has_value()) << int(check.error);
    const Submission& s = *check.submission;
    EXPECT_EQ("12.34", s.scoreText);
    EXPECT_EQ(scoreValueOf(12345), s.scoreValue);
    EXPECT_EQ(12345u, s.elapsedMs);
    EXPECT_EQ((Identity{0xDEADBEEF, 0x5F000000}), s.identity);
    EXPECT_EQ(text, s.rankingText);
}

// Builds a well-formed text with a chosen product code, score text and value, so the text and the
// value can be made to disagree.
std::string withText(const std::string& code, const std::string& scoreText, uint32_t value)
{
    MgInfo record{};
    record.stampTick = 5;
    return MgRankingPayload(code, scoreText, value, record);
}

// The payload bytes of a well-formed text with its lengths changed.
std::string withBytes(std::vector<uint8_t> bytes)
{
    // The bytes are encoded as given, so an inner length can be wrong while the outer encoding
    // stays valid.
    return MgEncode(bytes.data(), int(bytes.size()));
}

// Each case pairs a text with the error readSubmission must report; after that, texts at the edges
// of the accepted ranges must pass.
TEST(Submission, RefusesWhatTheGameCannotSend)
{
    const std::string good = rankingText(20000);
    std::string lower = good;
    // Lowercasing the whole text must fail, so only the letter case the game writes is read.
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    std::string flipped = good;
    // Changing one character in the middle must be refused as malformed.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    // The lower limit comes from the drink model, so one millisecond below it is out of range.
    const uint32_t fastest = fastestRoundMs();
    const std::pair<std::string, SubmissionError> cases[] = {
        {"", SubmissionError::kMalformed},
        {lower, SubmissionError::kMalformed},
        {flipped, SubmissionError::kMalformed},
        {good + "0", SubmissionError::kMalformed},   // odd length
        {good + "00", SubmissionError::kMalformed},  // one byte more: the check bytes fail
        {std::string(kMaxRankingText + 2, 'A'), SubmissionError::kMalformed},
        {withBytes({5, 'P', 'Q', '2', '1', '0', 4, '9', '.', '9', '9'}),
         SubmissionError::kMalformed},
        {withBytes(std::vector<uint8_t>(30, 0xFF)), SubmissionError::kMalformed},
        {rankingText(20000, 1, 2, "PQ211"), SubmissionError::kOtherProduct},
        {rankingText(20000, 1, 2, ""), SubmissionError::kOtherProduct},
        {withText("PQ210", "20.01", scoreValueOf(20000)), SubmissionError::kTextMismatch},
        {withText("PQ210", "20.0", scoreValueOf(20000)), SubmissionError::kTextMismatch},
        {withText("PQ210", "", scoreValueOf(20000)), SubmissionError::kTextMismatch},
        {rankingText(fastest - 1), SubmissionError::kOutOfRange},
        {rankingText(0), SubmissionError::kOutOfRange},
        {rankingText(60001), SubmissionError::kOutOfRange},
        {rankingText(20000, 0, 0), SubmissionError::kNoStamp},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        const SubmissionCheck check = readSubmission(text);
        EXPECT_FALSE(check.submission.has_value());
        EXPECT_EQ(int(error), int(check.error));
    }
    // The accepted edges are the fastest round, 60000 ms, and identities with only one part zero;
    // only both parts zero count as having no stamp.
    for (const std::string& edge : {rankingText(fastest), rankingText(60000),
                                    rankingText(20000, 0, 1), rankingText(20000, 1, 0)})
        EXPECT_TRUE(readSubmission(edge).submission.has_value()) << edge;
}

// --- The fastest round, checked against the game's own drink model. ---

class FastestRound : public ::testing::Test {
protected:
    // Each test starts from the game's own model parameters, as filled in by klDrinkInit.
    void SetUp() override { klDrinkInit(params); }
    DrinkParams params;
};

// The server's step length matches the game's, and the fastest round is a whole number of steps.
TEST_F(FastestRound, StepAndLimitAreTheGames)
{
    EXPECT_EQ(klStepLength, kStepMs);
    EXPECT_EQ(kStepMs * uint32_t(fastestRoundSteps(params)), fastestRoundMs(params));
}

// For each pace, presses once from just inside each fill level, going from the highest level down,
// and keeps the running largest gulp; largestGrowth must equal that running maximum at every
// level.
TEST_F(FastestRound, GrowthBoundIsTheModelsLargestGrowth)
{
    const double perLevel = params.capacity / params.paceLevels;
    for (int pace = 0; pace < params.paceLevels; ++pace) {
        double largest = 0;
        for (int fill = params.paceLevels - 1; fill >= 0; --fill) {
            klDrinkReset();
            klDrink.pace = pace;
            // fill * perLevel is the level's lower boundary, and the + 1 puts the amount drunk
            // just inside that level.
            klDrink.drunk = fill * perLevel + 1;
            klDrinkPress();
            klDrinkUpdate();
            largest = std::max(largest, klDrink.gulp);
            SCOPED_TRACE(::testing::Message() << "pace " << pace << " fill " << fill);
            EXPECT_NEAR(largest, largestGrowth(params, pace, fill), 1e-12);
        }
    }
}

// Starts a swallow of gulp 10 at every phase of the rhythm cycle and then releases; drunk / 10 - 1
// is the share gained beyond the gulp, and the largest share across phases must equal
// kRhythmShare.
TEST_F(FastestRound, NoSwallowGainsMoreThanTheRhythmShare)
{
    double bestShare = 0;
    for (int phase = 0; phase < params.cycleSteps; ++phase) {
        klDrinkReset();
        klDrink.cycle = phase;
        klDrink.state = kDrinkDrinking;
        klDrink.gulp = 10;
        klDrinkRelease();
        bestShare = std::max(bestShare, klDrink.drunk / 10 - 1);
    }
    EXPECT_NEAR(kRhythmShare, bestShare, 1e-12);
}

// Plays the model with the button held `hold` steps, then released for
// `rest` steps; the number of steps until the bottle is empty, or -1 for a
// spew or the time limit.
int playedSteps(int hold, int rest)
{
    klDrinkReset();
    const int limit = int(kTimeLimitMs / kStepMs);
    for (int step = 1; step <= limit; ++step) {
        // The update runs before this step's input, so the state checks see the effect of the
        // previous step's press or release.
        klDrinkUpdate();
        if (klDrink.state == kDrinkEmpty) return step;
        if (klDrink.state == kDrinkSpewed) return -1;
        // With hold 3 and rest 2, presses fall on steps 1, 6 and 11, and releases on steps 4, 9
        // and 14.
        const int phase = (step - 1) % (hold + rest);
        if (phase == 0) klDrinkPress();
        if (phase == hold) klDrinkRelease();
    }
    return -1;
}

// Plays 20 hold lengths against 12 rest lengths; every rhythm that empties the bottle must take
// more steps than the bound, and the best one must take fewer than twice the bound.
TEST_F(FastestRound, IsBelowEveryPlayedRoundAndNotFarBelowTheBest)
{
    const int bound = fastestRoundSteps(params);
    int best = 1 << 30;
    for (int hold = 1; hold <= 20; ++hold)
        for (int rest = 1; rest <= 12; ++rest) {
            const int steps = playedSteps(hold, rest);
            if (steps < 0) continue;
            EXPECT_GT(steps, bound) << "hold " << hold << " rest " << rest;
            best = std::min(best, steps);
        }
    // At least one rhythm must finish, or the comparison below would test nothing.
    ASSERT_LT(best, 1 << 30);
    // Loose (today 124 steps against 241 played), but it refuses the times
    // no round can reach, and a change of the model that moves it shows here.
    EXPECT_LT(best, 2 * bound);
}

// --- Names and forms ---

TEST(PlayerName, KeepsSixteenCharactersOfCleanText)
{
    // Blanks are trimmed from both ends, and the rest must be 1 to 16 characters of valid UTF-8
    // with no control or direction override characters; characters are counted by code point, so
    // sixteen three-byte kanji pass while seventeen do not.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"ポロッタ", "ポロッタ"},
        {"  名前　", "名前"},  // ASCII and ideographic blanks at both ends
        {"a b", "a b"},
        {"<script>&\"'", "<script>&\"'"},  // shown escaped, stored as typed
        {"一二三四五六七八九十一二三四五六", "一二三四五六七八九十一二三四五六"},
        {"一二三四五六七八九十一二三四五六七", std::nullopt},  // 17 characters
        {"abcdefghijklmnop", "abcdefghijklmnop"},
        {"abcdefghijklmnopq", std::nullopt},
        {"", std::nullopt},
        {" \t　", std::nullopt},
        {"a\nb", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"a\x7f", std::nullopt},
        {"a\xc2\x85", std::nullopt},  // C1 control
        {"\xe2\x80\xae"
         "abc",
         std::nullopt},                      // right-to-left override
        {"\xc0\xaf", std::nullopt},          // overlong
        {"\xed\xa0\x80", std::nullopt},      // surrogate
        {"\xe3\x81", std::nullopt},          // cut short
        {"\xf4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"\xf0\x9f\x8d\xba", "\xf0\x9f\x8d\xba"},
        {"\xff", std::nullopt},
    };
    for (const auto& [raw, name] : cases) EXPECT_EQ(name, checkedPlayerName(raw)) << raw;
}

// Keys and values are percent-decoded and '+' becomes a space; the refused cases are a repeated
// field, a field with no '=', an empty key, a trailing '&', a bad escape, more than eight fields
// and a key longer than 32 characters.
TEST(FormFields, ReadsStrictlyWhatABrowserSends)
{
    using F = FormFields;
    const std::pair<std::string, std::optional<F>> cases[] = {
        {"", F{}},
        {"Y=AB12&name=%E3%83%9D+x", F{{"Y", "AB12"}, {"name", "\xe3\x83\x9d x"}}},
        {"a=", F{{"a", ""}}},
        {"a=1=2", F{{"a", "1=2"}}},
        {"%61=%2b%2B", F{{"a", "++"}}},
        {"a=1&a=2", std::nullopt},  // a field twice
        {"a", std::nullopt},
        {"=1", std::nullopt},
        {"a=1&", std::nullopt},
        {"a=%4", std::nullopt},
        {"a=%zz", std::nullopt},
        {"a=1&b=2&c=3&d=4&e=5&f=6&g=7&h=8", F{{"a", "1"},
                                              {"b", "2"},
                                              {"c", "3"},
                                              {"d", "4"},
                                              {"e", "5"},
                                              {"f", "6"},
                                              {"g", "7"},
                                              {"h", "8"}}},
        {"a=1&b=2&c=3&d=4&e=5&f=6&g=7&h=8&i=9", std::nullopt},
        {std::string(32, 'n') + "=v", F{{std::string(32, 'n'), "v"}}},
        {std::string(33, 'n') + "=v", std::nullopt},
    };
    for (const auto& [body, fields] : cases) EXPECT_EQ(fields, parseForm(body)) << body;
}

// encodeForm leaves no raw blank, angle bracket or control byte, parseForm reads the same fields
// back, and formField matches keys by exact case.
TEST(FormFields, WhatItEncodesReadsBack)
{
    const FormFields fields = {{"Y", "0123ABCDEF"}, {"name", "<ポ ロ>&=+%\x01\xff"}, {"e", ""}};
    const std::string body = encodeForm(fields);
    EXPECT_EQ(std::string::npos, body.find_first_of(" <>\x01"));
    EXPECT_EQ(fields, parseForm(body));
    EXPECT_EQ("0123ABCDEF", formField(fields, "Y"));
    EXPECT_EQ(std::nullopt, formField(fields, "y"));
}

}  // namespace
}  // namespace ranking
