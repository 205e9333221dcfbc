// The resource pack object on packs made to measure: unpacking, lookups,
// clearing, and the corrupt packs it must refuse without leaving files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/scratch_dir.h"
#include "platform/resources.h"
#include "platform/temp_files.h"
#include "shell/mg_pack.h"
#include "shell/pack_format.h"

namespace {

constexpr uint32_t kTestPackId = 4242;

// Copies each character as one byte with no terminator added, so an empty string gives an empty
// vector.
std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The name lengths 9 and 7 of the first two entries are what the corrupt-pack test adds to
// kPackEntryHeaderSize to find the later entry headers, so their order and names must stay as they
// are. The last entry has no data, which checks that a zero-size entry is still unpacked.
std::vector<MgPackFile> threeFiles()
{
    return {{"ready.wav", bytesOf("RIFF-ready")},
            {"all.bmp", bytesOf("BM-picture-data")},
            {"go.wav", {}}};
}

// Writes v low byte first, so 0x11223344 becomes 44 33 22 11. The caller must keep offset + 4
// within the pack.
void poke32(std::vector<uint8_t>& pack, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        pack[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Points TMPDIR at a private folder so every file the pack makes is seen.
class PackTest : public ::testing::Test {
protected:
    // Drops the registration made by install so that the next test starts with no pack under
    // kTestPackId.
    void TearDown() override { pq::unregisterResource(kPackResourceType, kTestPackId); }

    // Each call reassigns pack_ and registers it again under the same id, which is how the
    // corrupt-pack loop swaps packs.
    void install(std::vector<uint8_t> pack)
    {
        pack_ = std::move(pack);
        pq::registerResource(kPackResourceType, kTestPackId, pack_);
    }

    std::vector<uint8_t> pack_;
    // temp_ is declared before tmpDir_, so the folder exists before TMPDIR is pointed at it, and
    // tmpDir_ is destroyed before temp_.
    ScratchDir temp_;
    TmpDirOverride tmpDir_{temp_.path()};
};

TEST_F(PackTest, UnpacksEveryEntryIntoItsOwnTemporaryFile)
{
    install(mgBuildPack(threeFiles()));
    CMgPack pack;
    ASSERT_TRUE(pack.open(kTestPackId));
    for (const MgPackFile& f : threeFiles()) {
        const char* path = pack.pathOf(f.name.c_str());
        ASSERT_NE(nullptr, path) << f.name;
        const std::filesystem::path p(path);
        EXPECT_EQ(temp_.path(), p.parent_path()) << f.name;
        // The "mgr" prefix is the same one that the leftover-cleaning test relies on.
        EXPECT_EQ("mgr", p.filename().string().substr(0, 3)) << f.name;
        EXPECT_EQ(f.data, readBytes(p)) << f.name;
        EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                  std::filesystem::status(p).permissions());
    }
    // Exactly three files means one per entry, with no extra working file left in the folder.
    EXPECT_EQ(3u, temp_.files().size());
    EXPECT_EQ(nullptr, pack.pathOf("pu.wav"));
}

TEST_F(PackTest, LookupIgnoresAsciiCaseAndFindsTheFirstOfEqualNames)
{
    // 0x83 0x41 and 0x83 0x61 are two different double-byte characters
    // whose second bytes happen to be 'A' and 'a'.
    install(mgBuildPack({{"all.bmp", bytesOf("first")},
                         {"ALL.BMP", bytesOf("second")},
                         {"", bytesOf("nameless")},
                         {"\x83\x41.wav", bytesOf("katakana a")},
                         {"\x83\x61.wav", bytesOf("katakana small yu")}}));
    CMgPack pack;
    ASSERT_TRUE(pack.open(kTestPackId));
    // Lookup folds ASCII case, and the first of two equal names wins, so "ALL.BMP" finds the first
    // entry and not the one literally named ALL.BMP.
    EXPECT_EQ(bytesOf("first"), readBytes(pack.pathOf("All.Bmp")));
    EXPECT_EQ(bytesOf("first"), readBytes(pack.pathOf("ALL.BMP")));
    EXPECT_EQ(bytesOf("nameless"), readBytes(pack.pathOf("")));
    EXPECT_EQ(bytesOf("katakana a"), readBytes(pack.pathOf("\x83\x41.WAV")));
    // The second byte of a double-byte character is not case-folded: "\x83\x61" must find its own
    // entry and not the "\x83\x41" one, even though 'a' and 'A' differ only in case.
    EXPECT_EQ(bytesOf("katakana small yu"), readBytes(pack.pathOf("\x83\x61.wav")));
    // Only whole names match, so a prefix or a longer name gives null.
    EXPECT_EQ(nullptr, pack.pathOf("all.bm"));
    EXPECT_EQ(nullptr, pack.pathOf("all.bmpx"));
    EXPECT_EQ(nullptr, pack.pathOf("\x83"));
    EXPECT_EQ(nullptr, pack.pathOf(nullptr));
}

TEST_F(PackTest, EmptyPackOpensWithoutFiles)
{
    // A pack with no entries still counts as a successful open.
    install(mgBuildPack({}));
    CMgPack pack;
    EXPECT_TRUE(pack.open(kTestPackId));
    EXPECT_EQ(nullptr, pack.pathOf("all.bmp"));
    EXPECT_EQ(nullptr, pack.pathOf(""));
    EXPECT_TRUE(temp_.files().empty());
}

TEST_F(PackTest, ClearReopenAndDestructionRemoveTheFiles)
{
    install(mgBuildPack(threeFiles()));
    CMgPack pack;
    EXPECT_EQ(nullptr, pack.pathOf("go.wav"));  // before open
    ASSERT_TRUE(pack.open(kTestPackId));
    const auto firstSet = temp_.files();
    // A second open replaces the first set of files: the loop checks that every earlier file is
    // gone, while the count shows that three new ones exist.
    ASSERT_TRUE(pack.open(kTestPackId));
    const auto secondSet = temp_.files();
    EXPECT_EQ(3u, secondSet.size());
    for (const std::string& name : firstSet)
        EXPECT_FALSE(std::filesystem::exists(temp_.path() / name)) << name;

    // clear removes both the files and the lookups, without the object being destroyed.
    pack.clear();
    EXPECT_TRUE(temp_.files().empty());
    EXPECT_EQ(nullptr, pack.pathOf("go.wav"));

    {
        CMgPack scoped;
        ASSERT_TRUE(scoped.open(kTestPackId));
        EXPECT_EQ(3u, temp_.files().size());
    }
    EXPECT_TRUE(temp_.files().empty());
}

TEST_F(PackTest, CorruptPacksAreRefusedAndLeaveNoFile)
{
    const std::vector<uint8_t> good = mgBuildPack(threeFiles());
    // The directory starts at kPackDirectoryOffset, and each entry there is a fixed header
    // followed by its name, so entry1 and entry2 are found by skipping the 9 and 7 name bytes.
    const size_t entry0 = kPackDirectoryOffset;
    const size_t entry1 = entry0 + kPackEntryHeaderSize + 9;  // "ready.wav"
    const size_t entry2 = entry1 + kPackEntryHeaderSize + 7;  // "all.bmp"
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Copies the good pack and overwrites one 32-bit field, so each case carries exactly one
    // defect.
    auto edited = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> b = good;
        poke32(b, offset, value);
        return b;
    };
    auto cut = [&](size_t size) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size));
    };
    // As the case names show, offset 0 of an entry holds its marker, +4 its name length and +8 its
    // data size. The 0xFFFFFFFF values would wrap a read cursor around to a small number and must
    // still be refused. all.bmp holds 15 bytes, so a size of 16 claims one byte too many. entry2 +
    // 6 cuts the pack in the middle of the last entry's name length field.
    const Case cases[] = {
        {"empty resource", {}},
        {"only the magic", cut(4)},
        {"wrong magic", edited(0, 0x54549023)},
        {"bad marker of the last entry", edited(entry2, 0x98982134)},
        {"count past the end", edited(kPackCountOffset, 4)},
        {"huge count", edited(kPackCountOffset, 0xFFFFFFFF)},
        {"name length past the end", edited(entry2 + 4, 0x7FFFFFFF)},
        {"name length wrapping the cursor", edited(entry2 + 4, 0xFFFFFFFF)},
        {"size past the end", edited(entry1 + 8, 16)},
        {"size wrapping the cursor", edited(entry1 + 8, 0xFFFFFFFF)},
        {"data cut short", cut(good.size() - 1)},
        {"directory cut inside a header", cut(entry2 + 6)},
    };
    // Each case uses a fresh object, and a refused open must leave no lookups and no file, even
    // after some entries were already readable.
    for (const Case& c : cases) {
        install(c.bytes);
        CMgPack pack;
        EXPECT_FALSE(pack.open(kTestPackId)) << c.what;
        EXPECT_EQ(nullptr, pack.pathOf("ready.wav")) << c.what;
        EXPECT_TRUE(temp_.files().empty()) << c.what;
    }
}

