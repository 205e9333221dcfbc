// `porotta-tool round --replay-out` and `porotta-tool replay show|verify` as
// separate processes, the way a player or a ranking server uses them.

#include "common/won_round_script.h"
#include "round_tool.h"

namespace roundtest {
namespace {

// The round runner, path, readFile and the scratch folder come from RoundToolTest; this adds a way
// to run the replay subcommands.
class ReplayToolTest : public RoundToolTest {
protected:
    // Runs `porotta-tool ARGS` in the scratch folder; ARGS may hold a pipe
    // into the tool again, spelt TOOL.
    ToolRun tool(std::string args)
    {
        // Every TOOL is replaced with the quoted tool path, so both sides of a pipe run the same
        // binary.
        for (size_t at; (at = args.find("TOOL")) != std::string::npos;)
            args.replace(at, 4, "'" + tool_ + "'");
        // The command line goes through a shell in the scratch folder; the quotes keep a tool path
        // that contains spaces as one word.
        return runInScratch("'" + tool_ + "' " + args);
    }
};

TEST_F(ReplayToolTest, ARecordedRoundVerifiesAndItsScriptRecordsItAgain)
{
    const ToolRun round = run(wonRoundScript(), "--replay-out won.pqr --trace t.csv");
    ASSERT_EQ(0, round.exitCode) << round.err;
    EXPECT_EQ("result 30.99 4294936303\n", round.out);

    const ToolRun verified = tool("replay verify won.pqr");
    EXPECT_EQ(0, verified.exitCode) << verified.err;
    EXPECT_EQ("verified 30.99 4294936303\n", verified.out);

    // "show" prints a script, and "-" makes round read it from standard input. The byte comparison
    // below requires that script to record an identical replay.
    const ToolRun again = tool("replay show won.pqr | TOOL round --replay-out again.pqr -");
    EXPECT_EQ(0, again.exitCode) << again.err;
    EXPECT_EQ("result 30.99 4294936303\n", again.out);
    EXPECT_TRUE(readFile(path("won.pqr")) == readFile(path("again.pqr")));
}

TEST_F(ReplayToolTest, ARunWithoutAFinishedRoundWritesNoFile)
{
    // A script that never finishes a round exits 1 and leaves neither the replay nor the trace
    // behind.
    const ToolRun r = run("0 start\n100 pause\n", "--replay-out r.pqr --trace t.csv");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("no round was played to its end")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("r.pqr")));
    EXPECT_FALSE(std::filesystem::exists(path("t.csv")));
    // Naming the same file for two outputs exits with 2, not the 1 of a failed run.
    EXPECT_EQ(2, run(wonRoundScript(), "--replay-out same.out --trace same.out").exitCode);
}

TEST_F(ReplayToolTest, DamagedShortAndForeignFilesAreNotVerified)
{
    ASSERT_EQ(0, run("0 start\n1616 down\n3000 up\n4000 reset\n", "--replay-out r.pqr").exitCode);
    const std::string good = readFile(path("r.pqr"));
    std::string flipped = good;
    // Flipping one bit in the middle must be caught by the checksum.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    std::string version2 = good;
    // Byte 4 is the format version, as the expected message for this case shows.
    version2[4] = 2;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"flipped.pqr", flipped, "damaged: its checksum does not match"},
        {"short.pqr", good.substr(0, good.size() - 1), "damaged"},
        {"v2.pqr", version2, "replay format version 2; this program reads version 1 only"},
        {"script.txt", wonRoundScript(), "not a replay file"},
    };
    for (const auto& c : cases) {
        std::ofstream(path(c.name), std::ios::binary) << c.bytes;
        // Verify and show refuse each bad file in the same way: exit 1, nothing on standard
        // output, and the file's name with the reason on standard error.
        for (const char* command : {"verify", "show"}) {
            const ToolRun r = tool(std::string("replay ") + command + " " + c.name);
            EXPECT_EQ(1, r.exitCode) << c.name;
            EXPECT_EQ("", r.out) << c.name;
            EXPECT_NE(std::string::npos, r.err.find(std::string(c.name) + ": " + c.reason))
                << r.err;
        }
    }
    // "-" reads the replay from standard input; a round that ended in a reset verifies as
    // "verified reset".
    EXPECT_EQ("verified reset\n", tool("replay verify - <r.pqr").out);
    // With no file named, replay verify exits 2.
    EXPECT_EQ(2, tool("replay verify").exitCode);
}

}  // namespace
}  // namespace roundtest
