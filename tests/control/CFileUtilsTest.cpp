/*
 * Tests the file utilities against a real scratch directory. GetTempDir makes per-process temp
 * folders with owner-only access, remembers them in the registry by number and empties them on
 * request. It reuses a remembered path only while that path is still a usable folder; otherwise it
 * makes and stores a new one. Emptying and deleting remove links without following them. The file
 * also covers the extension and folder helpers, shell-open error texts, launching an opener
 * without waiting, and reading the program's version and module path. Many tests build an outside
 * folder whose files must survive, so a link into it shows whether anything was followed.
 */
#include "control/CFileUtils.h"

#include "ServicesFixture.h"
#include "Version.h"
#include "control/CRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using kaptest::ReadFile;
using kaptest::WriteFile;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

class FileUtilsTest : public kaptest::ServicesTest {
protected:
    void SetUp() override { StartApp(); }
    CFileUtils& Utils() { return *m_app->GetFileUtils(); }
    CRegistry& Registry() { return *m_app->GetRegistry(); }
    // A folder outside the temporary directories, which nothing may reach through a link.
    std::string Outside()
    {
        // Holds two files, one of them nested, whose contents ExpectOutsideIntact checks
        // afterwards.
        std::string outside = m_dir / "outside";
        fs::create_directories(outside + "/deep");
        WriteFile(outside + "/keep.txt", "keep");
        WriteFile(outside + "/deep/keep.txt", "keep");
        return outside;
    }
    void ExpectOutsideIntact(const std::string& outside)
    {
        EXPECT_EQ(ReadFile(outside + "/keep.txt"), "keep");
        EXPECT_EQ(ReadFile(outside + "/deep/keep.txt"), "keep");
    }
};

TEST_F(FileUtilsTest, TempDirIsMadeOnceAndRemembered)
{
    // The arguments are the name prefix, whether to empty a folder found in place (true empties
    // it, as below) and the folder number, which is appended to the prefix.
    std::string first = Utils().GetTempDir("KapMakerEXE", false, 1);
    EXPECT_THAT(first, StartsWith((m_dir / "KapMakerEXE1")));
    // The name is the prefix, the number and six more characters: m_dir/KapMakerEXE1 followed by a
    // six-character suffix.
    EXPECT_EQ(first.size(), (m_dir / "KapMakerEXE1").size() + 6);
    EXPECT_TRUE(fs::is_directory(first));
    // Owner-only access, 0700.
    EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_all);
    EXPECT_EQ(Registry().ReadString("tempDir1"), first);
    EXPECT_TRUE(Logged("We have invented a unique name '" + first + "'"));

    WriteFile(first + "/old.txt", "x");
    EXPECT_EQ(Utils().GetTempDir("KapMakerEXE", true, 1), first);
    EXPECT_TRUE(Logged("The Registry said temp dir 1 is at " + first + " and this directory is accessible"));
    EXPECT_FALSE(fs::exists(first + "/old.txt"));
    // A different number gets a different folder.
    EXPECT_NE(Utils().GetTempDir("KapMakerEXE", false, 2), first);
}

TEST_F(FileUtilsTest, VanishedTempDirIsMadeAgainUnderItsName)
{
    std::string first = Utils().GetTempDir("KapMakerEXE", false, 1);
    // fs::remove succeeds only because the folder is still empty.
    fs::remove(first);
    EXPECT_EQ(Utils().GetTempDir("KapMakerEXE", false, 1), first);
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(
        Logged("The Registry said temp dir 1 is at " + first + " but this directory is not accessible"));
}

