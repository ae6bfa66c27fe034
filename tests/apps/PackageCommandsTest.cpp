/*
 * Runs the kapmaker package commands (create, info, open) end to end through the fixture's Run,
 * which returns the exit status and leaves the program's standard output and error in out and err.
 * Most tests first build a package from the sample transcript and exhibits. Some then damage it,
 * truncate it or rebuild its archive part, and check that info and open refuse it. Others check
 * that a refused open leaves a folder the user named as it was. The last test checks that working
 * folders under Tmp() are gone when the program ends, including after SIGINT or SIGTERM.
 */
#include "apps/KapmakerRun.h"
#include "package/CKapArchive.h"
#include "package/KapSplit.h"
#include "package/PackageFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <random>
#include <string>

using kaptest::ReadFile;
using kaptest::SamplePath;
using kaptest::WriteFile;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Wraps text in single quotes for a POSIX shell; each embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's turns into 'it'\''s'.
std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Adds a probe for the program's working copies so a test can wait until one exists before it
// signals the program.
class PackageCommandsTest : public kaptest::KapmakerTest {
protected:
    // Whether a working folder of the program holds a file.
    bool WorkingCopyExists() const
    {
        // Errors go into ignored instead of throwing: the program may remove its folders while
        // this walks them, and an iterator that fails becomes the end iterator, which just ends
        // that walk.
        std::error_code ignored;
        // Only files inside a folder under Tmp() count: a recursive iterator opened on a plain
        // file fails and yields nothing.
        for (const auto& folder : fs::directory_iterator(Tmp(), ignored))
            for (auto entry = fs::recursive_directory_iterator(folder.path(), ignored);
                 entry != fs::recursive_directory_iterator(); entry.increment(ignored))
                if (entry->is_regular_file(ignored))
                    return true;
        return false;
    }
};

}  // namespace

