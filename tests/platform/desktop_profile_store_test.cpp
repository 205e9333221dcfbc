// The desktop profile store: where the files go, what they look like, how
// damaged files are read, and that an interrupted save never leaves half a
// record.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>

#include "platform/qt/profile_store_qt.h"
#include "records/record_samples.h"
#include "records/temp_config_home.h"

namespace {

constexpr char kCode[] = "PQ210";

class DesktopStore : public ::testing::Test {
protected:
    TempConfigHome home;
    pq::DesktopProfileStore store{"MORU-PIKOTA", "ポロッタ"};
    std::string stampPath() const { return home.makerFolder() + "/wconf.ini"; }
};

TEST_F(DesktopStore, ProfileIsTheSettingsFileOfTheMakerAndTitle)
{
    EXPECT_EQ(store.profilePath(), home.makerFolder() + "/ポロッタ.conf");
    const std::string text = encodeRecord(sampleRecord());
    ASSERT_TRUE(store.writeProfileString(kMgProfileSection, kCode, text));

    const std::string file = readTextFile(store.profilePath());
    EXPECT_NE(file.find("[mgInfo]\nPQ210=" + text + "\n"), std::string::npos) << file;
    QSettings settings(QString::fromStdString(store.profilePath()), QSettings::IniFormat);
    EXPECT_EQ(settings.value("mgInfo/PQ210").toString().toStdString(), text);
    EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode), text);
}

TEST_F(DesktopStore, MissingOrForeignProfileValuesReadAsAbsent)
{
    EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode), std::nullopt);
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"a list", "[mgInfo]\nPQ210=AB, CD\n"},
        {"a byte array", "[mgInfo]\nPQ210=@ByteArray(ABCD)\n"},
        {"binary garbage", std::string("\x01\xFF[mg\0Info\n=\n", 14)},
    };
    for (const auto& c : cases) {
        writeTextFile(store.profilePath(), c.file);
        EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode), std::nullopt) << c.what;
    }
}

TEST_F(DesktopStore, DamagedProfileFallsBackAndIsRepairedOnSave)
{
    writeTextFile(store.profilePath(), "[mgInfo]\nPQ210=" + std::string(100000, 'Z') + "\n");
    MgInfo record;
    EXPECT_FALSE(MgLoadRecord(store, kCode, {800, 600}, record));
    EXPECT_EQ(record.windowX, 197);
    EXPECT_EQ(MgNameToUtf8(record.playerName), "あなた");
    ASSERT_TRUE(MgSaveRecord(store, kCode, record));
    MgInfo again;
    EXPECT_TRUE(MgLoadRecord(store, kCode, {800, 600}, again));
    EXPECT_EQ(std::memcmp(&again, &record, sizeof record), 0);
}

TEST_F(DesktopStore, StampFileIsAPlainIniBesideTheProfile)
{
    ASSERT_TRUE(MgWriteStamp(store, kCode, sampleRecord()));
    EXPECT_EQ(readTextFile(stampPath()), "[vertical settings]\nPQ210=040302010D0C0B0A\n");
    MgInfo record{};
    MgReadStamp(store, kCode, record);
    EXPECT_EQ(record.stampTick, 0x01020304u);
}

TEST_F(DesktopStore, StampFileKeepsOtherEntriesAndReadsLoosely)
{
    writeTextFile(stampPath(),
                  "; kept\n[Other]\nPQ210=ignored\n\n[Vertical Settings]\n"
                  "  pq210 = 0A0B0C0D01020304  \nXY100=1111111111111111\n\n[Last]\nk=v\n");
    EXPECT_EQ(store.readFileString("wconf.ini", kMgStampSection, kCode), "0A0B0C0D01020304");
    ASSERT_TRUE(store.writeFileString("wconf.ini", kMgStampSection, kCode, "040302010D0C0B0A"));
    ASSERT_TRUE(store.writeFileString("wconf.ini", kMgStampSection, "ZZ999", "0000000000000000"));
    EXPECT_EQ(readTextFile(stampPath()),
              "; kept\n[Other]\nPQ210=ignored\n\n[Vertical Settings]\n"
              "PQ210=040302010D0C0B0A\nXY100=1111111111111111\nZZ999=0000000000000000\n\n"
              "[Last]\nk=v\n");
}

