// porotta-tool pack, run as the program it is, against the pack embedded in
// this test (the same pack the tool carries).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/scratch_dir.h"
#include "platform/resources.h"
#include "shell/pack_format.h"

namespace {

// exitCode stays -1 when the tool could not be started or did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// args are pasted into a shell command unquoted. Standard output comes back through the pipe, and
// standard error goes to a file that is read once the tool has finished.
ToolRun runTool(const std::string& args)
{
    ToolRun r;
    const ScratchDir errFolder;
    const auto errFile = errFolder.path() / "err.txt";
    const std::string command = std::string(PQ_TOOL_PATH) + " " + args + " 2>" + errFile.string();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The error file is read only after pclose, when the tool has exited and its output is
    // complete.
    const std::vector<uint8_t> err = readBytes(errFile);
    r.err.assign(err.begin(), err.end());
    return r;
}

// Expected output is derived from this copy of the pack rather than from fixed numbers.
pq::ResourceBytes embedded() { return *pq::findResource(kPackResourceType, kPackResourceId); }

std::vector<MgPackEntryInfo> directory() { return mgReadPackDirectory(embedded()).value(); }

TEST(PackToolTest, ListPrintsOffsetSizeAndNamePerEntry)
{
    std::string expected;
    // The tool should print one line per entry, in directory order: offset, size and name,
    // separated by spaces.
    for (const MgPackEntryInfo& e : directory())
        expected += std::to_string(e.offset) + " " + std::to_string(e.size) + " " + e.name + "\n";
    const ToolRun r = runTool("pack list");
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(expected, r.out);
}

TEST(PackToolTest, RawWritesTheResourceUnchanged)
{
    const ToolRun r = runTool("pack raw");
    EXPECT_EQ(0, r.exitCode);
    const pq::ResourceBytes pack = embedded();
    EXPECT_EQ(pack.size(), r.out.size());
    // out holds chars, so each is compared as an unsigned byte.
    EXPECT_TRUE(std::equal(pack.begin(), pack.end(), r.out.begin(), r.out.end(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
}

TEST(PackToolTest, ExtractWritesEveryEntryAsAFile)
{
    ScratchDir dir;
    const std::string target = (dir.path() / "assets").string();
    EXPECT_EQ(0, runTool("pack extract " + target).exitCode);
    const pq::ResourceBytes pack = embedded();
    for (const MgPackEntryInfo& e : directory()) {
        // Each entry's data is cut from the raw pack at its offset, for its size.
        const auto begin = pack.begin() + static_cast<long>(e.offset);
        EXPECT_EQ(std::vector<uint8_t>(begin, begin + e.size),
                  readBytes(dir.path() / "assets" / e.name))
            << e.name;
    }
}

// A link planted in the folder is neither followed nor replaced: the
// extraction is refused and leaves no file of its own behind.
TEST(PackToolTest, ExtractRefusesNamesAlreadyTaken)
{
    ScratchDir dir;
    const auto target = dir.path() / "assets";
    std::filesystem::create_directory(target);
    std::ofstream(dir.path() / "victim") << "keep me";
    // The name taken is the last entry's, so that the earlier entries have had a chance to be
    // written before the refusal.
    const std::string planted = directory().back().name;
    std::filesystem::create_symlink(dir.path() / "victim", target / planted);

    const ToolRun r = runTool("pack extract " + target.string());
    EXPECT_EQ(1, r.exitCode);
    // The victim keeping its content shows that the link was not followed.
    EXPECT_EQ(std::vector<uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}),
              readBytes(dir.path() / "victim"));
    EXPECT_TRUE(std::filesystem::is_symlink(target / planted));
    // Only the planted link remains, so no entry written before the refusal was left behind.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(target),
                               std::filesystem::directory_iterator()));
}

// In a folder shared as /tmp is, another user's link to a folder (or on the
// way to it) is not followed: the extraction is refused and writes nothing
// where the link leads. The user's own link is followed.
TEST(PackToolTest, ExtractRefusesFoldersThroughAnotherUsersLink)
{
    ScratchDir dir;
    // World-writable with the sticky bit, like a shared temporary folder.
    std::filesystem::permissions(dir.path(),
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const auto elsewhere = dir.path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_symlink(elsewhere, dir.path() / "theirs");
    // Handing a link to another user id needs privilege, so the test is skipped without it.
    if (::lchown((dir.path() / "theirs").c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root";
    std::filesystem::create_symlink(elsewhere, dir.path() / "mine");

    // The routes are the link as the target, the link as the target's parent, and the link reached
    // through mine/.., which passes through theirs whether .. is taken literally or after
    // following mine.
    for (const char* folder : {"theirs", "theirs/assets", "mine/../theirs/assets"}) {
        SCOPED_TRACE(folder);
        const ToolRun r = runTool("pack extract " + (dir.path() / folder).string());
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(std::string::npos, r.err.find("theirs is a link of another user")) << r.err;
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    }
    EXPECT_EQ(0, runTool("pack extract " + (dir.path() / "mine").string()).exitCode);
    EXPECT_EQ(directory().size(),
              static_cast<size_t>(std::distance(std::filesystem::directory_iterator(elsewhere),
                                                std::filesystem::directory_iterator())));
}

// For every subcommand, what could not be written to standard output is a
// failure that says so (the tool no longer dies of SIGPIPE).
TEST(PackToolTest, AFullStandardOutputIsAFailure)
{
    ScratchDir dir;
    const auto err = dir.path() / "err.txt";
    // Every write to /dev/full fails. The third command reads an empty standard input.
    for (const char* args : {"pack list", "pack raw", "round - </dev/null"}) {
        SCOPED_TRACE(args);
        const std::string command =
            std::string(PQ_TOOL_PATH) + " " + args + " >/dev/full 2>" + err.string();
        // std::system is used because standard output goes to /dev/full rather than to a pipe.
        const int status = std::system(command.c_str());
        EXPECT_EQ(1, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        const std::vector<uint8_t> said = readBytes(err);
        EXPECT_NE(std::string::npos, std::string(said.begin(), said.end()).find("standard output"));
    }
}

TEST(PackToolTest, MistakesExitNonzero)
{
    ScratchDir dir;
    // The parents of this folder do not exist, so it cannot be created.
    const std::string unwritable = (dir.path() / "no" / "such" / "dir").string();
    // A missing subcommand, an unknown one, an extra argument, a missing folder and a folder that
    // cannot be created must all fail without printing anything.
    for (const std::string& args :
         std::vector<std::string>{"pack", "pack nonsense", "pack list extra", "pack extract",
                                  "pack extract " + unwritable}) {
        const ToolRun r = runTool(args);
        EXPECT_NE(0, r.exitCode) << args;
        EXPECT_EQ("", r.out) << args;
    }
}

}  // namespace
