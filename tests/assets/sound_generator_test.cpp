// The generator reproduces every committed recording byte for byte, so the
// files under resources/pack/ are exactly what its sources say.
#include <gtest/gtest.h>

#include <string>

#include "assets/sound_pack_files.h"
#include "recordings.h"

namespace {

// Compares the generator's list of recordings with kShippedSounds by position, checking name, size
// and bit depth. It then builds each recording and compares it byte for byte with the committed
// file under resources/pack/.
TEST(SoundGenerator, CoversExactlyTheShippedRecordingsInPackOrder)
{
    const auto generated = soundgen::recordings();
    // The counts must match before the loop indexes both lists.
    ASSERT_EQ(std::size(kShippedSounds), generated.size());
    for (std::size_t i = 0; i < generated.size(); ++i) {
        EXPECT_EQ(std::string(kShippedSounds[i].name), generated[i].fileName);
        EXPECT_EQ(kShippedSounds[i].fileBytes, generated[i].fileBytes);
        EXPECT_EQ(kShippedSounds[i].bitsPerSample, generated[i].bitsPerSample);
    }
}

TEST(SoundGenerator, ReproducesTheCommittedFilesByteForByte)
{
    // SCOPED_TRACE attaches the file name to every failure inside the loop.
    for (const soundgen::Recording& r : soundgen::recordings()) {
        SCOPED_TRACE(r.fileName);
        const std::vector<std::uint8_t> committed = readPackFile(r.fileName);
        const std::vector<std::uint8_t> generated = soundgen::buildRecording(r);
        // Equal sizes are asserted first so the comparison loop can index both vectors safely.
        ASSERT_EQ(committed.size(), generated.size());
        std::size_t firstDifference = 0;
        // Counts the matching prefix, which reaches the full size only when every byte matches.
        // Otherwise the count is the index of the first byte that differs.
        while (firstDifference < generated.size() &&
               generated[firstDifference] == committed[firstDifference]) {
            ++firstDifference;
        }
        EXPECT_EQ(generated.size(), firstDifference) << "first differing byte";
    }
}

}  // namespace
