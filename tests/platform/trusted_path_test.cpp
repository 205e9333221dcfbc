// Paths walked with only the user's (and root's) links followed.
#include "platform/trusted_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/scratch_dir.h"

namespace {

// Compares device and inode, so the test checks which folder the walk ended in without comparing
// path strings.
bool sameFile(int fd, const std::filesystem::path& file)
{
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::stat(file.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

TEST(TrustedPathTest, WalksToTheLastName)
{
    ScratchDir dir;
    const auto& root = dir.path();
    std::filesystem::create_directory(root / "real");
    std::ofstream(root / "real" / "file") << "x";
    std::ofstream(root / "plain") << "x";
    std::filesystem::create_directory_symlink("real", root / "toReal");
    std::filesystem::create_symlink("real/file", root / "toFile");
    std::filesystem::create_directory_symlink(root / "real", root / "absolute");
    std::filesystem::create_directory_symlink("toReal", root / "chain");
    std::filesystem::create_symlink("nowhere", root / "dangling");
    std::filesystem::create_symlink("loop", root / "loop");
    std::filesystem::create_directory_symlink(root / "real", root / "foreign");
    // lchown changes the owner of the link itself, not of the folder it points to, and it succeeds
    // only with the right to do so. foreign records whether the other-user cases can run.
    const bool foreign = ::lchown((root / "foreign").c_str(), 65534, 65534) == 0;

    const struct {
        std::string path;
        const char* folder;  // expected, relative to the scratch folder; nullptr: an error
        const char* name;    // expected, or a part of the error
        bool exists;
        bool throughLink;
    } cases[] = {
        {"real/file", "real", "file", true, false},
        {"toReal/file", "real", "file", true, false},
        {"toFile", "real", "file", true, true},
        {"chain/../toFile", "real", "file", true, true},
        {"absolute/new.csv", "real", "new.csv", false, false},
        {"./real//file", "real", "file", true, false},
        {"dangling", ".", "nowhere", false, true},
        {"real/.", ".", "real", true, false},
        {"loop/x", nullptr, "loop: Too many levels of symbolic links", false, false},
        {"plain/x", nullptr, "plain: Not a directory", false, false},
        {"missing/x", nullptr, "missing: No such file or directory", false, false},
        {"foreign/file", nullptr, "foreign is a link of another user", false, false},
        {"chain/../foreign", nullptr, "foreign is a link of another user", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (!foreign && c.path.find("foreign") != std::string::npos) continue;  // needs root
        pq::PathEnd end;
        std::string error;
        const bool walked = pq::walkTrustedPath((root / c.path).string(), end, error);
        ASSERT_EQ(c.folder != nullptr, walked) << error;
        if (!walked) {
            EXPECT_NE(std::string::npos, error.find(c.name)) << error;
            continue;
        }
        // end.folder holds an open descriptor of the folder the last name lives in, and it is
        // checked by identity against the expected folder.
        EXPECT_TRUE(sameFile(end.folder.get(), root / c.folder));
        EXPECT_EQ(c.name, end.name);
        EXPECT_EQ(c.exists, end.exists);
        EXPECT_EQ(c.throughLink, end.throughLink);
        // None of these paths leads to one of the kernel's links.
        EXPECT_FALSE(end.kernelLink);
    }
}

// /dev/stdout leads through root's link to the kernel's link of the open
// file, which is left for the kernel to follow.
TEST(TrustedPathTest, TheKernelsLinksAreLeftToTheKernel)
{
    pq::PathEnd end;
    std::string error;
    ASSERT_TRUE(pq::walkTrustedPath("/dev/stdout", end, error)) << error;
    EXPECT_TRUE(end.kernelLink);
    // The walk stops at the kernel's link named 1 without following it. end.st still describes the
    // open file, matching fstat of descriptor 1.
    EXPECT_EQ("1", end.name);
    struct stat out {};
    ASSERT_EQ(0, ::fstat(1, &out));
    EXPECT_TRUE(end.exists);
    EXPECT_EQ(out.st_ino, end.st.st_ino);
}

}  // namespace
