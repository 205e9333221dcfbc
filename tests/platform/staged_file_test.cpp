// A staged file reaches its target only when what is on disk is what was
// meant: the read-back before the rename catches a file cut or changed
// after its writes were accepted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/scratch_dir.h"
#include "platform/staged_file.h"

namespace {

TEST(StagedFile, OnlyAFileThatReadsBackWholeIsCommitted)
{
    ScratchDir dir;
    const std::string target = dir.write("record.conf", {'o', 'l', 'd'});
    const std::string meant = "[mgInfo]\nPQ210=0123456789ABCDEF\n";
    // What happens to the temporary file behind the writer's back.
    const struct {
        const char* what;
        off_t keep;        // bytes it is cut to
        bool changeFirst;  // its first byte is overwritten
    } cases[] = {{"cut to nothing", 0, false},
                 {"cut by one byte", off_t(meant.size() - 1), false},
                 {"one byte changed", off_t(meant.size()), true}};
    for (const auto& c : cases) {
        pq::StagedFile file;
        std::string error;
        ASSERT_TRUE(file.create(target, error)) << error;
        ASSERT_TRUE(file.write(meant, error)) << error;
        for (const std::string& name : dir.files()) {
            if (name == "record.conf") continue;
            const std::string temporary = (dir.path() / name).string();
            ASSERT_EQ(0, ::truncate(temporary.c_str(), c.keep));
            if (c.changeFirst) std::fstream(temporary, std::ios::in | std::ios::out) << 'X';
        }
        EXPECT_FALSE(file.holds(meant, error)) << c.what;
        EXPECT_NE(std::string::npos, error.find("can't write " + target)) << error;
        EXPECT_EQ(std::vector<std::string>{"record.conf"}, dir.files()) << c.what;
        EXPECT_EQ((std::vector<uint8_t>{'o', 'l', 'd'}), readBytes(target)) << c.what;
    }
    EXPECT_EQ("", pq::replaceFileWhole(target, meant));
    EXPECT_EQ(std::vector<uint8_t>(meant.begin(), meant.end()), readBytes(target));
    EXPECT_EQ(std::vector<std::string>{"record.conf"}, dir.files());
}

}  // namespace
