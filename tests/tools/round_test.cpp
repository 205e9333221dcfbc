// Whole rounds of the real game through `porotta-tool round`.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/won_round_script.h"
#include "round/round_session.h"
#include "round_tool.h"

namespace roundtest {
namespace {

// The won round of common/won_round_script.h, with more lines after it.
std::string successScript(const std::string& extra = "") { return wonRoundScript() + extra; }

// Quick full swallows one after the other: the pressure grows by 7 % and a
// swallow each time and passes the limit after the thirteenth (at 5360 ms).
std::string spewScript()
{
    std::string s = "0 start\n";
    for (int k = 0; k < 13; ++k)
        s += std::to_string(1616 + 288 * k) + " down\n" + std::to_string(1616 + 288 * k + 272) +
             " up\n";
    return s;
}

// Rows of the trace as fields.
std::vector<std::vector<std::string>> traceRows(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        for (std::string v; std::getline(f, v, ',');) fields.push_back(v);
        rows.push_back(fields);
    }
    return rows;
}

enum Column { kStep, kMs, kPlayState, kFrame, kModelState, kPace, kDrunk, kGulp, kPressure };

// Pixels of the frame that differ from the atlas rectangle drawn at (x, y);
// transparent atlas pixels are not compared.
int differences(const Picture& frame, const Atlas& atlas, int x, int y, int l, int t, int r, int b)
{
    int n = 0;
    for (int ay = t; ay < b; ++ay)
        for (int ax = l; ax < r; ++ax)
            if (atlas.index(ax, ay) != 0 &&
                frame.at(x + ax - l, y + ay - t) != atlas.colour(ax, ay))
                ++n;
    return n;
}

using RoundTest = RoundToolTest;

TEST_F(RoundTest, SuccessReportsTheTimeDerivedByHand)
{
    const ToolRun r = run(successScript(), "--trace trace.csv");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("result 30.99 4294936303\n", r.out);
    const auto rows = traceRows(readFile(path("trace.csv")));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ("350", rows.back()[kDrunk]);
    EXPECT_EQ("4", rows.back()[kModelState]);
    EXPECT_EQ("0", rows.back()[kPlayState]);  // back to the title after the report
    EXPECT_EQ("0", rows.back()[kPace]);
}

TEST_F(RoundTest, SpewEndsTheRoundAsAFailure)
{
    const ToolRun r = run(spewScript(), "--trace trace.csv --sounds sounds.txt");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("fail spew\n", r.out);
    const auto rows = traceRows(readFile(path("trace.csv")));
    EXPECT_EQ("3", rows.back()[kModelState]);
    EXPECT_GT(std::stod(rows.back()[kPressure]), 160.0);
    const std::string sounds = readFile(path("sounds.txt"));
    EXPECT_NE(std::string::npos, sounds.find(" play spew.wav\n"));
    EXPECT_NE(std::string::npos, sounds.find(" play pu.wav\n"));
    EXPECT_EQ(std::string::npos, sounds.find("puha.wav"));
}

// Holding the button never spews; the 60 seconds run out at the first step
// at or after 1600 + 60000 ms: step 3851. The pointer waits in a corner, off
// the pictures the frame is checked against.
TEST_F(RoundTest, TimeoutShows5999)
{
    const ToolRun r =
        run("0 start\n0 move 380 280\n1616 down\n", "--trace trace.csv --frame 3851:end.png");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("fail timeout\n", r.out);
    const auto rows = traceRows(readFile(path("trace.csv")));
    ASSERT_GE(rows.size(), 3851u);
    EXPECT_EQ("61600", rows[3850][kMs]);
    EXPECT_EQ("4", rows[3850][kPlayState]);
    EXPECT_EQ("3", rows[3849][kPlayState]);

    const Atlas atlas = Atlas::load();
    const Picture frame = decodePng(readFile(path("end.png")));
    ASSERT_EQ(400, frame.width);
    EXPECT_EQ(0, differences(frame, atlas, 114, 10, 5 * 33, 1240, 6 * 33, 1277));
    EXPECT_EQ(0, differences(frame, atlas, 147, 10, 9 * 33, 1240, 10 * 33, 1277));
    EXPECT_EQ(0, differences(frame, atlas, 188, 18, 9 * 26, 1277, 10 * 26, 1306));
    EXPECT_EQ(0, differences(frame, atlas, 214, 18, 9 * 26, 1277, 10 * 26, 1306));
    EXPECT_EQ(0, differences(frame, atlas, 143, 87, 200, 160, 300, 320));  // the spewing pose
}

// A pause from 20008 to 30008 ms: no step runs in between, and the ten
// seconds count neither for the 60-second limit nor for the steps. After the
// unpause (whose own pass is a step) steps fall at 30008 + 16 m; the limit is
// reached once the tick count passes 1600 + 10000 + 60000 = 71600: 71608.
TEST_F(RoundTest, PauseFreezesStepsAndTimer)
{
    const ToolRun r = run("0 start\n1616 down\n20008 pause\n30008 pause\n", "--trace trace.csv");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("fail timeout\n", r.out);
    const auto rows = traceRows(readFile(path("trace.csv")));
    int lastFrame = -1;
    std::string timeoutMs;
    for (const auto& row : rows) {
        const long ms = std::stol(row[kMs]);
        EXPECT_FALSE(ms > 20008 && ms < 30008) << "a step ran while paused, at " << ms;
        if (row[kPlayState] == "3") {
            const int frame = std::stoi(row[kFrame]);
            if (lastFrame >= 0) {
                EXPECT_EQ(lastFrame + 1, frame) << "at " << ms;
            }
            lastFrame = frame;
        }
        if (row[kPlayState] == "4" && timeoutMs.empty()) timeoutMs = row[kMs];
    }
    EXPECT_EQ("71608", timeoutMs);
}

TEST_F(RoundTest, StopsReportNothing)
{
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"reset during READY", "0 start\n500 reset\n"},
        {"reset while paused in READY", "0 start\n500 pause\n900 reset\n"},
        {"reset during the finish picture", successScript("34000 reset\n")},
        {"reset during the failure picture", "0 start\n1616 down\n63000 reset\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run(c.script);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("none\n", r.out);
    }
}

