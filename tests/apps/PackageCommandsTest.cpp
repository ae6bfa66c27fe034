#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using kaptest::ReadFile;
using kaptest::SamplePath;
using kaptest::WriteFile;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the built kapmaker with its settings and temporary folders inside the test's folder.
class PackageCommandsTest : public testing::Test {
protected:
    PackageCommandsTest() { fs::create_directories(m_dir.Path() / "hives"); }

    int Run(const std::string& arguments)
    {
        std::string command = "KAPMAKER_REGISTRY_DIR=" + Quote(m_dir / "hives") +
                              " TEMP=" + Quote(m_dir.Path()) + " TMP=" + Quote(m_dir.Path()) + " " +
                              KAPMAKER_EXE + " -q " + arguments + " >" + Quote(m_dir / "out.txt") + " 2>" +
                              Quote(m_dir / "err.txt");
        int status = std::system(command.c_str());
        out = ReadFile(m_dir / "out.txt");
        err = ReadFile(m_dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return m_dir / name; }

    kaptest::TempDir m_dir;
    std::string out, err;
};

}  // namespace

TEST_F(PackageCommandsTest, CreateInfoAndOpenTheSample)
{
    std::string exhibit = SamplePath("Exhibits/Exhibit 2.pdf");
    ASSERT_EQ(Run("create " + Quote(SamplePath("Deposition of Jane Roe.txt")) + " --exhibit " +
                  Quote(exhibit + "=Exhibit 2|Plaintiff's 2") + " -o " + Quote(Path("jane.kap")) +
                  " --name 'Jane Roe' --date '2024/03/05 09:30'"),
              0)
        << err;
    EXPECT_THAT(out, HasSubstr("Exhibit 2: " + exhibit));
    EXPECT_THAT(out, HasSubstr("  Exhibit 2.pdf "));
    EXPECT_THAT(out, HasSubstr("Fingerprint: "));

    ASSERT_EQ(Run("info " + Quote(Path("jane.kap"))), 0) << err;
    EXPECT_THAT(out, HasSubstr("NumberOfFiles:         5"));
    EXPECT_THAT(out, HasSubstr("Verification: OK"));

    ASSERT_EQ(Run("open " + Quote(Path("jane.kap")) + " -d " + Quote(Path("opened"))), 0) << err;
    EXPECT_THAT(out, HasSubstr("Imported the stored DOM"));
    EXPECT_THAT(out, HasSubstr("  name: Jane Roe"));
    EXPECT_THAT(out, HasSubstr("  date: 2024/03/05 09:30"));
    EXPECT_THAT(out, HasSubstr("Exhibit 2: " + Path("opened") + "/Exhibit 2.pdf"));
    EXPECT_THAT(out, HasSubstr("also: Plaintiff's 2"));
}

TEST_F(PackageCommandsTest, NonAsciiNamesAreWindows1252InTheIndexAndAsciiInTheArchive)
{
    WriteFile(Path("depo.txt"), "  1  Q. Please look at Anlage \xc4 now.\r\n  2  A. I see it.\r\n");
    fs::copy_file(SamplePath("Exhibits/Exhibit 1.pdf"), Path("Anlage M\xc3\xbcller.pdf"));
    ASSERT_EQ(
        Run("create " + Quote(Path("depo.txt")) + " --exhibit " +
            Quote(Path("Anlage M\xc3\xbcller.pdf") + "=Anlage \xc3\x84") + " -o " + Quote(Path("a.kap"))),
        0)
        << err;
    EXPECT_THAT(out, HasSubstr("Anlage \xc3\x84: "));
    EXPECT_THAT(out, HasSubstr("1 hit"));

    ASSERT_EQ(Run("open " + Quote(Path("a.kap")) + " -d " + Quote(Path("opened"))), 0) << err;
    EXPECT_THAT(out, HasSubstr("Anlage \xc3\x84: " + Path("opened") + "/Anlage Muller.pdf"));
    EXPECT_THAT(out, HasSubstr("1 hit"));
    EXPECT_THAT(ReadFile(Path("opened/transcript.exh")),
                HasSubstr("\\r=Anlage \xc4\r\r\n\\p=Anlage Muller.pdf\r\r\n"));
    EXPECT_EQ(ReadFile(Path("opened/Anlage Muller.pdf")), ReadFile(SamplePath("Exhibits/Exhibit 1.pdf")));

    if (std::system("command -v unzip >/dev/null 2>&1") == 0) {
        std::system(("unzip -qq -P tamvoril " + Quote(Path("a.kap")) + " -d " + Quote(Path("unzipped")) +
                     " >/dev/null 2>&1")
                        .c_str());
        EXPECT_EQ(ReadFile(Path("unzipped/Anlage Muller.pdf")),
                  ReadFile(SamplePath("Exhibits/Exhibit 1.pdf")));
    }
}