TEST_F(PackTest, FailedOpenAfterAGoodOneLeavesNothing)
{
    install(mgBuildPack(threeFiles()));
    CMgPack pack;
    ASSERT_TRUE(pack.open(kTestPackId));
    // Without the resource the next open fails, and the files from the earlier good open must go
    // with it.
    pq::unregisterResource(kPackResourceType, kTestPackId);
    EXPECT_FALSE(pack.open(kTestPackId));  // missing resource
    EXPECT_EQ(nullptr, pack.pathOf("ready.wav"));
    EXPECT_TRUE(temp_.files().empty());
}

// The cause of a failed open names the folder and the system's error, or
// says the pack itself is at fault.
TEST_F(PackTest, FailedOpensSayWhy)
{
    install(mgBuildPack(threeFiles()));
    // This folder is never created.
    const std::string gone = (temp_.path() / "gone").string();
    // In the third case the folder, joined to temp_ by a slash, is kTempPathMax - 2 characters
    // long, or kTempPathMax - 1 with its own trailing slash, so adding any file name goes past the
    // limit.
    const struct {
        std::string tmpDir;
        std::string cause;
    } cases[] = {
        {gone, "temporary folder " + gone + "/: No such file or directory"},
        {std::string(300, 'x'), "the temporary folder (TMPDIR) is too long"},
        // Short enough itself (with its slash), too long with any file name
        // added, whatever the length of the process id in it.
        {(temp_.path() / std::string(pq::kTempPathMax - 3 - temp_.path().string().size(), 'y'))
             .string(),
         "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        ::setenv("TMPDIR", c.tmpDir.c_str(), 1);
        CMgPack pack;
        EXPECT_FALSE(pack.open(kTestPackId));
        // The check is by substring, because the cause may be wrapped in more text.
        EXPECT_NE(std::string::npos, pack.lastError().find(c.cause)) << pack.lastError();
        EXPECT_EQ(nullptr, pack.pathOf("ready.wav"));
    }
    EXPECT_TRUE(temp_.files().empty());

    ::setenv("TMPDIR", temp_.path().c_str(), 1);
    // TMPDIR is restored first so that only the pack, one byte short, can be at fault, and the
    // message is then compared whole.
    std::vector<uint8_t> cut = mgBuildPack(threeFiles());
    cut.pop_back();
    install(cut);
    CMgPack pack;
    EXPECT_FALSE(pack.open(kTestPackId));
    EXPECT_EQ("the resource pack ends inside its data", pack.lastError());
}

// A start removes what this user's dead runs left in the temporary folder:
// regular files named mgr + process id + '-' + suffix whose process is gone.
// Files of live processes, of other users, links and other names stay.
TEST_F(PackTest, OpenRemovesTheLeftoversOfDeadRunsOnly)
{
    // The child exits at once and is reaped, so its process id names a process that is gone.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = "mgr" + std::to_string(child) + "-";
    const std::filesystem::path t = temp_.path();
    // Only the six-character suffixes after mgr + dead pid + '-' qualify, so "toolong7" stays.
    // "mgr1-live01" names process 1, which is running. "mgrAB12CD" has no id, and the "xmgr" name
    // has the wrong prefix.
    for (const std::string& name :
         std::vector<std::string>{dead + "abc123", dead + "other1", "mgr1-live01", "mgrAB12CD",
                                  dead + "toolong7", "xmgr" + std::to_string(child) + "-abc123"})
        std::ofstream(t / name) << "left";
    // A link and a folder with the dead prefix are not regular files, so both must survive.
    std::filesystem::create_symlink(t / "mgrAB12CD", t / (dead + "link01"));
    std::filesystem::create_directory(t / (dead + "fold01"));
    // chown succeeds only with the privilege to give files away, and foreign records whether
    // other1 now belongs to another user.
    const bool foreign = ::chown((t / (dead + "other1")).c_str(), 65534, 65534) == 0;

    install(mgBuildPack({}));
    CMgPack pack;
    ASSERT_TRUE(pack.open(kTestPackId));
    std::vector<std::string> expected = {
        dead + "fold01", dead + "link01", dead + "toolong7",
        "mgr1-live01",   "mgrAB12CD",     "xmgr" + std::to_string(child) + "-abc123"};
    if (foreign) expected.push_back(dead + "other1");  // only root can give a file away
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, temp_.files());
}

}  // namespace
