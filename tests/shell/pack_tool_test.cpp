// porotta-tool pack, run as the program it is, against the pack embedded in
// this test (the same pack the tool carries).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/scratch_dir.h"
#include "platform/resources.h"
#include "shell/pack_format.h"

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

ToolRun runTool(const std::string& args)
{
    ToolRun r;
    const std::string command = std::string(PQ_TOOL_PATH) + " " + args + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

pq::ResourceBytes embedded() { return *pq::findResource(kPackResourceType, kPackResourceId); }

std::vector<MgPackEntryInfo> directory() { return mgReadPackDirectory(embedded()).value(); }

TEST(PackToolTest, ListPrintsOffsetSizeAndNamePerEntry)
{
    std::string expected;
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
    const std::string planted = directory().back().name;
    std::filesystem::create_symlink(dir.path() / "victim", target / planted);

    const ToolRun r = runTool("pack extract " + target.string());
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(std::vector<uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}),
              readBytes(dir.path() / "victim"));
    EXPECT_TRUE(std::filesystem::is_symlink(target / planted));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(target),
                               std::filesystem::directory_iterator()));
}

TEST(PackToolTest, MistakesExitNonzero)
{
    ScratchDir dir;
    const std::string unwritable = (dir.path() / "no" / "such" / "dir").string();
    for (const std::string& args :
         std::vector<std::string>{"pack", "pack nonsense", "pack list extra", "pack extract",
                                  "pack extract " + unwritable}) {
        const ToolRun r = runTool(args);
        EXPECT_NE(0, r.exitCode) << args;
        EXPECT_EQ("", r.out) << args;
    }
}

}  // namespace
