// What the dialogs compute without widgets: their texts, the ranking
// address, the slide-in's schedule and dialog units in pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "dialogs/dialog_templates.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/dialog_units.h"
#include "dialogs/ranking.h"
#include "dialogs/slide_in.h"
#include "platform/headless/recording_url_opener.h"
#include "records/records.h"

namespace {

// mgNewRecordMessage puts the rank number between spaces whether it has one digit or two, so a
// rank of 10 widens the message by one character.
TEST(DialogTexts, NewRecordMessage)
{
    EXPECT_EQ(mgNewRecordMessage("12.34", "ポロン", 3), "ナイス！12.34 ポロンで 3 位入賞！");
    EXPECT_EQ(mgNewRecordMessage("9.80", "ポロン", 10), "ナイス！9.80 ポロンで 10 位入賞！");
}

TEST(DialogTexts, VersionText)
{
    EXPECT_EQ(mgVersionText("ポロッタ", "2.10"), "ポロッタ Version2.10");
}

// Each unit shows the whole count of its size, truncated rather than rounded: 999 ms is still 0秒.
// Once a larger unit appears, every smaller one is shown even when zero. The largest uint32_t,
// 4294967295 ms, is 4294967 s: 1193 h takes 4294800 s, and the remaining 167 s are 2 min 47 s.
TEST(DialogTexts, PlayTimeShowsTheLargestUnitAndAllBelowIt)
{
    const struct {
        uint32_t ms;
        const char* text;
    } cases[] = {
        {0, "0秒"},
        {999, "0秒"},
        {59999, "59秒"},
        {60000, "1分0秒"},
        {3599999, "59分59秒"},
        {3600000, "1時間0分0秒"},
        {3605000, "1時間0分5秒"},
        {3661999, "1時間1分1秒"},
        {360000000, "100時間0分0秒"},
        {4294967295u, "1193時間2分47秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(mgPlayTimeText(c.ms), c.text) << c.ms;
}

TEST(DialogTexts, ClicksAreUnsigned)
{
    EXPECT_EQ(mgClicksText(0), "0回");
    // The largest uint32_t must print as an unsigned count and never wrap to a negative number.
    EXPECT_EQ(mgClicksText(4294967295u), "4294967295回");
}

class RankingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pq::setUrlOpener(&opener);
        // The two stamps and the inserted score are the values the ranking payload is expected to
        // carry in the address test below.
        record.stampTick = 0x11223344;
        record.stampTime = 0x55667788;
        MgInsertScore(record, "12.34", ~12340u);
    }
    void TearDown() override { pq::setUrlOpener(nullptr); }

    pq::RecordingUrlOpener opener;
    MgInfo record{};
};

TEST_F(RankingTest, AddressCarriesTheBestScoreAsTheRankingText)
{
    const std::string cgi = "http://ranking.example/cgi-bin/ranking/rdiv.cgi";
    const std::string address = mgRankingAddress(cgi, "PQ210", record);
    // The address is the CGI text followed directly by "?Y". The rest of the address is the
    // encoded text, which is why the prefix length is the CGI's size plus 2.
    ASSERT_EQ(address.substr(0, cgi.size() + 2), cgi + "?Y");
    const std::string text = address.substr(cgi.size() + 2);
    EXPECT_EQ(text.size(), 52u);

    const uint8_t expected[24] = {5,    'P',  'Q',  '2',  '1',  '0',  5,    '1',
                                  '2',  '.',  '3',  '4',  0xCB, 0xCF, 0xFF, 0xFF,  // ~12340
                                  0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
    uint8_t payload[24] = {};
    // MgDecode must report 1 for the 52-character text before its 24 bytes are compared to the
    // expected payload.
    ASSERT_EQ(MgDecode(text, payload, 24), 1);
    EXPECT_EQ(std::memcmp(payload, expected, sizeof expected), 0);
}

TEST_F(RankingTest, TypedAddressIsUsedAsTypedEvenWithAQuery)
{
    const std::string address = mgRankingAddress("https://x.example/r.cgi?a=1", "PQ210", record);
    // rfind with position 0 acts as a starts-with test. An address that already has a query still
    // gets "?Y" appended as typed, with no separator rewritten.
    EXPECT_EQ(address.rfind("https://x.example/r.cgi?a=1?Y", 0), 0u);
}

TEST_F(RankingTest, OnlyWebAddressesAreHandedToTheDesktop)
{
    const struct {
        const char* address;
        MgSendOutcome outcome;
    } cases[] = {
        {"http://ranking.example/rdiv.cgi", MgSendOutcome::kOpened},
        {"HTTPS://ranking.example/rdiv.cgi", MgSendOutcome::kOpened},
        {"file:///home/me/.bashrc", MgSendOutcome::kRefused},
        {"javascript:alert(1)", MgSendOutcome::kRefused},
        {"steam://run/1", MgSendOutcome::kRefused},
        {"ftp://ranking.example/", MgSendOutcome::kRefused},
        {"httpx://ranking.example/", MgSendOutcome::kRefused},
        {"http:ranking.example", MgSendOutcome::kRefused},
        {" http://ranking.example/", MgSendOutcome::kRefused},
        {"/usr/bin/xterm", MgSendOutcome::kRefused},
        {"", MgSendOutcome::kRefused},
    };
    // The running count holds the number of addresses that should have reached the opener so far.
    // Checking it after each case proves that every refused address stops before the opener and
    // never just fails inside it.
    size_t expectedOpened = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(mgSendToRanking(c.address, "PQ210", record), c.outcome) << c.address;
        expectedOpened += c.outcome == MgSendOutcome::kOpened;
        ASSERT_EQ(opener.opened.size(), expectedOpened) << c.address;
    }
    // The opener receives the full ranking address with the payload, and never the bare CGI the
    // user supplied.
    EXPECT_EQ(opener.opened[0],
              mgRankingAddress("http://ranking.example/rdiv.cgi", "PQ210", record));

    // With the opener declining, an accepted web address gives kNotOpened. This keeps an opener
    // failure apart from kRefused, which comes from the address check.
    opener.accept = false;
    EXPECT_EQ(mgSendToRanking("http://ranking.example/", "PQ210", record),
              MgSendOutcome::kNotOpened);
}

// Runs the slide with a timer that fires every millisecond from `start`
// until it has ended; returns (time, frame) of every frame drawn and the time
// the whole table was shown.
struct SlideRun {
    std::vector<std::pair<uint32_t, MgSlideFrame>> frames;
    uint32_t wholeTableAt = 0;
};

// Time advances 1 ms per step in uint32_t, so it wraps the same way the tick count does. An empty
// stopAt never equals now, so no stop is requested. The loop only ends once the slide reports
// kIdle.
SlideRun runSlide(MgSlideIn& slide, uint32_t start, std::optional<uint32_t> stopAt = {})
{
    SlideRun run;
    for (uint32_t now = start; slide.state() != MgAnimationState::kIdle; ++now) {
        if (now == stopAt) slide.requestStop();
        switch (slide.advance(now)) {
        case MgSlideIn::Due::kFrame: run.frames.emplace_back(now, slide.frame()); break;
        case MgSlideIn::Due::kWholeTable: run.wholeTableAt = now; break;
        default: break;
        }
    }
    return run;
}

TEST(SlideIn, WaitsThenSlidesTwelveFramesThenShowsTheTable)
{
    MgSlideIn slide;
    const uint32_t start = 0xFFFFFF00u;  // the tick count wraps during the slide
    ASSERT_TRUE(slide.start(start));
    EXPECT_EQ(slide.state(), MgAnimationState::kRunning);
    EXPECT_FALSE(slide.start(start));
    // Ten ms into the wait, 140 ms remain before the first frame is due at start + 150.
    EXPECT_EQ(slide.msUntilDue(start + 10), 140u);

    const SlideRun run = runSlide(slide, start);
    ASSERT_EQ(run.frames.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        // Frame i is due at start + 150 + 20·i, and this sum wraps past zero partway through. Each
        // frame shows 17 more rows while the top rises by 17, so top + rows stays at the table
        // height of 232. Frame 11, for example, has top 28 and 204 rows.
        EXPECT_EQ(run.frames[i].first, start + 150 + 20 * uint32_t(i)) << i;
        EXPECT_EQ(run.frames[i].second.top, 215 - 17 * i) << i;
        EXPECT_EQ(run.frames[i].second.rows, 17 * (i + 1)) << i;
        EXPECT_EQ(run.frames[i].second.top + run.frames[i].second.rows, 232) << i;
    }
    EXPECT_EQ(run.frames.back().second.top, 28);
    // The whole table comes one 20 ms interval after the last frame: 150 + 240 ms after start.
    EXPECT_EQ(run.wholeTableAt, start + 150 + 12 * 20);
    EXPECT_EQ(slide.state(), MgAnimationState::kIdle);
}

TEST(SlideIn, AFrameLastsAtLeastTwentyMsFromWhenItWasDrawn)
{
    MgSlideIn slide;
    slide.start(0);
    // Here the first frame is drawn 20 ms late, at 170. The next frame is due 20 ms after that
    // draw, at 190, and not at 170 as the original schedule would give. Its top is 215 − 17 = 198.
    EXPECT_EQ(slide.advance(170), MgSlideIn::Due::kFrame);  // a late timer: the first frame
    EXPECT_EQ(slide.advance(189), MgSlideIn::Due::kNothing);
    EXPECT_EQ(slide.msUntilDue(189), 1u);
    EXPECT_EQ(slide.advance(190), MgSlideIn::Due::kFrame);
    EXPECT_EQ(slide.frame().top, 198);
}

TEST(SlideIn, AStopEndsTheSlideWithoutTheWholeTable)
{
    const struct {
        const char* what;
        uint32_t stopAt;
        size_t framesDrawn;
    } cases[] = {
        {"during the first wait", 100, 0},
        {"during the fourth frame", 150 + 3 * 20 + 5, 4},
        {"during the last frame", 150 + 11 * 20 + 19, 12},
    };
    for (const auto& c : cases) {
        MgSlideIn slide;
        slide.start(0);
        const SlideRun run = runSlide(slide, 0, c.stopAt);
        EXPECT_EQ(run.frames.size(), c.framesDrawn) << c.what;
        EXPECT_EQ(run.wholeTableAt, 0u) << c.what;
        EXPECT_EQ(slide.state(), MgAnimationState::kIdle) << c.what;
        // A stopped slide is back at kIdle, so start accepts a new run.
        EXPECT_TRUE(slide.start(1000)) << c.what << ": a new slide may start";
    }
}

TEST(DialogUnits, ScaleEachCoordinateAndSizeRoundingToTheNearestPixel)
{
    // mgMulDiv rounds halves away from zero. 211·7/4 = 369.25 gives 369, 217·12/8 = 325.5 gives
    // 326, and −15/2 = −7.5 gives −8.
    EXPECT_EQ(mgMulDiv(211, 7, 4), 369);   // 369.25
    EXPECT_EQ(mgMulDiv(217, 12, 8), 326);  // 325.5 rounds up
    EXPECT_EQ(mgMulDiv(-5, 3, 2), -8);     // -7.5 rounds away from zero
    EXPECT_EQ(mgBaseUnitFromLetters(364), 7);
    EXPECT_EQ(mgBaseUnitFromLetters(337), 6);

    const MgDialogBaseUnits base{7, 12};
    const MgControlTemplate& send = kMgHighScoreTemplate.controls[1];
    ASSERT_EQ(send.id, kMgIdSend);
    // Each of the Send button's template values is scaled on its own with base units 7 and 12 and
    // rounded to a whole pixel.
    EXPECT_EQ(mgDialogRect(send.x, send.y, send.width, send.height, base),
              (MgPixelRect{250, 255, 88, 23}));
}

}  // namespace
