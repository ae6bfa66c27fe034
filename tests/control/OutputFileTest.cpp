/*
 * Tests the helpers that place finished output files: IsSameFile, PlaceOutputFile, which writes a
 * built file over a target, and MoveFileInto, which moves a file into a path the user names. Each
 * test works in a temporary folder and reports failures through the error string as system error
 * text. Most tests end by counting the folder's entries to show that no temporary file was left.
 */
#include "control/OutputFile.h"

#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using kaptest::ReadFile;
using kaptest::TempDir;
using kaptest::WriteFile;
using testing::HasSubstr;
namespace fs = std::filesystem;

TEST(OutputFileTest, SameFileByIdentityOrPath)
{
    TempDir dir;
    WriteFile(dir / "a.txt", "a");
    fs::create_symlink(dir / "a.txt", dir / "link");
    EXPECT_TRUE(IsSameFile(dir / "a.txt", dir / "link"));
    // "x" does not exist, so the match comes from comparing normalised paths; new.kap below does
    // not exist yet either.
    EXPECT_TRUE(IsSameFile(dir / "a.txt", (dir.Path() / "x" / ".." / "a.txt").string()));
    EXPECT_TRUE(IsSameFile(dir / "new.kap", (dir.Path() / "." / "new.kap").string()));
    EXPECT_FALSE(IsSameFile(dir / "a.txt", dir / "new.kap"));
}

TEST(OutputFileTest, RegularTargetsAreReplacedWholeAndOthersWrittenInPlace)
{
    TempDir dir;
    WriteFile(dir / "made", "the new bytes");
    WriteFile(dir / "target", "the old bytes");
    std::string error;
    ASSERT_TRUE(PlaceOutputFile(dir / "made", dir / "target", error)) << error;
    EXPECT_EQ(ReadFile(dir / "target"), "the new bytes");

    WriteFile(dir / "real", "old");
    fs::create_symlink(dir / "real", dir / "link");
    // A link target is not replaced: the link stays and the file it points to gets the new bytes.
    ASSERT_TRUE(PlaceOutputFile(dir / "made", dir / "link", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(ReadFile(dir / "real"), "the new bytes");

    // A character device counts as an in-place target, so the bytes go straight to it; /dev/full
    // fails with ENOSPC and stays a device.
    EXPECT_TRUE(IsInPlaceOutput("/dev/full"));
    EXPECT_FALSE(PlaceOutputFile(dir / "made", "/dev/full", error));
    EXPECT_EQ(error, "No space left on device");
    struct stat info {};
    EXPECT_TRUE(::lstat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode));

    EXPECT_FALSE(PlaceOutputFile(dir / "made", dir / "no/folder/x", error));
    EXPECT_EQ(error, "No such file or directory");
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(PlaceOutputFile(dir / "made", dir / "folder", error));
    // Five entries remain: made, target, real, link and folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 5)
        << "no temporary file is left behind";
}

// Files moved into a folder the user names: never through a link, an existing file replaced only when
// allowed, and across file systems by a copy that appears whole or not at all.
TEST(OutputFileTest, MovedFilesReplaceOnlyWhenAllowedAndNeverFollowLinks)
{
    TempDir dir;
    std::string error;
    WriteFile(dir / "theirs", "the user's file");
    WriteFile(dir / "a", "package bytes");
    // Without permission to replace, an existing file refuses the move with EEXIST and keeps its
    // bytes.
    EXPECT_FALSE(MoveFileInto(dir / "a", dir / "theirs", false, error));
    EXPECT_EQ(error, "File exists");
    EXPECT_EQ(ReadFile(dir / "theirs"), "the user's file");

    WriteFile(dir / "elsewhere", "not to be touched");
    fs::create_symlink(dir / "elsewhere", dir / "link");
    // With replacing allowed, the link itself becomes a regular file, its old target keeps its
    // bytes, and the source is gone.
    ASSERT_TRUE(MoveFileInto(dir / "a", dir / "link", true, error)) << error;
    EXPECT_FALSE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(ReadFile(dir / "link"), "package bytes");
    EXPECT_EQ(ReadFile(dir / "elsewhere"), "not to be touched");
    EXPECT_FALSE(fs::exists(dir / "a"));

    struct stat here {
    }, shm{};
    // The cross-device part needs /dev/shm on another device; otherwise the rest of the test is
    // skipped.
    if (::stat(dir.Path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    std::string source = "/dev/shm/kapmaker-move-test-" + std::to_string(::getpid());
    WriteFile(source, "copied across");
    ASSERT_TRUE(MoveFileInto(source, dir / "new", false, error)) << error;
    EXPECT_EQ(ReadFile(dir / "new"), "copied across");
    EXPECT_FALSE(fs::exists(source));
    WriteFile(source, "copied again");
    // A second move without permission to replace fails and leaves the first copy as it was.
    EXPECT_FALSE(MoveFileInto(source, dir / "new", false, error));
    EXPECT_EQ(ReadFile(dir / "new"), "copied across");
    fs::remove(source);
    // Four entries remain: theirs, elsewhere, link and new.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 4)
        << "no temporary file is left behind";
}
