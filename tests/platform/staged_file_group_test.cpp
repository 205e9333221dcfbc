// Files staged together are put in place all or none.
#include "platform/staged_file_group.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/scratch_dir.h"

namespace {

// Reads the whole file through readBytes and turns its bytes into text, so the expectations can
// compare against strings such as "new a".
std::string textOf(const std::filesystem::path& file)
{
    const std::vector<uint8_t> bytes = readBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// Three files a, b, c; `folderFor` names one whose target became a folder
// after it was staged, so that it can't be put in place.
TEST(StagedFileGroupTest, AllOrNone)
{
    // folderFor is nullptr when every target stays a plain file; otherwise it names the single
    // target that is replaced by a folder after staging.
    const struct {
        const char* name;
        bool oldFiles;
        const char* folderFor;
    } cases[] = {
        {"new files", false, nullptr},
        {"replacing files", true, nullptr},
        {"replacing, the last fails", true, "c"},
        {"replacing, the first fails", true, "a"},
        {"new files, the middle one fails", false, "b"},
    };
    const std::string names[] = {"a", "b", "c"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        pq::StagedFile files[3];
        std::string error;
        for (size_t i = 0; i < 3; ++i) {
            if (c.oldFiles) std::ofstream(dir.path() / names[i]) << "old " << names[i];
            ASSERT_TRUE(files[i].create((dir.path() / names[i]).string(), error)) << error;
            ASSERT_TRUE(files[i].write("new " + names[i], error)) << error;
        }
        // Swapping the target for a folder after it was staged makes that one file impossible to
        // put in place, and the commit must then leave the other two as they were.
        if (c.folderFor) {
            std::filesystem::remove(dir.path() / c.folderFor);
            std::filesystem::create_directory(dir.path() / c.folderFor);
        }
        const bool committed = pq::commitTogether({&files[0], &files[1], &files[2]}, error);
        EXPECT_EQ(c.folderFor == nullptr, committed) << error;
        for (const std::string& name : names) {
            // The target that became a folder holds no text to compare, so it is skipped.
            if (c.folderFor && name == c.folderFor) continue;
            const auto file = dir.path() / name;
            if (committed)
                EXPECT_EQ("new " + name, textOf(file));
            else if (c.oldFiles)
                EXPECT_EQ("old " + name, textOf(file));
            else
                EXPECT_FALSE(std::filesystem::exists(file)) << name;
        }
        // Whether the commit succeeded or failed, no name in the folder may start with a dot.
        for (const std::string& name : dir.files()) EXPECT_NE('.', name[0]) << name;
    }
}

}  // namespace