TEST_F(FileUtilsTest, RememberedPathThatIsNotOurDirectoryIsReplaced)
{
    std::string outside = Outside();
    std::string link = m_dir / "link";
    std::string file = m_dir / "file";
    std::string open = m_dir / "open";
    fs::create_directory_symlink(outside, link);
    WriteFile(file, "x");
    fs::create_directory(open);
    chmod(open.c_str(), 0777);
    // Each stored value is unusable in its own way: a link to a real folder, a plain file, a
    // world-writable folder, a relative path and a path whose parents are missing. Each one is
    // replaced by a new folder under m_dir, and the new path is stored.
    for (const std::string& stored : {std::string("/tm"), link, file, open, std::string("relative/dir"),
                                      (m_dir / "missing/parent/dir")}) {
        Registry().WriteString("tempDir3", stored.c_str());
        std::string made = Utils().GetTempDir("KapMakerEXE", true, 3);
        EXPECT_THAT(made, StartsWith(m_dir / "KapMakerEXE3")) << stored;
        EXPECT_EQ(Registry().ReadString("tempDir3"), made) << stored;
    }
    // Clearing was requested, yet neither the link's target nor the plain file was touched.
    ExpectOutsideIntact(outside);
    EXPECT_EQ(ReadFile(file), "x");
}

TEST_F(FileUtilsTest, TmpPointingNowhereFallsBackToTemp)
{
    // A TMP that names no folder is passed over, and the folder is still made under m_dir.
    m_env.Set("TMP", m_dir / "nowhere");
    EXPECT_THAT(Utils().GetTempDir("P", false, 1), StartsWith(m_dir / "P1"));
}

TEST_F(FileUtilsTest, EmptyDirectoryDeletesFilesAndLinksButNotWhatTheyPointTo)
{
    std::string outside = Outside();
    std::string dir = m_dir / "work";
    fs::create_directories(dir + "/sub");
    WriteFile(dir + "/a.txt", "a");
    WriteFile(dir + "/readonly.txt", "r");
    // The read-only file must still go, since removing an entry depends on the folder's
    // permissions, not the file's.
    chmod((dir + "/readonly.txt").c_str(), 0444);
    fs::create_symlink(outside + "/keep.txt", dir + "/link-to-file");
    fs::create_directory_symlink(outside, dir + "/link-to-dir");

    // Both files and both links are removed, the links themselves rather than what they point to.
    EXPECT_EQ(Utils().EmptyDirectory(dir), 1);  // the subdirectory stays
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"sub"});
    // The subdirectory is attempted like a file, and its failure is logged.
    EXPECT_TRUE(Logged("Failed to delete file '" + dir + "/sub' - not sure why"));
    ExpectOutsideIntact(outside);
    // A missing folder and a dangling link both give -1.
    EXPECT_EQ(Utils().EmptyDirectory(m_dir / "absent"), -1);
    EXPECT_EQ(Utils().EmptyDirectory(dir + "/link-to-nothing"), -1);
}

TEST_F(FileUtilsTest, EmptyDirectoryRefusesAFolderThatIsALink)
{
    std::string outside = Outside();
    fs::create_directory_symlink(outside, m_dir / "link");
    EXPECT_EQ(Utils().EmptyDirectory(m_dir / "link"), -1);
    ExpectOutsideIntact(outside);
}

TEST_F(FileUtilsTest, DeleteTempDirRemovesTheTreeWithoutFollowingLinks)
{
    std::string outside = Outside();
    std::string dir = m_dir / "work";
    fs::create_directories(dir + "/sub/deeper");
    WriteFile(dir + "/a.txt", "a");
    WriteFile(dir + "/sub/deeper/b.txt", "b");
    fs::create_directory_symlink(outside, dir + "/sub/link-to-dir");
    fs::create_symlink(outside + "/keep.txt", dir + "/link-to-file");

    // The trailing slash is accepted, and the log names the folder without it.
    Utils().DeleteTempDirAndContents(dir + "/");
    EXPECT_FALSE(fs::exists(dir));
    ExpectOutsideIntact(outside);
    EXPECT_TRUE(Logged("Delete directory '" + dir + "' and its contents"));
    // Subfolders are logged by name only as they are recursed into, while files are logged by full
    // path.
    EXPECT_TRUE(Logged("DeleteTempDirAndContents is recursing on sub-directory 'deeper'"));
    EXPECT_TRUE(Logged("DeleteTempDirAndContents is deleting file '" + dir + "/sub/deeper/b.txt'"));
}

