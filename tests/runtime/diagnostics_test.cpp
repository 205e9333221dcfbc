/*
 * Checks how errors and traces are reported. klError joins routine and message with " : ", keeps
 * the box text within 255 bytes without splitting a UTF-8 character, blanks the game area, shows a
 * warning box, posts a close and destroys the window. With no host or window it prints the same
 * text to stderr instead. forceQuit hides the main window before its error box. klTrace writes to
 * stderr only while PQ_TRACE is set and returns the formatted length, capped at 1023.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/module_fixture.h"

namespace {

using Events = std::vector<std::string>;

TEST_F(ModuleTest, ErrorShowsTheJoinedTextThenClosesAndQuits)
{
    // One window in both roles shows the order of box, close and quit.
    host.setMainWindow(&host.gameWindow);
    EXPECT_EQ(klError("klLoadObject", "object table over flow"), 0);

    pq::HeadlessWindow& w = host.gameWindow;
    ASSERT_EQ(w.boxes.size(), 1u);
    EXPECT_EQ(w.boxes[0].text, "klLoadObject : object table over flow");
    EXPECT_EQ(w.boxes[0].caption, "Error");
    EXPECT_EQ(w.boxes[0].icon, pq::BoxIcon::Warning);
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].id, pq::msg::Close);
    EXPECT_EQ(w.posted[0].window, &w);
    // At least five events are needed before the last five are sliced off; with fewer, the
    // iterator arithmetic would run before begin.
    ASSERT_GE(w.events.size(), 5u);
    // The game area was blanked (two presents) before the box.
    EXPECT_EQ(Events(w.events.end() - 5, w.events.end()),
              (Events{"present", "present", "box Error", "post 16", "destroy"}));
}

TEST_F(ModuleTest, ForceQuitWithAMessageHidesBoxesThenDestroys)
{
    EXPECT_EQ(host.forceQuit("壊れています"), 1);
    pq::HeadlessWindow& m = host.mainWindow;
    EXPECT_EQ(m.events, (Events{"hide", "box 強制終了", "destroy"}));
    EXPECT_EQ(m.boxes[0].text, "壊れています");
    EXPECT_EQ(m.boxes[0].icon, pq::BoxIcon::Error);
    EXPECT_EQ(host.forceQuit(nullptr), 0);  // already gone
}

struct CutCase {
    std::string routine;
    std::string message;
    size_t length;  // of the box text
    std::string ending;
};

class ErrorTextCut : public ModuleTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ErrorTextCut, StaysInside255BytesOnACharacterBoundary)
{
    klError(GetParam().routine.c_str(), GetParam().message.c_str());
    ASSERT_EQ(host.gameWindow.boxes.size(), 1u);
    const std::string& text = host.gameWindow.boxes[0].text;
    EXPECT_EQ(text.size(), GetParam().length);
    EXPECT_EQ(text.substr(text.size() - GetParam().ending.size()), GetParam().ending);
}

// Worked lengths: 250 r's plus " : " is 253 bytes. Adding "x" gives 254, while "xyz" would give
// 256 and so loses its last byte. A 300-byte routine alone is cut to 255 r's.
INSTANTIATE_TEST_SUITE_P(Lengths, ErrorTextCut,
                         ::testing::Values(CutCase{std::string(300, 'r'), "m", 255, "rrr"},
                                           CutCase{std::string(250, 'r'), "x", 254, " : x"},
                                           CutCase{std::string(250, 'r'), "xyz", 255, " : xy"},
                                           // "日" is 3 bytes: 253 + 3 > 255, so it goes whole
                                           CutCase{std::string(250, 'r'), "日本", 253, "r : "},
                                           CutCase{std::string(248, 'r'), "日本", 254, " : 日"}));

TEST(Diagnostics, ErrorWithoutWindowOrHostGoesToStderr)
{
    // No fixture runs here, so no host is installed. The game window is cleared for this test and
    // put back afterwards so later tests still find it.
    ASSERT_EQ(klHost, nullptr);
    pq::GameWindow* saved = klGameWindow;
    klGameWindow = nullptr;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(klError("klSoundInit", "no device"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "klSoundInit : no device\n");
    klGameWindow = saved;
}

TEST(Diagnostics, TraceWritesOnlyWhenAskedAndCutsLongLines)
{
    unsetenv("PQ_TRACE");
    ::testing::internal::CaptureStderr();
    // Without PQ_TRACE nothing is written, yet the return is still the formatted length: "dc
    // 32bit\n" is 9 bytes.
    EXPECT_EQ(klTrace("dc %dbit\n", 32), 9);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    setenv("PQ_TRACE", "1", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(klTrace("Stop%d\n", 1), 6);
    const std::string longArg(2000, 'x');
    // A 2000-byte argument is cut to 1023 bytes, both in the return and on stderr, and no newline
    // is added.
    EXPECT_EQ(klTrace("%s", longArg.c_str()), 1023);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Stop1\n" + std::string(1023, 'x'));
    unsetenv("PQ_TRACE");
}

}  // namespace
