// The runtime folder without XDG_RUNTIME_DIR: another user who takes the
// fixed name in the temporary folder first never keeps the game from
// starting, and every later start of the user finds the same private
// fallback (the running copy lives there). Taking a name as another user
// needs root; those cases are skipped otherwise.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/scratch_dir.h"
#include "platform/user_runtime_dir.h"

namespace {

namespace fs = std::filesystem;

// The uid of nobody, or 65534 when there is no such entry.
uid_t otherUser()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

class UserRuntimeDirTest : public ::testing::Test {
protected:
    // The sticky, world-writable tmp stands in for a shared temporary folder, where other users'
    // names can sit beside ours.
    void SetUp() override
    {
        fs::create_directories(tmp);
        fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
    }

    // The name every start tries first.
    fs::path fixed() const { return tmp / ("porotta-" + std::to_string(::getuid())); }
    // The state file sits under XDG_STATE_HOME/porotta, with a name that includes the host name.
    fs::path stateFile() const
    {
        // gethostname is given one byte less than the buffer, so the zeroed last byte always ends
        // the string even when the name is cut.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return dir.path() / "state" / "porotta" / (std::string("runtime-folder-") + host);
    }
    // A private folder of ours in the temporary folder, not the fixed one.
    ::testing::AssertionResult privateFallback(const std::string& folder) const
    {
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return ::testing::AssertionFailure() << "no folder: '" << folder << "'";
        // Any group or other permission bit, that is any bit in 077, counts as not private.
        if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
            return ::testing::AssertionFailure() << folder << " is not private";
        const std::string stem = fixed().string() + ".";
        // A fallback is the fixed name, a dot and exactly six more characters, such as
        // porotta-1000.abc123.
        if (folder.compare(0, stem.size(), stem) != 0 || folder.size() != stem.size() + 6)
            return ::testing::AssertionFailure() << folder << " is not a fallback";
        return ::testing::AssertionSuccess();
    }
    void takeFixedNameAsAnotherUser(const std::function<void(const fs::path&)>& how)
    {
        // Without root the test is skipped before anything is made.
        if (::getuid() != 0) GTEST_SKIP() << "only root can act as another user";
        how(fixed());
        // A gid of -1 leaves the group unchanged. lchown changes the link itself when the fixed
        // name is a link.
        ASSERT_EQ(0, ::lchown(fixed().c_str(), otherUser(), static_cast<gid_t>(-1)));
    }

    // Members are initialised in declaration order, so dir exists before tmp is derived from it
    // and before the overrides point into it.
    ScratchDir dir;
    fs::path tmp = dir.path() / "tmp";
    TmpDirOverride tmpDir{tmp};
    // With XDG_RUNTIME_DIR cleared, the runtime folder must be found in the temporary folder.
    EnvOverride noRuntimeDir{"XDG_RUNTIME_DIR", nullptr};
    EnvOverride stateHome{"XDG_STATE_HOME", (dir.path() / "state").c_str()};
};

TEST_F(UserRuntimeDirTest, AFreeFixedNameIsMadePrivateAndTheStateFolderIsLeftAlone)
{
    // Two calls give the same path, and the fixed name ends up owner-only.
    EXPECT_EQ(fixed().string(), pq::userRuntimeDirectory());
    EXPECT_EQ(fixed().string(), pq::userRuntimeDirectory());
    EXPECT_EQ(fs::perms::owner_all, fs::status(fixed()).permissions());
    // When the fixed name is free, no state is written at all.
    EXPECT_FALSE(fs::exists(dir.path() / "state"));
}

struct Squat {
    const char* what;
    std::function<void(const fs::path& name, const fs::path& scratch)> take;
};

void PrintTo(const Squat& squat, std::ostream* out) { *out << squat.what; }

class TakenFixedName : public UserRuntimeDirTest, public ::testing::WithParamInterface<Squat> {};

TEST_P(TakenFixedName, StartsInAPrivateFallbackThatEveryLaterStartFinds)
{
    takeFixedNameAsAnotherUser([&](const fs::path& name) { GetParam().take(name, dir.path()); });
    const std::string first = pq::userRuntimeDirectory();
    ASSERT_TRUE(privateFallback(first));
    EXPECT_EQ(first, pq::userRuntimeDirectory()) << "a second start must meet the first";
    // Once a fallback is chosen, the state file exists and is readable and writable by the owner
    // only.
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
              fs::status(stateFile()).permissions());

