// One running copy per user: the first copy's lock and block, a later copy
// asking it to come forward, recovery from a copy that died, and the
// runtime folder's privacy rules. (A real second process: tests/e2e.)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "common/qt_test_app.h"
#include "common/scratch_dir.h"
#include "platform/user_runtime_dir.h"
#include "shell/instance_guard.h"

namespace {

namespace fs = std::filesystem;

class InstanceGuardTest : public ::testing::Test {
protected:
    // The folder is made private for every test. The last test shows that a folder others may
    // enter is refused.
    void SetUp() override { ::chmod(dir.path().c_str(), 0700); }

    std::string folder() const { return dir.path().string(); }
    // A second copy's enter(), on its own thread while this one serves.
    bool enterFromAnotherCopy(CMgInstanceGuard& other)
    {
        std::atomic<bool> done{false};
        bool first = true;
        std::thread second([&] {
            first = other.enter("PQ210", nullptr);
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        second.join();
        // Events still queued by the first copy's answer are delivered before returning.
        QCoreApplication::processEvents();
        return first;
    }

    QtAppFirst app;
    ScratchDir dir;
};

TEST_F(InstanceGuardTest, TheFirstCopyHoldsTheLockAndWritesItsIdentityIntoThePrivateBlock)
{
    CMgInstanceGuard guard(folder());
    ASSERT_TRUE(guard.enter("PQ210", nullptr));
    EXPECT_TRUE(guard.owner());
    EXPECT_EQ(pq::SharedBlock::kCreated, guard.block().state());
    EXPECT_EQ(pq::SharedBlock::pageSize(), guard.block().size());

    pq::SharedBlock seen;
    ASSERT_TRUE(seen.open(folder(), "PQ210"));
    const uint32_t* words = seen.view();
    ASSERT_NE(nullptr, words);
    EXPECT_EQ(static_cast<uint32_t>(::getpid()), words[0]);
    EXPECT_EQ(0u, words[1]);
    // The block and the lock file are both readable and writable only by their owner.
    for (const char* name : {"PQ210", "PQ210Mutex"}) {
        struct stat st {};
        ASSERT_EQ(0, ::stat((dir.path() / name).c_str(), &st)) << name;
        EXPECT_EQ(0600u, st.st_mode & 0777) << name;
    }
}

TEST_F(InstanceGuardTest, ALaterCopyAsksTheFirstToComeForwardWithItsTokenAndEnds)
{
    std::vector<std::string> tokens;
    CMgInstanceGuard first(folder());
    ASSERT_TRUE(first.enter("PQ210", [&](const std::string& t) { tokens.push_back(t); }));

    ::setenv("XDG_ACTIVATION_TOKEN", "token-42", 1);
    CMgInstanceGuard second(folder());
    EXPECT_FALSE(enterFromAnotherCopy(second));
    ::unsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_FALSE(second.owner());
    // Giving way to a running copy is not a failure.
    EXPECT_FALSE(second.failed());
    EXPECT_EQ(std::vector<std::string>{"token-42"}, tokens);
}

TEST_F(InstanceGuardTest, LeftoversOfACopyThatDiedNeverBlockTheNextStart)
{
    {
        // What a killed copy leaves: its block with its identity (the lock
        // went with the process).
        pq::SharedBlock dead;
        // A block with a foreign identity and a nonzero second word. The new copy must take it
        // over and write its own pid and 0.
        ASSERT_TRUE(dead.create(folder(), "PQ210", 1, true));
        dead.view()[0] = 99999999u;
        dead.view()[1] = 7u;
    }
    auto guard = std::make_unique<CMgInstanceGuard>(folder());
    ASSERT_TRUE(guard->enter("PQ210", nullptr));
    pq::SharedBlock seen;
    ASSERT_TRUE(seen.open(folder(), "PQ210"));
    EXPECT_EQ(static_cast<uint32_t>(::getpid()), seen.view()[0]);
    EXPECT_EQ(0u, seen.view()[1]);

    // And once the first copy has ended, the next start is the first again.
    CMgInstanceGuard later(folder());
    EXPECT_FALSE(enterFromAnotherCopy(later)) << "the first copy still runs";
    // While the guard lives, a later copy gives way. Once it is gone, the next copy enters.
    guard.reset();
    CMgInstanceGuard next(folder());
    EXPECT_TRUE(next.enter("PQ210", nullptr));
}

TEST_F(InstanceGuardTest, ALinkPlantedUnderTheLockNameIsNeverFollowed)
{
    const fs::path target = dir.path() / "victim";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, dir.path() / "PQ210Mutex");
    CMgInstanceGuard guard(folder());
    // A symbolic link under the lock name makes enter fail, and the target's text stays intact.
    EXPECT_FALSE(guard.enter("PQ210", nullptr));
    EXPECT_TRUE(guard.failed());
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ("keep", text);
}

TEST_F(InstanceGuardTest, ARuntimeFolderOthersMayEnterIsNotUsed)
{
    const ScratchDir other;
    const TmpDirOverride tmp(other.path());
    const EnvOverride state("XDG_STATE_HOME", other.path().c_str());
    const EnvOverride runtime("XDG_RUNTIME_DIR", folder().c_str());
    ::chmod(dir.path().c_str(), 0755);
    const std::string chosen = pq::userRuntimeDirectory();
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ((other.path() / ("porotta-" + std::to_string(::getuid()))).string(), chosen);
    EXPECT_EQ(folder(), pq::userRuntimeDirectory());
}

}  // namespace