TEST_F(RoundTest, RoundsFollowOneAnother)
{
    // A click on the title starts the second round; its READY starts over.
    const ToolRun r =
        run("0 start\n500 reset\n1000 down\n1001 up\n2616 down\n", "--sounds sounds.txt");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("fail timeout\n", r.out);
}

TEST_F(RoundTest, TitleThenPlaySceneAtEveryDepth)
{
    const Atlas atlas = Atlas::load();
    ASSERT_EQ(1432, atlas.height);
    for (const char* bits : {"32", "8", "16"}) {
        SCOPED_TRACE(bits);
        const ToolRun r =
            run("0 start\n", std::string("--display-bits ") + bits +
                                 " --until-ms 800 --frame 1:title.png --frame 40:play.png");
        ASSERT_EQ(0, r.exitCode) << r.err;
        const Picture title = decodePng(readFile(path("title.png")));
        const Picture play = decodePng(readFile(path("play.png")));
        ASSERT_EQ(300, title.height);
        if (std::string(bits) == "16")
            continue;  // 5-6-5 drops low bits: compared only for exact depths
        // The title everywhere but under the pointer at (200, 150).
        int titleDiff = differences(title, atlas, 0, 0, 0, 940, 400, 1090) +
                        differences(title, atlas, 0, 166, 0, 1106, 400, 1240);
        EXPECT_EQ(0, titleDiff);
        // The play background left of the character.
        EXPECT_EQ(0, differences(play, atlas, 0, 250, 0, 890, 140, 940));
        EXPECT_EQ(0,
                  differences(play, atlas, 143, 87, 0, 0, 100, 35));  // standing, above the banner
    }
}

TEST_F(RoundTest, PointerSpriteFollowsTheMouse)
{
    const Atlas atlas = Atlas::load();
    const ToolRun r = run("100 move 37 251\n200 rdown\n",
                          "--until-ms 300 --frame 8:moved.png --frame 14:pressed.png");
    ASSERT_EQ(0, r.exitCode) << r.err;
    const Picture moved = decodePng(readFile(path("moved.png")));
    const Picture pressed = decodePng(readFile(path("pressed.png")));
    EXPECT_EQ(0, differences(moved, atlas, 37, 251, 300, 624, 316, 640));
    EXPECT_EQ(0, differences(pressed, atlas, 37, 251, 316, 624, 332, 640));
    // The right button started the game: the title is gone.
    EXPECT_EQ(0, differences(pressed, atlas, 60, 250, 60, 890, 140, 940));
}

TEST_F(RoundTest, SoundsAreLoggedByStep)
{
    const ToolRun r = run(successScript(), "--sounds sounds.txt");
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string sounds = readFile(path("sounds.txt"));
    EXPECT_EQ(0u, sounds.find("18 play ready.wav\n101 play go.wav\n101 play bgm.wav loop\n"
                              "102 stop gokkun.wav\n222 play gokkun.wav\n"));
    EXPECT_NE(std::string::npos, sounds.find("2038 stop bgm.wav\n2038 play puha.wav\n"));
}