TEST_F(DesktopStore, WritesThatCannotHappenAreReported)
{
    writeTextFile(home.makerFolder(), "a file where the folder should be");
    EXPECT_FALSE(store.writeProfileString(kMgProfileSection, kCode, "AB"));
    EXPECT_FALSE(store.writeFileString("wconf.ini", kMgStampSection, kCode, "AB"));
}

// What a killed save leaves is cleared at the next start; anything that is not
// plainly such a leftover of ours, or may still be being written, stays.
TEST_F(DesktopStore, LeftoversOfKilledSavesAreRemovedAndNothingElse)
{
    namespace fs = std::filesystem;
    const std::string folder = home.makerFolder();
    fs::create_directories(folder);
    const std::string profile = fs::path(store.profilePath()).filename().string();
    auto make = [&](const std::string& name, bool old) {
        const std::string path = folder + "/" + name;
        writeTextFile(path, "x");
        if (old)
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return path;
    };
    store.readFileString("wconf.ini", kMgStampSection, kCode);  // the stamp is one of its files

    const std::vector<std::string> gone = {
        make("." + profile + ".a1b2c3", true), make(".wconf.ini.zz9x0q", true),
        make("." + profile + ".broken-20261213-140512.Q1w2E3", true)};  // a copy being made
    fs::create_directory(folder + "/.profile-Ab3dE9");
    make(".profile-Ab3dE9/profile.conf", true);
    fs::last_write_time(folder + "/.profile-Ab3dE9",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::vector<std::string> kept = {
        make("." + profile + ".fresh1", false),   // a save may be writing it now
        make(".other.ini.a1b2c3", true),          // not a file of this store
        make("." + profile + ".toolong1", true),  // not our name
        make(profile, true), make("wconf.ini", true)};
    fs::create_symlink(folder + "/wconf.ini", folder + "/.wconf.ini.link01");

    EXPECT_EQ(4, store.removeLeftovers());
    for (const std::string& path : gone) EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_FALSE(fs::exists(folder + "/.profile-Ab3dE9"));
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_symlink(folder + "/.wconf.ini.link01"));
}

// A FIFO in place of either file: reading it must not wait for a writer (the
// game would hang at start), and a save leaves it alone. With the old plain
// open this test never returns.
TEST_F(DesktopStore, FifoInPlaceOfAFileIsNeitherWaitedOnNorReplaced)
{
    std::filesystem::create_directories(home.makerFolder());
    for (const std::string& path : {store.profilePath(), stampPath()})
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode), std::nullopt);
    EXPECT_EQ(store.readFileString("wconf.ini", kMgStampSection, kCode), std::nullopt);
    EXPECT_FALSE(store.writeProfileString(kMgProfileSection, kCode, "AB"));
    EXPECT_FALSE(store.writeFileString("wconf.ini", kMgStampSection, kCode, "AB"));
    EXPECT_TRUE(std::filesystem::is_fifo(store.profilePath()));
    EXPECT_TRUE(std::filesystem::is_fifo(stampPath()));
}

