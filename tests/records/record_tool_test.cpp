// porotta-tool record: encode/decode through pipes and show of the current
// user's record (the user being a temporary configuration folder).
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>
#include <cstdio>

#include "platform/qt/profile_store_qt.h"
#include "record_samples.h"
#include "temp_config_home.h"

namespace {

// exitCode stays -1 when the tool did not exit normally, for example when a signal ended it.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs `porotta-tool record <args>` with `input` on standard input.
ToolRun runTool(const std::string& args, const std::string& input, const TempConfigHome& home)
{
    // popen gives only one direction, so standard input comes from a file in the temporary folder,
    // and standard error goes to another file that is read after pclose.
    const std::string inputPath = home.folder() + "/stdin";
    writeTextFile(inputPath, input);
    // XDG_CONFIG_HOME is set again on the command line so the tool reads the test's folder.
    // PQ_TOOL must be set here, because SetUp skips any test without it.
    const std::string command = "XDG_CONFIG_HOME='" + home.folder() + "' '" +
                                std::getenv("PQ_TOOL") + "' record " + args + " < '" + inputPath +
                                "' 2>'" + home.folder() + "/stderr'";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, {}, {}};
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = pclose(pipe);
    // WEXITSTATUS means something only when WIFEXITED holds.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = readTextFile(home.folder() + "/stderr");
    return run;
}

class RecordTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also skips the test body.
        if (!std::getenv("PQ_TOOL"))
            GTEST_SKIP() << "PQ_TOOL (the porotta-tool to run) is set by ctest";
    }
    // Constructed for each test, so each test starts with an empty configuration folder.
    TempConfigHome home;
};

TEST_F(RecordTool, EncodeAndDecodeAreInverse)
{
    const MgInfo record = sampleRecord();
    // These are the record's bytes as they lie in memory, which is what `encode` reads from
    // standard input.
    const std::string raw(reinterpret_cast<const char*>(&record), sizeof record);
    const ToolRun encoded = runTool("encode", raw, home);
    EXPECT_EQ(encoded.exitCode, 0);
    EXPECT_EQ(encoded.out, encodeRecord(record) + "\n");
    // encode's output, with its newline, goes to decode unchanged, so decode must accept the
    // trailing newline.
    const ToolRun decoded = runTool("decode", encoded.out, home);
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.out, raw);
}

TEST_F(RecordTool, DecodeRefusesTextsThatAreNotARecord)
{
    const std::string valid = encodeRecord(sampleRecord());
    // The texts are empty, not an encoding, missing their first two characters, with the first
    // character replaced by '0', and a well-formed encoding of only 10 bytes. Each must give exit
    // code 1 and no output.
    uint8_t small[10] = {};
    for (const std::string& text : {std::string(), std::string("garbage"), valid.substr(2),
                                    std::string("0").append(valid, 1), MgEncode(small, 10)}) {
        const ToolRun run = runTool("decode", text, home);
        EXPECT_EQ(run.exitCode, 1) << text;
        EXPECT_EQ(run.out, "") << text;
    }
    // encode also fails when its input is shorter than a record.
    EXPECT_EQ(runTool("encode", "too short", home).exitCode, 1);
}