TEST_F(RoundTest, SameInputGivesTheSameBytes)
{
    const std::string options = "--trace t.csv --sounds s.txt --frame 500:f.png --display-bits 8";
    const ToolRun first = run(spewScript(), options);
    ASSERT_EQ(0, first.exitCode) << first.err;
    const std::string trace = readFile(path("t.csv"));
    const std::string sounds = readFile(path("s.txt"));
    const std::string frame = readFile(path("f.png"));
    const ToolRun second = run(spewScript(), options);
    EXPECT_EQ(first.out, second.out);
    EXPECT_TRUE(trace == readFile(path("t.csv")));
    EXPECT_TRUE(sounds == readFile(path("s.txt")));
    EXPECT_TRUE(frame == readFile(path("f.png")));
}

TEST_F(RoundTest, BadInputExitsTwoAndWritesNothing)
{
    const char* scripts[] = {"0 start\n5 fly\n", "10 start\n5 down\n", "0 move 3\n",
                             "123456789012 start\n"};
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const ToolRun r = run(script, "--trace t.csv --sounds s.txt --frame 1:f.png");
        EXPECT_EQ(2, r.exitCode);
        EXPECT_EQ("", r.out);
        EXPECT_NE(std::string::npos, r.err.find("script.txt: line ")) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path("t.csv")));
        EXPECT_FALSE(std::filesystem::exists(path("s.txt")));
        EXPECT_FALSE(std::filesystem::exists(path("f.png")));
    }
    EXPECT_EQ(2, run("0 start\n", "--display-bits 9").exitCode);
}

TEST_F(RoundTest, UnwritableOutputsAreFailuresWithoutFiles)
{
    std::filesystem::create_directory(path("folder.png"));
    const struct {
        const char* options;
        const char* error;
    } cases[] = {
        {"--until-ms 100 --trace t.csv --frame 50:f.png", "step 50 was never drawn"},
        {"--until-ms 100 --trace t.csv --frame 1:folder.png", "can't write folder.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const ToolRun r = run("0 start\n", c.options);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find(c.error)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path("t.csv")));
        EXPECT_FALSE(std::filesystem::exists(path("t.csv.part")));
    }
}

// Outputs never follow another user's link, and what is not a regular file
// (a FIFO, a link to /dev/null) is written into, not replaced.
TEST_F(RoundTest, OutputsNeitherFollowForeignLinksNorReplaceSpecialFiles)
{
    std::ofstream(path("victim.txt")) << "keep me";
    std::filesystem::create_symlink(path("victim.txt"), path("planted.csv"));
    const bool foreignLink = ::lchown(path("planted.csv").c_str(), 65534, 65534) == 0;
    std::filesystem::create_symlink("/dev/null", path("null.csv"));
    ASSERT_EQ(0, ::mkfifo(path("pipe.csv").c_str(), 0600));
    FifoReader reader(path("pipe.csv"));

    const ToolRun r = run("0 start\n", "--until-ms 50 --trace pipe.csv --sounds null.csv");
    const std::string piped = reader.text();
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, piped.rfind(kRoundTraceHeader, 0)) << piped.substr(0, 80);
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.csv")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("null.csv")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    if (foreignLink) {  // only root can give a link away
        const ToolRun planted = run("0 start\n", "--until-ms 50 --trace planted.csv");
        EXPECT_EQ(1, planted.exitCode);
        EXPECT_NE(std::string::npos, planted.err.find("link of another user")) << planted.err;
        EXPECT_EQ("keep me", readFile(path("victim.txt")));
        EXPECT_TRUE(std::filesystem::is_symlink(path("planted.csv")));
    }
    // Nothing but what the test made is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"err.txt", "null.csv", "out.txt", "pipe.csv",
                                               "planted.csv", "script.txt", "victim.txt"}));
}

// A long temporary folder still gives a whole game (the atlas path once
// passed a palette cap and the scene stayed black); one too long for the
// game's names fails with a message that says so.
TEST_F(RoundTest, LongTemporaryFoldersWorkOrFailClearly)
{
    const std::filesystem::path longTmp = path(std::string(150, 't'));
    std::filesystem::create_directory(longTmp);
    const std::string script = "0 start\n1616 down\n1800 up\n";
    const ToolRun works = run(script, "", "TMPDIR=" + longTmp.string());
    EXPECT_EQ(0, works.exitCode) << works.err;
    EXPECT_EQ("fail timeout\n", works.out);

    const ToolRun fails = run(script, "", "TMPDIR=" + std::string(300, 'x'));
    EXPECT_EQ(1, fails.exitCode);
    EXPECT_NE(std::string::npos, fails.err.find("the temporary folder (TMPDIR) is too long"))
        << fails.err;
}

TEST_F(RoundTest, NoRoundPrintsNone)
{
    const ToolRun r = run("# nothing happens\n");
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ("none\n", r.out);
}

}  // namespace
}  // namespace roundtest
