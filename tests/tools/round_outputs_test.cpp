// Where the runner's outputs go and what a failed run leaves: never a file
// through another user's link, all outputs or none, the old file whole when
// the disk fills or a file size limit is reached, and no wait for a FIFO
// reader that never comes.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "round/round_session.h"
#include "round_tool.h"

namespace roundtest {
namespace {

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr size_t kNone = std::string::npos;

// A run long enough for a trace of about 1.1 MB, more than the unpacked pack.
constexpr const char* kLongTrace = "--until-ms 600000 --trace out.csv";

class RoundOutputsTest : public RoundToolTest {
protected:
    // Shares the scratch folder as /tmp is (sticky, everyone may write) and
    // puts a link of another user in it; false when this process can't give
    // a link away (only root can).
    bool plantForeignLink(const std::filesystem::path& target, const std::string& name)
    {
        std::filesystem::permissions(
            dir_, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
        std::filesystem::create_symlink(target, path(name));
        return ::lchown(path(name).c_str(), kOtherUser, kOtherUser) == 0;
    }

    static std::vector<std::string> namesIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Staged copies left behind: the runner's are named ".NAME.XXXXXX".
    static std::vector<std::string> hiddenIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> hidden;
        for (const std::string& name : namesIn(folder))
            if (name[0] == '.') hidden.push_back(name);
        return hidden;
    }
};

// A tmpfs of 64 KiB mounted on `folder` for this process and the tools it
// starts (a mount namespace of its own, so nobody else sees it); only root
// may. Gone with the process, or at unmount().
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& folder) : folder_(folder)
    {
        std::filesystem::create_directory(folder);
        mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

TEST_F(RoundOutputsTest, FoldersReachedThroughAnotherUsersLinkAreRefused)
{
    std::filesystem::create_directories(path("elsewhere/sub"));
    if (!plantForeignLink(path("elsewhere"), "theirs")) GTEST_SKIP() << "needs root";
    std::filesystem::create_directory_symlink(path("elsewhere"), path("mine"));
    const std::string cases[] = {
        "--trace theirs/x.csv",
        "--trace t.csv --frame 1:theirs/sub/f.png",
        "--trace mine/../theirs/x.csv",
        "--sounds " + path("theirs").string() + "/sub/s.txt",
    };
    for (const std::string& options : cases) {
        SCOPED_TRACE(options);
        const ToolRun r = run("0 start\n", "--until-ms 50 " + options);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(kNone, r.err.find("theirs is a link of another user")) << r.err;
        EXPECT_EQ(std::vector<std::string>{"sub"}, namesIn(path("elsewhere")));
        EXPECT_TRUE(namesIn(path("elsewhere/sub")).empty());
        EXPECT_FALSE(std::filesystem::exists(path("t.csv")));
    }
    const ToolRun own = run("0 start\n", "--until-ms 50 --trace mine/x.csv");
    EXPECT_EQ(0, own.exitCode) << own.err;
    EXPECT_EQ(0u, readFile(path("elsewhere/x.csv")).rfind(kRoundTraceHeader, 0));
}

// full.csv leads to /dev/full, which takes nothing; outputs named before and
// after it are left as they were before the run.
TEST_F(RoundOutputsTest, AFailedOutputLeavesEveryOtherAsItWas)
{
    std::filesystem::create_symlink("/dev/full", path("full.csv"));
    const char* const options = "--until-ms 50 --frame 1:a.png --trace full.csv --sounds z.txt";
    for (const bool filesWereThere : {false, true}) {
        SCOPED_TRACE(filesWereThere ? "replacing files" : "new files");
        if (filesWereThere) {
            std::ofstream(path("a.png")) << "old a";
            std::ofstream(path("z.txt")) << "old z";
        }
        const ToolRun r = run("0 start\n", options);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(kNone, r.err.find("can't write full.csv: No space left on device")) << r.err;
        EXPECT_EQ(filesWereThere, std::filesystem::exists(path("a.png")));
        EXPECT_EQ(filesWereThere, std::filesystem::exists(path("z.txt")));
        if (filesWereThere) {
            EXPECT_EQ("old a", readFile(path("a.png")));
            EXPECT_EQ("old z", readFile(path("z.txt")));
        }
        EXPECT_TRUE(hiddenIn(dir_).empty());
    }
}

// out.csv holds a run's trace, or is the user's own link to keep/target.csv
// (on a small disk for the full-disk case). A write cut short must neither
// kill the runner (SIGXFSZ) nor touch the old file, and leaves no staged copy.
TEST_F(RoundOutputsTest, AFileSizeLimitOrAFullDiskKeepsTheOldFile)
{
    const struct {
        const char* name;
        const char* limit;  // run under this file size limit
        bool link;
        bool fullDisk;
        const char* error;
    } cases[] = {
        {"a limit hit while the pack is unpacked", "--fsize=8192", false, false, "File too large"},
        {"a limit hit by the trace", "--fsize=700000", false, false,
         "can't write out.csv: File too large"},
        {"a limit, through the user's link", "--fsize=700000", true, false,
         "can't write out.csv: File too large"},
        {"a full disk, through the user's link", nullptr, true, true,
         "can't write out.csv: No space left on device"},
    };
    const std::string old(3000, 'o');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path("keep"));
        for (const std::string& name : hiddenIn(dir_)) std::filesystem::remove(path(name));
        std::filesystem::remove(path("out.csv"));
        std::optional<SmallDisk> disk;
        if (c.fullDisk && !disk.emplace(path("keep")).mounted()) {
            std::printf("skipped %s: can't mount a file system here\n", c.name);
            continue;
        }
        std::filesystem::create_directories(path("keep"));
        const auto target = c.link ? path("keep/target.csv") : path("out.csv");
        std::ofstream(target) << old;
        if (c.link) std::filesystem::create_symlink("keep/target.csv", path("out.csv"));

        const std::string prefix = c.limit ? std::string("prlimit ") + c.limit : std::string();
        const ToolRun r = run("0 start\n", kLongTrace, prefix);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_NE(kNone, r.err.find(c.error)) << r.err;
        EXPECT_TRUE(old == readFile(target));
        EXPECT_EQ(c.link, std::filesystem::is_symlink(path("out.csv")));
        EXPECT_TRUE(hiddenIn(dir_).empty());
        EXPECT_TRUE(hiddenIn(path("keep")).empty());
    }
}