TEST_F(RecordTool, ShowPrintsTheStoredRecordAsJson)
{
    // The store writes under XDG_CONFIG_HOME, which `home` has pointed at its folder. That puts
    // the profile at makerFolder()/ポロッタ.conf.
    pq::DesktopProfileStore store("MORU-PIKOTA", "ポロッタ");
    ASSERT_TRUE(MgSaveRecord(store, "PQ210", sampleRecord()));
    const ToolRun run = runTool("show", "", home);
    EXPECT_EQ(run.exitCode, 0);
    // "hex" holds the bytes of stampTick 0x01020304, then stampTime 0x0A0B0C0D, lowest byte first.
    // The values are the complemented scores printed as unsigned decimals. The trailing "\n  ]"
    // checks that rank 2 is the last row. stampFile is null while no wconf.ini exists.
    for (const char* expected :
         {"\"hex\": \"040302010D0C0B0A\"", "\"window\": {\"x\": -12, \"y\": 345}",
          "\"totalClicks\": 4000000000", "\"totalPlayMs\": 123456", "\"playerName\": \"ぽろった\"",
          "\"stampFile\": null",
          "{\"rank\": 1, \"text\": \"12.34\", \"name\": \"たろう\", \"value\": 4294954955}",
          "{\"rank\": 2, \"text\": \"15.00\", \"name\": \"Bob\", \"value\": 4294952295}\n  ]"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

TEST_F(RecordTool, ShowKeepsItsOutputUtf8WhenTheStampFileIsNot)
{
    pq::DesktopProfileStore store("MORU-PIKOTA", "ポロッタ");
    ASSERT_TRUE(MgSaveRecord(store, "PQ210", sampleRecord()));
    // The stamp value is "04" followed by three bytes that are not valid UTF-8. The expected
    // output has each of the three replaced by U+FFFD (EF BF BD).
    writeTextFile(home.makerFolder() + "/wconf.ini", "[vertical settings]\nPQ210=04\xFF\xE3\x81\n");
    const ToolRun run = runTool("show", "", home);
    EXPECT_EQ(run.exitCode, 0);
    const std::string expected = "\"stampFile\": \"04\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
}

// A profile that can't be read is named for what it is, not just "missing".
TEST_F(RecordTool, ShowSaysWhatKeepsTheProfileFromBeingRead)
{
    const std::string profile = home.makerFolder() + "/ポロッタ.conf";
    // Nothing is saved yet, so the error names the profile's path as missing.
    EXPECT_NE(runTool("show", "", home).err.find(profile + " is missing"), std::string::npos);
    std::filesystem::create_directories(profile);
    ToolRun run = runTool("show", "", home);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(profile + " is a folder, not a file"), std::string::npos) << run.err;
    std::filesystem::remove(profile);
    // A bound Unix socket leaves a file at the profile path that is neither a folder nor a regular
    // file. The size check comes first because strcpy writes into the fixed sun_path array.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(profile.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, profile.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    run = runTool("show", "", home);
    EXPECT_NE(run.err.find(profile + " is not a regular file"), std::string::npos) << run.err;
    close(fd);
}

TEST_F(RecordTool, ShowFailsWhenTheTextIsMissingOrDoesNotDecode)
{
    EXPECT_EQ(runTool("show", "", home).exitCode, 1);
    pq::DesktopProfileStore store("MORU-PIKOTA", "ポロッタ");
    // A text that does not decode to a record: show must fail and print nothing.
    store.writeProfileString(kMgProfileSection, "PQ210", "ABCDEF");
    const ToolRun run = runTool("show", "", home);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
}

TEST_F(RecordTool, ClearScoresEmptiesTheTableAndKeepsTheRest)
{
    pq::DesktopProfileStore store("MORU-PIKOTA", "ポロッタ");
    ASSERT_TRUE(MgSaveRecord(store, "PQ210", sampleRecord()));
    // A second key in another section shows that clear-scores rewrites only the record.
    ASSERT_TRUE(store.writeProfileString(kMgOptionsSection, "volume", "40"));
    const ToolRun run = runTool("clear-scores", "", home);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    MgInfo expected = sampleRecord();
    // The expected record zeroes the whole score table and keeps every other field of the sample.
    std::memset(expected.scores, 0, sizeof expected.scores);
    EXPECT_EQ(store.readProfileString(kMgProfileSection, "PQ210"), encodeRecord(expected));
    EXPECT_EQ(store.readProfileString(kMgOptionsSection, "volume"), "40");

    // Nothing stored: nothing to clear, and no file is made.
    std::filesystem::remove(store.profilePath());
    // With the profile removed, clear-scores exits 1 and must not create the file.
    EXPECT_EQ(runTool("clear-scores", "", home).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(store.profilePath()));
}

}  // namespace