TEST_F(PackageCommandsTest, InfoRefusesDamagedOrMismatchedPackages)
{
    ASSERT_EQ(
        Run("create " + Quote(SamplePath("Deposition of Jane Roe.txt")) + " -o " + Quote(Path("a.kap"))), 0)
        << err;
    std::string package = ReadFile(Path("a.kap"));
    std::size_t fingerprint = package.find("<FingerPrint>") + 13;
    std::string altered = package;
    altered[fingerprint] = altered[fingerprint] == 'A' ? 'B' : 'A';
    WriteFile(Path("altered.kap"), altered);
    EXPECT_EQ(Run("info " + Quote(Path("altered.kap"))), 1);
    EXPECT_THAT(out, HasSubstr("Verification: FAILED"));

    WriteFile(Path("corrupt.kap"), package.substr(0, package.find('\x1a')));
    EXPECT_EQ(Run("info " + Quote(Path("corrupt.kap"))), 1);
    EXPECT_THAT(err, HasSubstr("appears to be corrupt"));
    EXPECT_NE(Run("open " + Quote(Path("corrupt.kap")) + " -d " + Quote(Path("x"))), 0);
    EXPECT_THAT(err, HasSubstr("appears to be corrupt"));
}

TEST_F(PackageCommandsTest, PdfTranscriptTravelsAsTheTextThatWasImported)
{
    const std::string pdf = kaptest::DataPath("importer/documents/jane-roe.pdf");
    ASSERT_EQ(Run("create " + Quote(pdf) + " -o " + Quote(Path("pdf.kap"))), 0) << err;
    ASSERT_EQ(Run("open " + Quote(Path("pdf.kap")) + " -d " + Quote(Path("opened"))), 0) << err;
    const std::string text = ReadFile(Path("opened/transcript.txt"));
    EXPECT_EQ(text.rfind("                                                                      1\r\n", 0),
              0u);
    EXPECT_THAT(text, HasSubstr("\r\n\f"));
    EXPECT_EQ(text.find("%PDF"), std::string::npos);
}

TEST_F(PackageCommandsTest, FilesThatAreNoTranscriptsGiveNoPackage)
{
    WriteFile(Path("x.zip"), "PK\x05\x06" + std::string(18, '\0'));
    EXPECT_EQ(Run("create " + Quote(Path("x.zip")) + " -o " + Quote(Path("x.kap"))), 1);
    EXPECT_THAT(err, HasSubstr("'x.zip' is not a transcript: it looks like a ZIP archive"));
    EXPECT_FALSE(fs::exists(Path("x.kap")));
}

TEST_F(PackageCommandsTest, CreateRejectsBadArgumentsBeforeWork)
{
    EXPECT_EQ(Run("create " + Quote(SamplePath("Deposition of Jane Roe.txt")) + " -o " +
                  Quote(Path("no/such/a.kap"))),
              2);
    EXPECT_THAT(err, HasSubstr("does not exist"));
    EXPECT_EQ(Run("create " + Quote(SamplePath("Deposition of Jane Roe.txt")) + " --date 2024-03-05 -o " +
                  Quote(Path("a.kap"))),
              2);
    EXPECT_THAT(err, HasSubstr("is not of the form YYYY/MM/DD HH:MM"));
    EXPECT_EQ(Run("create " + Quote(SamplePath("Deposition of Jane Roe.txt")) +
                  " --date '2005/02/30 10:00' -o " + Quote(Path("a.kap"))),
              2);
    EXPECT_THAT(err, HasSubstr("The date '2005/02/30' does not exist: month 2 of 2005 has only 28 days"));
    EXPECT_FALSE(fs::exists(Path("a.kap")));
}