// Through the user's own link, a whole new file replaces the old one and
// the link stays as it was.
TEST_F(RoundOutputsTest, TheUsersLinkToAFileIsKept)
{
    std::filesystem::create_directory(path("keep"));
    std::ofstream(path("keep/target.csv")) << std::string(3000, 'o');
    std::filesystem::create_symlink("keep/target.csv", path("out.csv"));
    const ToolRun r = run("0 start\n", "--until-ms 50 --trace out.csv");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(path("out.csv")));
    const std::string trace = readFile(path("keep/target.csv"));
    EXPECT_EQ(0u, trace.rfind(kRoundTraceHeader, 0));
    EXPECT_EQ(kNone, trace.find("ooo"));
    EXPECT_TRUE(hiddenIn(path("keep")).empty());
}

// A FIFO that nobody reads fails at once, before the run, and takes the
// other outputs with it; `timeout` ends the runner if it waits instead.
TEST_F(RoundOutputsTest, AFifoNobodyReadsFailsAtOnce)
{
    ASSERT_EQ(0, ::mkfifo(path("pipe.csv").c_str(), 0600));
    const ToolRun r =
        run("0 start\n", "--until-ms 50 --trace pipe.csv --sounds s.txt", "timeout -s KILL 60");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(kNone, r.err.find("can't write pipe.csv: it is a FIFO that nobody is reading"))
        << r.err;
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.csv")));
    EXPECT_EQ((std::vector<std::string>{"err.txt", "out.txt", "pipe.csv", "script.txt"}),
              namesIn(dir_));
}

// A terminal is written into, as before the outputs were opened without
// waiting.
TEST_F(RoundOutputsTest, ATerminalIsWrittenInto)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        GTEST_SKIP() << "no pseudo-terminal here";
    const std::string terminal = ::ptsname(master);
    // Held open here too, so what the runner wrote stays readable after it ends.
    const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);

    const ToolRun r = run("0 start\n", "--until-ms 50 --trace " + terminal);
    EXPECT_EQ(0, r.exitCode) << r.err;
    std::string shown(4096, '\0');
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    const ssize_t n = ::read(master, shown.data(), shown.size());
    shown.resize(n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_EQ(0u, shown.rfind("step,ms,", 0)) << shown;
    ::close(slave);
    ::close(master);
}

}  // namespace
}  // namespace roundtest