TEST_F(FileUtilsTest, DeleteTempDirOddPaths)
{
    std::string outside = Outside();
    fs::create_directory_symlink(outside, m_dir / "link");
    // Given a link, it leaves both the link and its target in place.
    Utils().DeleteTempDirAndContents(m_dir / "link");
    ExpectOutsideIntact(outside);
    EXPECT_TRUE(fs::is_symlink(m_dir / "link"));

    // An empty path and a missing folder are only logged.
    Utils().DeleteTempDirAndContents("");
    EXPECT_TRUE(Logged("DeleteTempDirAndContents was called with an empty directory path"));
    Utils().DeleteTempDirAndContents(m_dir / "absent");
    EXPECT_TRUE(Logged("DeleteTempDirAndContents failed to delete directory '" + (m_dir / "absent") +
                       "' (E NO ENT)"));
}

TEST(FileUtilsPaths, ChangeExtensionAndDirectoryOf)
{
    struct {
        const char* path;
        const char* changed;
        const char* directory;
    } cases[] = {
        {"/depo/a.ptf", "/depo/a.vid", "/depo/"},
        {"/depo/archive.tar.gz", "/depo/archive.tar.vid", "/depo/"},
        {"/depo.d/noext", "/depo.d/noext.vid", "/depo.d/"},
        {"a.txt", "a.vid", ""},
        {"/", "/.vid", "/"},
    };
    // Only the last extension is replaced, as in archive.tar.gz. A dot in a folder name is not an
    // extension, so depo.d/noext gains one. A bare name has an empty folder, and the root keeps
    // its slash.
    for (const auto& c : cases) {
        EXPECT_EQ(CFileUtils::ChangeExtension(c.path, "vid"), c.changed) << c.path;
        EXPECT_EQ(CFileUtils::GetDirectoryOf(c.path), c.directory) << c.path;
    }
}

TEST(FileUtilsShell, ErrorTexts)
{
    // Success gives empty text, and the file-not-found text keeps its trailing space.
    EXPECT_EQ(ShellErrorText(SHELL_SUCCESS, "/x/a.pdf"), "");
    EXPECT_EQ(ShellErrorText(SHELL_FILE_NOT_FOUND, "/x/a.pdf"), "The specified file was not found. ");
    EXPECT_EQ(ShellErrorText(SHELL_PATH_NOT_FOUND, "/x/a.pdf"), "The specified path was not found.");
    EXPECT_EQ(ShellErrorText(SHELL_BAD_FORMAT, ""),
              "The .exe file is invalid (non-Win32\xAE .exe or error in .exe image).");
    // Without an association, the message names the file's extension, or says the type is unknown
    // when there is none.
    EXPECT_EQ(ShellErrorText(SHELL_NO_ASSOCIATION, "/x.d/a.pdf"),
              "Cannot view file '/x.d/a.pdf'\n\nNo application is associated with files of type 'pdf'.");
    EXPECT_EQ(ShellErrorText(SHELL_NO_ASSOCIATION, "/x.d/a"),
              "Cannot view file '/x.d/a'\n\nThe type of the file cannot be established");
    // A path of more than 300 characters still gives a 199-character message, so the text is cut
    // to that length.
    EXPECT_EQ(ShellErrorText(SHELL_NO_ASSOCIATION, "/" + std::string(300, 'p') + ".pdf").size(), 199u);
}

