// The pack embedded in the programs: built from resources/pack/ in the
// shipped order, byte for byte, and unpacked into exactly those files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/scratch_dir.h"
#include "platform/resources.h"
#include "shell/mg_pack.h"
#include "shell/pack_format.h"

namespace {

// Both tests index by this order: it is the sequence handed to mgBuildPack, and the directory test
// pairs each name with sizes[i], so reordering it changes the expected pack bytes and both checks.
const char* const kShippedOrder[] = {"ready.wav", "spew.wav", "bgm.wav", "all.bmp",
                                     "go.wav",    "puha.wav", "pu.wav",  "gokkun.wav"};

std::filesystem::path packSources()
{
    // When the variable is missing, the EXPECT records a failure, but the path falls back to a
    // relative resources/pack so the function still returns instead of building a path from a null
    // pointer.
    const char* root = std::getenv("PQ_TEST_SOURCE_DIR");
    EXPECT_NE(nullptr, root) << "PQ_TEST_SOURCE_DIR is not set (run through ctest)";
    return std::filesystem::path(root ? root : "") / "resources/pack";
}

// The files of resources/pack/ that exist, in the shipped order.
std::vector<MgPackFile> sourceFiles()
{
    std::vector<MgPackFile> files;
    // Files not yet present in resources/pack are skipped, so the byte comparison holds for a
    // partial set; the size and directory test skips unless all eight names were found.
    for (const char* name : kShippedOrder)
        if (std::filesystem::exists(packSources() / name))
            files.push_back({name, readBytes(packSources() / name)});
    return files;
}

pq::ResourceBytes embedded()
{
    // A missing resource records a failure but yields empty bytes, so the comparisons below still
    // run and fail on size instead of throwing.
    const auto pack = pq::findResource(kPackResourceType, kPackResourceId);
    EXPECT_TRUE(pack.has_value());
    return pack.value_or(pq::ResourceBytes{});
}

TEST(ShippedPackTest, EmbeddedPackIsBuiltFromTheSourceFilesInOrder)
{
    const pq::ResourceBytes pack = embedded();
    const std::vector<uint8_t> expected = mgBuildPack(sourceFiles());
    EXPECT_EQ(expected.size(), pack.size());
    // The four-iterator std::equal also returns false when the lengths differ, so this line holds
    // even if the size check above were dropped.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), pack.begin(), pack.end()));
}

TEST(ShippedPackTest, CompletePackHasTheShippedSizeAndDirectory)
{
    if (sourceFiles().size() != std::size(kShippedOrder))
        GTEST_SKIP() << "not every asset is in resources/pack yet";
    const pq::ResourceBytes pack = embedded();
    // The total is the first offset plus the eight sizes: 165 + 786772 = 786937, so the file
    // bodies take up everything after the first offset.
    EXPECT_EQ(786937u, pack.size());
    const auto directory = mgReadPackDirectory(pack);
    ASSERT_TRUE(directory.has_value());
    ASSERT_EQ(8u, directory->size());
    EXPECT_EQ(165u, directory->front().offset);
    const uint32_t sizes[] = {16174, 7374, 139688, 573878, 14694, 24058, 6386, 4520};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(kShippedOrder[i], (*directory)[i].name);
        EXPECT_EQ(sizes[i], (*directory)[i].size) << kShippedOrder[i];
    }
}

TEST(ShippedPackTest, UnpacksToTheSourceFilesAndCleansUp)
{
    ScratchDir temp;
    // The assertion at the end of the block counts the unpacked files through temp.files(), so
    // CMgPack's output must land in this scratch folder.
    TmpDirOverride tmpDir(temp.path());
    {
        CMgPack pack;
        ASSERT_TRUE(pack.open(kPackResourceId));
        const auto files = sourceFiles();
        for (const MgPackFile& f : files) {
            const char* path = pack.pathOf(f.name.c_str());
            ASSERT_NE(nullptr, path) << f.name;
            EXPECT_TRUE(f.data == readBytes(path)) << f.name << " differs from resources/pack";
        }
        // While the pack is open, the folder holds exactly one file per source file, with nothing
        // extra left beside them.
        EXPECT_EQ(files.size(), temp.files().size());
    }
    // The inner block ends the CMgPack's lifetime first, so this checks that destroying it removed
    // every file it unpacked.
    EXPECT_TRUE(temp.files().empty());
}

}  // namespace