    // Even once the other user gives the name up, the copy running in the
    // fallback is where later starts look.
    fs::remove_all(fixed());
    EXPECT_EQ(first, pq::userRuntimeDirectory());
    // In the link cases the squatter's link points at victim, and nothing may be made there.
    EXPECT_TRUE(fs::is_empty(dir.path() / "victim")) << "nothing is made through the link";
}

INSTANTIATE_TEST_SUITE_P(
    AnotherUser, TakenFixedName,
    ::testing::Values(Squat{"Folder",
                            [](const fs::path& name, const fs::path& scratch) {
                                fs::create_directory(scratch / "victim");
                                fs::create_directory(name);
                            }},
                      Squat{"LinkToTheirFolder",
                            [](const fs::path& name, const fs::path& scratch) {
                                fs::create_directory(scratch / "victim");
                                ::chown((scratch / "victim").c_str(), otherUser(),
                                        static_cast<gid_t>(-1));
                                fs::create_directory_symlink(scratch / "victim", name);
                            }},
                      Squat{"LinkToAPrivateFolderOfOurs",
                            [](const fs::path& name, const fs::path& scratch) {
                                // Even a folder of ours that is owner-only must not be used when
                                // it is reached through another user's link.
                                fs::create_directory(scratch / "victim");
                                fs::permissions(scratch / "victim", fs::perms::owner_all);
                                fs::create_directory_symlink(scratch / "victim", name);
                            }}),
    [](const auto& info) { return std::string(info.param.what); });

// What the state file names is used only while it is a private fallback of
// ours; anything else gives way to a new one.
TEST_F(UserRuntimeDirTest, AStateFileNamingNoFallbackOfOursGivesWayToANewOne)
{
    takeFixedNameAsAnotherUser([](const fs::path& name) { fs::create_directory(name); });
    // theirs has the shape of a fallback but belongs to another user, while open is ours but open
    // to others.
    const std::string theirs = fixed().string() + ".abc123";
    fs::create_directory(theirs);
    ASSERT_EQ(0, ::chown(theirs.c_str(), otherUser(), static_cast<gid_t>(-1)));
    const std::string open = fixed().string() + ".open12";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::owner_all | fs::perms::others_all);
    fs::create_directories(stateFile().parent_path());
    // Each line is stored in turn: the names of theirs and open (with tmp and the slash stripped),
    // a path leading out of tmp, and a bare prefix without a newline. Each must give way to a new
    // private fallback that the next call finds again.
    for (const std::string& line : {theirs.substr(tmp.string().size() + 1) + "\n",
                                    open.substr(tmp.string().size() + 1) + "\n",
                                    std::string("../state\n"), std::string("porotta-")}) {
        SCOPED_TRACE(line);
        std::ofstream(stateFile()) << line;
        const std::string chosen = pq::userRuntimeDirectory();
        EXPECT_TRUE(privateFallback(chosen));
        EXPECT_NE(theirs, chosen);
        EXPECT_NE(open, chosen);
        EXPECT_EQ(chosen, pq::userRuntimeDirectory());
    }
}

TEST_F(UserRuntimeDirTest, WithoutAStateFolderATakenNameLeavesNoSafeFolder)
{
    takeFixedNameAsAnotherUser([](const fs::path& name) { fs::create_directory(name); });
    const EnvOverride noState("XDG_STATE_HOME", nullptr);
    const EnvOverride noHome("HOME", nullptr);
    // With neither XDG_STATE_HOME nor HOME, no state file can be kept, so the call returns an
    // empty path.
    EXPECT_EQ("", pq::userRuntimeDirectory());
    // Only the squatted fixed name may remain in tmp.
    for (const auto& entry : fs::directory_iterator(tmp))
        EXPECT_EQ(fixed(), entry.path()) << "a fallback nobody could find again was left";
}

}  // namespace