TEST_F(PackageCommandsTest, CreateInfoAndOpenTheSample)
{
    std::string exhibit = SamplePath("Exhibits/Exhibit 2.pdf");
    // The exhibit argument has the form file=name|other name; the second name comes back from open
    // as the "also:" line, and --name and --date are stored in the package.
    ASSERT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "--exhibit",
                   exhibit + "=Exhibit 2|Plaintiff's 2", "-o", Path("jane.kap"), "--name", "Jane Roe",
                   "--date", "2024/03/05 09:30"}),
              0)
        << err;
    EXPECT_THAT(out, HasSubstr("Exhibit 2: " + exhibit));
    EXPECT_THAT(out, HasSubstr("  Exhibit 2.pdf "));
    EXPECT_THAT(out, HasSubstr("Fingerprint: "));

    // info must count the package's members and verify its fingerprint.
    ASSERT_EQ(Run({"info", Path("jane.kap")}), 0) << err;
    EXPECT_THAT(out, HasSubstr("NumberOfFiles:         5"));
    EXPECT_THAT(out, HasSubstr("Verification: OK"));

    // open reports the stored name and date, and each exhibit's path now points into the folder
    // given with -d.
    ASSERT_EQ(Run({"open", Path("jane.kap"), "-d", Path("opened")}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Imported the stored DOM"));
    EXPECT_THAT(out, HasSubstr("  name: Jane Roe"));
    EXPECT_THAT(out, HasSubstr("  date: 2024/03/05 09:30"));
    EXPECT_THAT(out, HasSubstr("Exhibit 2: " + Path("opened") + "/Exhibit 2.pdf"));
    EXPECT_THAT(out, HasSubstr("also: Plaintiff's 2"));
}

TEST_F(PackageCommandsTest, NonAsciiNamesAreWindows1252InTheIndexAndAsciiInTheArchive)
{
    // The transcript's mention uses a single-byte form of the label, and its lines end in CRLF.
    WriteFile(Path("depo.txt"), "  1  Q. Please look at Anlage \xc4 now.\r\n  2  A. I see it.\r\n");
    fs::copy_file(SamplePath("Exhibits/Exhibit 1.pdf"), Path("Anlage M\xc3\xbcller.pdf"));
    // The label after '=' is given in UTF-8; the hit counted at create shows that the transcript's
    // single-byte mention matched it.
    ASSERT_EQ(Run({"create", Path("depo.txt"), "--exhibit",
                   Path("Anlage M\xc3\xbcller.pdf") + "=Anlage \xc3\x84", "-o", Path("a.kap")}),
              0)
        << err;
    EXPECT_THAT(out, HasSubstr("Anlage \xc3\x84: "));
    EXPECT_THAT(out, HasSubstr("1 hit"));

    ASSERT_EQ(Run({"open", Path("a.kap"), "-d", Path("opened")}), 0) << err;
    // In the opened folder the exhibit's file name is in ASCII, while the label stays in UTF-8.
    EXPECT_THAT(out, HasSubstr("Anlage \xc3\x84: " + Path("opened") + "/Anlage Muller.pdf"));
    EXPECT_THAT(out, HasSubstr("1 hit"));
    // In the index the \r= entry holds the label in its single-byte form and \p= holds the ASCII
    // file name, each ending in \r\r\n.
    EXPECT_THAT(ReadFile(Path("opened/transcript.exh")),
                HasSubstr("\\r=Anlage \xc4\r\r\n\\p=Anlage Muller.pdf\r\r\n"));
    EXPECT_EQ(ReadFile(Path("opened/Anlage Muller.pdf")), ReadFile(SamplePath("Exhibits/Exhibit 1.pdf")));

    // Runs only where unzip is on the PATH; it checks that a standard ZIP tool with the package
    // password can read the archive part and finds the exhibit under its ASCII name.
    if (std::system("command -v unzip >/dev/null 2>&1") == 0) {
        // The command goes through the shell, so both paths are quoted; unzip's own status is
        // ignored because the file comparison below fails if nothing was unpacked.
        std::system(("unzip -qq -P tamvoril " + ShellQuoted(Path("a.kap")) + " -d " +
                     ShellQuoted(Path("unzipped")) + " >/dev/null 2>&1")
                        .c_str());
        EXPECT_EQ(ReadFile(Path("unzipped/Anlage Muller.pdf")),
                  ReadFile(SamplePath("Exhibits/Exhibit 1.pdf")));
    }
}

TEST_F(PackageCommandsTest, InfoRefusesDamagedOrMismatchedPackages)
{
    ASSERT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "-o", Path("a.kap")}), 0) << err;
    std::string package = ReadFile(Path("a.kap"));
    // 13 is the length of "<FingerPrint>", so this indexes the first character of the fingerprint
    // value.
    std::size_t fingerprint = package.find("<FingerPrint>") + 13;
    std::string altered = package;
    // Swapping between 'A' and 'B' changes that character whatever it was, so the stored
    // fingerprint no longer matches the content.
    altered[fingerprint] = altered[fingerprint] == 'A' ? 'B' : 'A';
    WriteFile(Path("altered.kap"), altered);
    EXPECT_EQ(Run({"info", Path("altered.kap")}), 1);
    EXPECT_THAT(out, HasSubstr("Verification: FAILED"));

    // Keeps only the bytes before the first \x1a byte; info and open must both report that cut
    // package as corrupt.
    WriteFile(Path("corrupt.kap"), package.substr(0, package.find('\x1a')));
    EXPECT_EQ(Run({"info", Path("corrupt.kap")}), 1);
    EXPECT_THAT(err, HasSubstr("appears to be corrupt"));
    EXPECT_NE(Run({"open", Path("corrupt.kap"), "-d", Path("x")}), 0);
    EXPECT_THAT(err, HasSubstr("appears to be corrupt"));
}

TEST_F(PackageCommandsTest, PdfTranscriptTravelsAsTheTextThatWasImported)
{
    const std::string pdf = kaptest::DataPath("importer/documents/jane-roe.pdf");
    ASSERT_EQ(Run({"create", pdf, "-o", Path("pdf.kap")}), 0) << err;
    ASSERT_EQ(Run({"open", Path("pdf.kap"), "-d", Path("opened")}), 0) << err;
    const std::string text = ReadFile(Path("opened/transcript.txt"));
    // An rfind at position 0 is a starts-with test: the text opens with the right-aligned page
    // number 1 and a CRLF.
    EXPECT_EQ(text.rfind("                                                                      1\r\n", 0),
              0u);
    EXPECT_THAT(text, HasSubstr("\r\n\f"));
    // The package carries the text imported from the PDF, not the PDF itself.
    EXPECT_EQ(text.find("%PDF"), std::string::npos);
}

TEST_F(PackageCommandsTest, FilesThatAreNoTranscriptsGiveNoPackage)
{
    // A 4-byte signature followed by 18 zero bytes, 22 bytes in all, which create must recognise
    // as a ZIP archive and refuse.
    WriteFile(Path("x.zip"), "PK\x05\x06" + std::string(18, '\0'));
    EXPECT_EQ(Run({"create", Path("x.zip"), "-o", Path("x.kap")}), 1);
    EXPECT_THAT(err, HasSubstr("'x.zip' is not a transcript: it looks like a ZIP archive"));
    EXPECT_FALSE(fs::exists(Path("x.kap")));
}