// A stamp file that is there but cannot be opened for reading (a socket here,
// as permissions do not stop root) is left alone rather than replaced.
TEST_F(DesktopStore, UnreadableStampFileIsNotReplaced)
{
    std::filesystem::create_directories(home.makerFolder());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(stampPath().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, stampPath().c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    EXPECT_EQ(store.readFileString("wconf.ini", kMgStampSection, kCode), std::nullopt);
    EXPECT_FALSE(store.writeFileString("wconf.ini", kMgStampSection, kCode, "040302010D0C0B0A"));
    EXPECT_TRUE(std::filesystem::is_socket(stampPath()));
    close(fd);
}

// The configuration folder on a tiny file system of its own (root only; the
// test falls back to a file size limit elsewhere). Unmounted when done.
class TinyFileSystem {
public:
    explicit TinyFileSystem(const std::string& folder) : folder_(folder)
    {
        std::filesystem::create_directories(folder);
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~TinyFileSystem()
    {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Writes a filler file until the file system refuses more.
    void fill() const
    {
        std::ofstream filler(folder_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// Writes beyond `bytes` fail with EFBIG while it lives: a write failure on
// any file system, for any user.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

// A full disk (or any failed write) keeps both old files whole, reports the
// failure and leaves no temporary file behind.
TEST_F(DesktopStore, FailedWritesKeepTheOldFilesWhole)
{
    MgInfo changed = sampleRecord();
    changed.totalClicks = 99;
    const std::string oldText = encodeRecord(sampleRecord());
    const std::string newText = encodeRecord(changed);
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "full file system" : "file size limit");
        std::filesystem::remove_all(home.makerFolder());
        TinyFileSystem tiny(home.makerFolder());
        if (fullDisk && !tiny.mounted()) continue;  // not root: the size limit below stands in
        ASSERT_TRUE(store.writeProfileString(kMgProfileSection, kCode, oldText));
        ASSERT_TRUE(store.writeFileString("wconf.ini", kMgStampSection, kCode, "0102030405060708"));
        const std::string oldProfile = readTextFile(store.profilePath());
        const std::string oldStamp = readTextFile(stampPath());
        {
            std::optional<FileSizeLimit> limit;
            if (fullDisk)
                tiny.fill();
            else
                limit.emplace(16);
            EXPECT_FALSE(store.writeProfileString(kMgProfileSection, kCode, newText));
            EXPECT_NE(store.lastError().find(store.profilePath()), std::string::npos)
                << store.lastError();
            EXPECT_FALSE(
                store.writeFileString("wconf.ini", kMgStampSection, kCode, "1112131415161718"));
            EXPECT_NE(store.lastError().find("can't write " + stampPath()), std::string::npos)
                << store.lastError();
        }
        EXPECT_EQ(readTextFile(store.profilePath()), oldProfile);
        EXPECT_EQ(readTextFile(stampPath()), oldStamp);
        EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode), oldText);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home.makerFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> expected =
            fullDisk ? std::vector<std::string>{"filler", "wconf.ini", "ポロッタ.conf"}
                     : std::vector<std::string>{"wconf.ini", "ポロッタ.conf"};
        EXPECT_EQ(names, expected);
    }
}

// A write cut short at any length (here by a file size limit, the first
// write beyond it failing with EFBIG) leaves the old profile whole: only a
// text that reached the disk whole replaces it.
TEST_F(DesktopStore, AWriteCutShortAtAnyLengthKeepsTheOldProfile)
{
    MgInfo changed = sampleRecord();
    changed.totalClicks = 99;
    ASSERT_TRUE(store.writeProfileString(kMgProfileSection, kCode, encodeRecord(sampleRecord())));
    const std::string oldProfile = readTextFile(store.profilePath());
    for (const rlim_t limit :
         {rlim_t(16), rlim_t(100), rlim_t(500), rlim_t(740), rlim_t(oldProfile.size() - 1)}) {
        SCOPED_TRACE(limit);
        {
            FileSizeLimit cut(limit);
            EXPECT_FALSE(store.writeProfileString(kMgProfileSection, kCode, encodeRecord(changed)));
        }
        EXPECT_NE(store.lastError().find("can't write " + store.profilePath()), std::string::npos)
            << store.lastError();
        EXPECT_EQ(readTextFile(store.profilePath()), oldProfile);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.makerFolder()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// The profile is the player's file too: a save changes the record's line and
// keeps every other one byte for byte (notes, other programs' entries, keys
// that are not UTF-8, the line ends).
TEST_F(DesktopStore, ASaveKeepsEveryOtherLineOfTheProfileAsItWas)
{
    const std::string oldText = encodeRecord(sampleRecord());
    MgInfo changed = sampleRecord();
    changed.totalClicks = 99;
    const std::string newText = encodeRecord(changed);
    const auto profile = [](const std::string& record) {
        return "; my scores from the old laptop\n[General]\n%U30DD=1\nbad\xFF\xFEkey=\xFE\r\n\n"
               "[mgInfo]\nPQ210=" +
               record + "\n# keep\n[options]\nvolume=80\n";
    };
    writeTextFile(store.profilePath(), profile(oldText));
    ASSERT_TRUE(store.writeProfileString(kMgProfileSection, kCode, newText));
    EXPECT_EQ(readTextFile(store.profilePath()), profile(newText));
    EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode), newText);
}

// No settings file of the game is near 1 MiB: a larger one is not read (a
// huge file would cost its size in memory several times over) and never
// replaced, and the refusal says why.
TEST_F(DesktopStore, FilesOverOneMebibyteAreNeitherReadNorReplaced)
{
    const std::string record = encodeRecord(sampleRecord());
    const std::string start = "[mgInfo]\nPQ210=" + record + "\n;";
    for (const size_t size : {size_t(1) << 20, (size_t(1) << 20) + 1}) {
        SCOPED_TRACE(size);
        const bool tooBig = size > size_t(1) << 20;
        const std::string file = start + std::string(size - start.size() - 1, 'x') + "\n";
        writeTextFile(store.profilePath(), file);
        writeTextFile(stampPath(), "[vertical settings]\nPQ210=0102030405060708\n;" +
                                       std::string(size - 45, 'x') + "\n");
        ASSERT_EQ(size, std::filesystem::file_size(stampPath()));
        EXPECT_EQ(store.readProfileString(kMgProfileSection, kCode),
                  tooBig ? std::nullopt : std::optional<std::string>(record));
        EXPECT_EQ(store.readFileString("wconf.ini", kMgStampSection, kCode),
                  tooBig ? std::nullopt : std::optional<std::string>("0102030405060708"));
        if (!tooBig) continue;
        EXPECT_FALSE(store.writeProfileString(kMgProfileSection, kCode, "AB"));
        EXPECT_NE(
            store.lastError().find(store.profilePath() + " is 1048577 bytes, more than the 1 MiB"),
            std::string::npos)
            << store.lastError();
        EXPECT_FALSE(store.writeFileString("wconf.ini", kMgStampSection, kCode, "AB"));
        EXPECT_EQ(readTextFile(store.profilePath()), file);
        EXPECT_EQ(size, std::filesystem::file_size(stampPath()));
    }
}

// Loading a record whose stamp the file already holds writes nothing, so
// merely starting the game can't cost the file on a full disk.
TEST_F(DesktopStore, LoadingRewritesNothingThatIsUnchanged)
{
    ASSERT_TRUE(MgSaveRecord(store, kCode, sampleRecord()));
    ASSERT_TRUE(MgWriteStamp(store, kCode, sampleRecord()));
    const auto stampTime = std::filesystem::last_write_time(stampPath());
    const auto profileTime = std::filesystem::last_write_time(store.profilePath());
    std::filesystem::last_write_time(stampPath(), stampTime - std::chrono::hours(1));
    std::filesystem::last_write_time(store.profilePath(), profileTime - std::chrono::hours(1));
    MgInfo record;
    ASSERT_TRUE(MgLoadRecord(store, kCode, {800, 600}, record));
    ASSERT_TRUE(MgSaveRecord(store, kCode, record));
    EXPECT_EQ(std::filesystem::last_write_time(stampPath()), stampTime - std::chrono::hours(1));
    EXPECT_EQ(std::filesystem::last_write_time(store.profilePath()),
              profileTime - std::chrono::hours(1));
}

// A save killed at any moment leaves the old or the new record, never a mix.
TEST_F(DesktopStore, KilledSaveLeavesTheOldOrTheNewRecord)
{
    MgInfo first = sampleRecord();
    MgInfo second = sampleRecord();
    second.totalClicks = 1;
    const std::string texts[2] = {encodeRecord(first), encodeRecord(second)};
    ASSERT_TRUE(store.writeProfileString(kMgProfileSection, kCode, texts[0]));

    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            pq::DesktopProfileStore writer("MORU-PIKOTA", "ポロッタ");
            for (int i = 0;; ++i) writer.writeProfileString(kMgProfileSection, kCode, texts[i % 2]);
        }
        usleep(useconds_t(2000 + round * 700));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::optional<std::string> stored = store.readProfileString(kMgProfileSection, kCode);
        ASSERT_TRUE(stored.has_value()) << "round " << round;
        EXPECT_TRUE(*stored == texts[0] || *stored == texts[1]) << "round " << round;
    }
}

}  // namespace
