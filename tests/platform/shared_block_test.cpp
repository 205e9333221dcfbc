// The shared block on a file system with no room left: making it fails with
// the cause instead of handing out a mapping whose first write kills the
// process. A full file system is a tiny tmpfs, which needs the right to
// mount (root); skipped otherwise.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/full_folder.h"
#include "platform/shared_block.h"

namespace {

// Exits 0 when making the block failed for want of room.
[[noreturn]] void makeBlockIn(const std::string& folder)
{
    pq::SharedBlock block;
    errno = 0;
    const bool made = block.create(folder, "PQ210", 1, true);
    const int cause = errno;
    if (made) {
        block.view()[0] = 1;  // the first touch of a page nothing backs
        std::_Exit(3);
    }
    std::_Exit(cause == ENOSPC ? 0 : 4);
}

TEST(SharedBlockTest, WithNoRoomForItsPageMakingTheBlockFailsWithTheCause)
{
    const FullFolder full;
    if (!full.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here";
    // In a child, where a fault cannot take the test program down with it.
    EXPECT_EXIT(makeBlockIn(full.path()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