// Bad arguments exit with 2 before any import starts; input that can't be read exits with 1.
TEST_F(PackageCommandsTest, CreateRejectsBadArgumentsBeforeWork)
{
    EXPECT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "-o", Path("no/such/a.kap")}), 2);
    EXPECT_THAT(err, HasSubstr("does not exist"));
    EXPECT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "--date", "2024-03-05", "-o",
                   Path("a.kap")}),
              2);
    EXPECT_THAT(err, HasSubstr("is not of the form YYYY/MM/DD HH:MM"));
    EXPECT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "--date", "2005/02/30 10:00", "-o",
                   Path("a.kap")}),
              2);
    EXPECT_THAT(err, HasSubstr("The date '2005/02/30' does not exist: month 2 of 2005 has only 28 days"));
    fs::create_directory(Path("folder"));
    // Both a missing file and a folder fail the import as unreadable.
    for (const std::string& unreadable : {Path("missing.txt"), Path("folder")}) {
        EXPECT_EQ(Run({"create", unreadable, "-o", Path("a.kap")}), 1);
        EXPECT_THAT(err, HasSubstr("Failed to import transcript: cannot read '" + unreadable + "': "));
    }
    // None of the failed runs above may leave a package behind.
    EXPECT_FALSE(fs::exists(Path("a.kap")));
}

// A folder the user names for an open is the user's: a failed open removes only what it wrote there, and
// files already in it are replaced only when asked to.
TEST_F(PackageCommandsTest, OpenNeverDeletesOrOverwritesTheUsersFolder)
{
    ASSERT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "-o", Path("a.kap")}), 0) << err;
    std::string package = ReadFile(Path("a.kap"));
    // Cutting the package in half makes open fail part way through.
    WriteFile(Path("truncated.kap"), package.substr(0, package.size() / 2));
    fs::create_directories(Path("mine"));
    WriteFile(Path("mine/keep.txt"), "the user's own file");
    WriteFile(Path("mine/transcript.txt"), "the user's transcript");

    EXPECT_NE(Run({"open", Path("truncated.kap"), "-d", Path("mine")}), 0);
    // Without --overwrite an existing transcript.txt stops the open, and the error names the file.
    EXPECT_NE(Run({"open", Path("a.kap"), "-d", Path("mine")}), 0);
    EXPECT_THAT(err, HasSubstr("already holds 'transcript.txt'"));
    // After both failures the folder holds exactly the user's two files, with transcript.txt
    // unchanged.
    EXPECT_EQ(FilesIn(Path("mine")), (std::vector<std::string>{"keep.txt", "transcript.txt"}));
    EXPECT_EQ(ReadFile(Path("mine/transcript.txt")), "the user's transcript");

    // With --overwrite the transcript is replaced, but a file the package does not hold stays.
    ASSERT_EQ(Run({"open", Path("a.kap"), "-d", Path("mine"), "--overwrite"}), 0) << err;
    EXPECT_NE(ReadFile(Path("mine/transcript.txt")), "the user's transcript");
    EXPECT_EQ(ReadFile(Path("mine/keep.txt")), "the user's own file");

    // Here open has to create both new and new/folder; after the failure neither may remain.
    EXPECT_NE(Run({"open", Path("truncated.kap"), "-d", Path("new/folder")}), 0);
    EXPECT_FALSE(fs::exists(Path("new"))) << "folders made for a failed open go again";
}

// Even when the user lets the package replace files, a package that does not unpack whole (damaged half
// way through an exhibit) changes nothing in the folder.
TEST_F(PackageCommandsTest, ADamagedPackageLeavesTheUsersFolderAsItWas)
{
    // A fixed seed gives the same exhibit bytes, and so the same package layout, on every run;
    // random bytes hardly compress, so the exhibit fills most of the package and its middle falls
    // inside that exhibit.
    std::mt19937 random(12);
    std::string noise(300000, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    WriteFile(Path("e.pdf"), noise);
    ASSERT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "--exhibit", Path("e.pdf"), "-o",
                   Path("a.kap")}),
              0)
        << err;
    std::string package = ReadFile(Path("a.kap"));
    // Overwrites 1000 bytes in the middle of the package with zeros.
    WriteFile(Path("damaged.kap"), package.replace(package.size() / 2, 1000, 1000, '\0'));
    fs::create_directories(Path("mine"));
    const std::vector<std::string> names = {"comments.txt", "e.pdf", "transcript.txt"};
    for (const std::string& name : names) WriteFile(Path("mine/" + name), "the user's " + name);

    // Even with --overwrite, a package that does not unpack whole exits with 1 and replaces none
    // of the three same-named files.
    EXPECT_EQ(Run({"open", Path("damaged.kap"), "-d", Path("mine"), "--overwrite"}), 1);
    EXPECT_THAT(err, HasSubstr("damaged"));
    EXPECT_EQ(FilesIn(Path("mine")), names);
    for (const std::string& name : names)
        EXPECT_TRUE(ReadFile(Path("mine/" + name)) == "the user's " + name) << name << " was replaced";
    // No working copy of the damaged package may remain under Tmp().
    EXPECT_EQ(FilesIn(Tmp()), std::vector<std::string>{});
}