TEST_F(FileUtilsTest, ShellOpenStartsTheOpenerWithoutWaitingForIt)
{
    std::string opener = m_dir / "opener";
    std::string gate = m_dir / "gate";
    // The opener script records its argument, waits for the gate file, then records "shown" and
    // exits with 4.
    WriteFile(opener, "#!/bin/sh\necho \"$1\" >> '" + (m_dir / "opened") + "'\nwhile [ ! -e '" + gate +
                          "' ]; do sleep 0.01; done\necho shown >> '" + (m_dir / "opened") + "'\nexit 4\n");
    chmod(opener.c_str(), 0755);
    Utils().SetOpenCommand(opener);
    std::string document = m_dir / "exhibit.pdf";
    WriteFile(document, "%PDF");

    // The gate does not exist yet, so had ShellOpen waited for the opener, this call would never
    // return.
    EXPECT_EQ(Utils().ShellOpen(nullptr, document), "")
        << "returns while the opener still shows the document";
    WriteFile(gate, "");
    // Polls every 10 ms for up to 1000 tries, about 10 s, for the opener to finish.
    for (int wait = 0; wait < 1000 && ReadFile(m_dir / "opened") != document + "\nshown\n"; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(m_dir / "opened"), document + "\nshown\n");

    // A missing file, a missing folder and a missing opener each map to their own ShellErrorText
    // message.
    EXPECT_EQ(Utils().ShellOpen(nullptr, m_dir / "missing.pdf"), "The specified file was not found. ");
    EXPECT_EQ(Utils().ShellOpen(nullptr, m_dir / "nofolder/a.pdf"), "The specified path was not found.");
    Utils().SetOpenCommand(m_dir / "no-such-opener");
    EXPECT_THAT(Utils().ShellOpen(nullptr, document), HasSubstr("No application is associated"));
}

TEST_F(FileUtilsTest, AWorkingRootKeepsTheTempDirsOfThisProcess)
{
    std::string root = m_dir / "root";
    fs::create_directory(root);
    // With a working root set, folders go straight under it as prefix plus number, with no random
    // suffix and nothing written to the registry.
    Utils().SetWorkingRoot(root);
    std::string work = Utils().GetTempDir("KapMakerEXE", false, 2);
    EXPECT_EQ(work, root + "/KapMakerEXE2");
    EXPECT_TRUE(fs::is_directory(work));
    WriteFile(work + "/old.txt", "x");
    EXPECT_EQ(Utils().GetTempDir("KapMakerEXE", true, 2), work);
    EXPECT_FALSE(fs::exists(work + "/old.txt"));
    EXPECT_EQ(Registry().ReadString("tempDir2"), "") << "nothing is remembered for later runs";
}

TEST_F(FileUtilsTest, VersionIsTheProjectsForTheProgramOnly)
{
    int major = -1, minor = -1, build = -1, revision = -1;
    // The program's own version is the project's version text split into four numbers.
    EXPECT_TRUE(Utils().GetFileVersion(Utils().GetModulePath(), major, minor, build, revision));
    EXPECT_EQ(std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build) + "." +
                  std::to_string(revision),
              KAP_VERSION_TEXT);
    WriteFile(m_dir / "other", "x");
    // Any other file has no version information, so the call fails and logs a warning.
    EXPECT_FALSE(Utils().GetFileVersion(m_dir / "other", major, minor, build, revision));
    EXPECT_TRUE(Logged("Warning - can't get size of version information from file " + (m_dir / "other")));
}

TEST_F(FileUtilsTest, ModulePathComesFromTheClassRegistration)
{
    std::string own = Utils().GetModulePath();
    // By default, the module path is the running executable.
    EXPECT_EQ(own, fs::read_symlink("/proc/self/exe").string());
    // With no class registration for this id, the path stays the same.
    Utils().SetModulePathFromClassId("1234");
    EXPECT_EQ(Utils().GetModulePath(), own);
    // Once the class's InprocServer32 default value names a file, that file becomes the module
    // path.
    Registry().WriteStringValue(HKEY_CLASSES_ROOT, "CLSID\\{1234}\\InprocServer32", "",
                                "/opt/kap/lib/control.so");
    Utils().SetModulePathFromClassId("1234");
    EXPECT_EQ(Utils().GetModulePath(), "/opt/kap/lib/control.so");
}

}  // namespace