// A package refused after unpacking (no EEX member) takes back only the files it unpacked.
TEST_F(PackageCommandsTest, ARefusedOpenTakesBackOnlyWhatItWrote)
{
    ASSERT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "-o", Path("a.kap")}), 0) << err;
    // Splits a.kap into the part before the ZIP archive and the archive, whose start is
    // iArchiveOffset.
    SKapSplit split;
    ASSERT_TRUE(SplitKapFile(Path("a.kap"), split));
    CKapArchive archive(kKapPassword);
    fs::create_directories(Path("members"));
    // Unpacks the members with the package password, then drops the .eex member.
    ASSERT_GT(archive.Extract(Path("a.kap"), split.iArchiveOffset, Path("members")), 0);
    fs::remove(Path("members/transcript.eex"));
    ASSERT_TRUE(archive.Create(Path("members"), Path("old.zip")));
    // Builds a package from the original bytes before the archive followed by the new archive,
    // which lacks the .eex member.
    WriteFile(Path("old.kap"),
              ReadFile(Path("a.kap")).substr(0, split.iArchiveOffset) + ReadFile(Path("old.zip")));
    fs::create_directories(Path("mine"));
    WriteFile(Path("mine/keep.txt"), "the user's own file");

    // open unpacks this package and then refuses it, so only the files it wrote are taken back,
    // and keep.txt stays.
    EXPECT_EQ(Run({"open", Path("old.kap"), "-d", Path("mine")}), 1);
    EXPECT_THAT(err, HasSubstr("incompatible format"));
    EXPECT_EQ(FilesIn(Path("mine")), std::vector<std::string>{"keep.txt"});
}

// The working copies of a transcript are confidential: they go when kapmaker ends, also after Ctrl-C.
TEST_F(PackageCommandsTest, WorkingFoldersGoWhenTheProgramEnds)
{
    ASSERT_EQ(Run({"create", SamplePath("Deposition of Jane Roe.txt"), "--exhibit",
                   SamplePath("Exhibits/Exhibit 1.pdf"), "-o", Path("a.kap")}),
              0)
        << err;
    // Without -d, open unpacks into a working folder, which must be gone once the program ends.
    ASSERT_EQ(Run({"open", Path("a.kap")}), 0) << err;
    EXPECT_EQ(FilesIn(Tmp()), std::vector<std::string>{});

    std::string big;
    // 60000 numbered lines, numbered 1 to 25 in turn, make create run long enough to be
    // interrupted while its working copy exists.
    for (int line = 0; line < 60000; ++line)
        big += "  " + std::to_string(line % 25 + 1) + "   Q.  And then what did the witness say about it?\n";
    WriteFile(Path("big.txt"), big);
    for (const char* signal : {"INT", "TERM"}) {
        SCOPED_TRACE(signal);
        kaptest::SKapmakerRunSetup setup;
        // Polls every 10 ms, up to 3000 times (about 30 seconds), until a working file appears,
        // then sends the signal.
        setup.whileRunning = [&](pid_t program) {
            for (int wait = 0; wait < 3000 && !WorkingCopyExists(); ++wait) ::usleep(10000);
            ::kill(program, std::string(signal) == "INT" ? SIGINT : SIGTERM);
        };
        const int status = Run({"create", Path("big.txt"), "-o", Path("big.kap")}, setup);
        // 130 and 143 are 128 plus the numbers of SIGINT and SIGTERM; 0 covers a run that ended
        // before the signal arrived.
        EXPECT_TRUE(status == 130 || status == 143 || status == 0) << status;
        // Whichever way the run ended, no working folder may remain.
        EXPECT_EQ(FilesIn(Tmp()), std::vector<std::string>{});
    }
}
