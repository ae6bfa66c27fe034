/*
 * Tests the writer and reader of the package's exhibit index. Create copies each exhibit file into
 * the package directory under a unique ASCII name, records that name on the exhibit, and writes a
 * plain .exh index and an enciphered base64 .eex index. Read and ParseExhibitIndex turn either
 * form back into documents, each holding a package name, an alias and every exhibit name that
 * refers to it. Failures return -1 and leave the message on the logger.
 */
#include "package/CExhFile.h"
#include "package/CUtils.h"

#include "RecordingLogger.h"
#include "exhibits/CExhibitList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using kaptest::ReadFile;
using kaptest::TempDir;
using kaptest::WriteFile;
namespace fs = std::filesystem;

namespace {

// Exhibit files in a source tree and an empty package directory beside it.
class ExhFileTest : public ::testing::Test {
protected:
    // The package directory is created inside the temporary root, next to the source folders that
    // AddFile creates.
    ExhFileTest() : exhibits(&logger) { fs::create_directory(packageDir()); }

    std::string packageDir() const { return root / "package"; }
    // Empty content writes no file, which leaves an exhibit whose file is missing.
    CExhibit* AddFile(const std::string& folder, const std::string& fileName, std::vector<std::string> names,
                      const std::string& alias = "", const std::string& content = "content")
    {
        fs::create_directories(root.Path() / folder);
        if (!content.empty())
            WriteFile(root.Path() / folder / fileName, content);
        return exhibits.AddExhibit((root.Path() / folder).string(), fileName, names, alias, false);
    }
    // Expects Read to return 0 and gives back what it parsed from the chosen index in the package
    // directory.
    SExhIndex ReadBack(bool enciphered)
    {
        CExhFile reader(&logger);
        SExhIndex index;
        EXPECT_EQ(reader.Read(packageDir() + (enciphered ? "/transcript.eex" : "/transcript.exh"), enciphered,
                              index),
                  0);
        return index;
    }

    TempDir root;
    RecordingLogger logger;
    CExhibitList exhibits;
};

}  // namespace

TEST_F(ExhFileTest, OneExhibitWithAlternatesGivesAnEntryPerNameEndingInCrCrLf)
{
    AddFile("a", "Ex12.pdf", {"Exhibit 12", "Plaintiff's 12", "P-12"}, "Contract");
    CExhFile writer(&logger);
    ASSERT_EQ(writer.Create(packageDir(), &exhibits, nullptr, "FING-ERPR"), 0) << logger.lastError;
    std::string expected;
    // Each name gets its own entry repeating the file name and alias. Lines in the .exh end with
    // CR CR LF.
    for (const char* name : {"Exhibit 12", "Plaintiff's 12", "P-12"})
        expected +=
            std::string("\\{=e\r\r\n\\r=") + name + "\r\r\n\\p=Ex12.pdf\r\r\n\\a=Contract\r\r\n\\}=e\r\r\n";
    EXPECT_EQ(ReadFile(writer.GetExhPath()), expected);
    EXPECT_EQ(ReadFile(packageDir() + "/Ex12.pdf"), "content");

    std::string eex = ReadFile(writer.GetEexPath());
    // The .eex is one line of base64 that holds the enciphered header and entries, whose own lines
    // end in CR LF.
    EXPECT_EQ(eex.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(eex, CUtils::EncodeString("\\f=FING-ERPR\r\n\\v=1.0\r\n" +
                                            ComposeExhEntry("Exhibit 12", "Ex12.pdf", "Contract") +
                                            ComposeExhEntry("Plaintiff's 12", "Ex12.pdf", "Contract") +
                                            ComposeExhEntry("P-12", "Ex12.pdf", "Contract"),
                                        ENCODING_BASE64, true, KEY_EEX));
    SExhIndex index = ReadBack(true);
    EXPECT_EQ(index.szFingerprint, "FING-ERPR");
    EXPECT_EQ(index.szVersion, "1.0");
    ASSERT_EQ(index.documents.size(), 1u);
    EXPECT_EQ(index.documents[0].names, (std::vector<std::string>{"Exhibit 12", "Plaintiff's 12", "P-12"}));
    // Create records the package name on the exhibit itself.
    EXPECT_EQ(exhibits.GetExhibits()[0].GetPackageName(), "Ex12.pdf");
}

TEST_F(ExhFileTest, SameNamedFilesGetUnmistakableNamesAndDuplicatesAreStoredOnce)
{
    AddFile("one", "report.pdf", {"Exhibit 1"}, "first", "one");
    AddFile("two", "report.pdf", {"Exhibit 2"}, "", "two");
    // Same folder and file name as the first exhibit, differing only in case, so it counts as a
    // duplicate of that exhibit.
    exhibits.AddExhibit((root.Path() / "ONE").string(), "REPORT.PDF", {"Exhibit 1A"}, "dup", false);
    AddFile("three", "Report.pdf", {"Exhibit 3"}, "", "three");
    CExhFile writer(&logger);
    ASSERT_EQ(writer.Create(packageDir(), &exhibits, nullptr, "F"), 0) << logger.lastError;

    std::vector<std::string> packageNames;
    for (const CExhibit& exhibit : exhibits.GetExhibits()) packageNames.push_back(exhibit.GetPackageName());
    // A different file whose name clashes with an earlier one, ignoring case, gets " (n)" before
    // its extension, here (2) and then (3). The duplicate reuses the first exhibit's name.
    EXPECT_EQ(packageNames,
              (std::vector<std::string>{"report.pdf", "report (2).pdf", "report.pdf", "Report (3).pdf"}));
    EXPECT_EQ(ReadFile(packageDir() + "/report.pdf"), "one");
    EXPECT_EQ(ReadFile(packageDir() + "/report (2).pdf"), "two");
    EXPECT_EQ(ReadFile(packageDir() + "/Report (3).pdf"), "three");
    EXPECT_TRUE(logger.HasLine("CExhFile: File " + std::to_string(exhibits.GetExhibits()[2].GetId()) +
                               " (REPORT.PDF) has a duplicate"));

    for (bool enciphered : {false, true}) {
        SExhIndex index = ReadBack(enciphered);
        ASSERT_EQ(index.documents.size(), 3u);
        EXPECT_EQ(index.documents[0].szPackageName, "report.pdf");
        // The duplicate's names merge into the first document, which keeps the first alias. Both
        // index forms read back alike.
        EXPECT_EQ(index.documents[0].names, (std::vector<std::string>{"Exhibit 1", "Exhibit 1A"}));
        EXPECT_EQ(index.documents[0].szAlias, "first");
        EXPECT_EQ(index.documents[2].szPackageName, "Report (3).pdf");
    }
}

TEST_F(ExhFileTest, ExhibitsNeverTakeAMemberName)
{
    const std::vector<std::string> members = {"transcript.eex", "transcript.exh", "transcript.ptf",
                                              "transcript.vid", "transcript.xml", "Transcript.TXT",
                                              "comments.txt"};
    // Each exhibit is named after a file the package itself holds, sits in a folder of the same
    // name, and has its name as its content.
    for (const std::string& member : members) AddFile(member, member, {"Exhibit " + member}, "", member);
    WriteFile(packageDir() + "/transcript.txt", "the transcript");  // copied in before the index is written
    CExhFile writer(&logger);
    ASSERT_EQ(writer.Create(packageDir(), &exhibits, nullptr, "F"), 0) << logger.lastError;
    SExhIndex index = ReadBack(true);
    ASSERT_EQ(index.documents.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string& stored = index.documents[i].szPackageName;
        EXPECT_EQ(stored,
                  fs::path(members[i]).stem().string() + " (2)" + fs::path(members[i]).extension().string());
        EXPECT_EQ(ReadFile(packageDir() + "/" + stored), members[i]) << "every exhibit keeps its bytes";
    }
    // The transcript already in the package is not overwritten.
    EXPECT_EQ(ReadFile(packageDir() + "/transcript.txt"), "the transcript");
}

TEST_F(ExhFileTest, NamesAreWindows1252InTheIndexAndFileNamesAsciiInThePackage)
{
    AddFile("a", "Anlage M\u00fcller: \u20ac5.pdf", {"Anlage \xc4", "Beilage \x80"}, "caf\xe9", "bytes");
    CExhFile writer(&logger);
    ASSERT_EQ(writer.Create(packageDir(), &exhibits, nullptr, "F"), 0) << logger.lastError;
    // Exhibit names and the alias keep their bytes in the index. The copied file's name is reduced
    // to ASCII, with the colon becoming an underscore.
    EXPECT_EQ(ReadFile(writer.GetExhPath()),
              "\\{=e\r\r\n\\r=Anlage \xc4\r\r\n\\p=Anlage Muller_ E5.pdf\r\r\n\\a=caf\xe9\r\r\n\\}=e\r\r\n"
              "\\{=e\r\r\n\\r=Beilage \x80\r\r\n\\p=Anlage Muller_ E5.pdf\r\r\n\\a=caf\xe9\r\r\n\\}=e\r\r\n");
    EXPECT_EQ(ReadFile(packageDir() + "/Anlage Muller_ E5.pdf"), "bytes");
    SExhIndex index = ReadBack(true);
    ASSERT_EQ(index.documents.size(), 1u);
    EXPECT_EQ(index.documents[0].names, (std::vector<std::string>{"Anlage \xc4", "Beilage \x80"}));
}

TEST_F(ExhFileTest, EmptyListWritesEmptyExhAndHeaderOnlyEex)
{
    // A null list and an empty list behave the same way.
    for (CExhibitListIntf* list :
         {static_cast<CExhibitListIntf*>(nullptr), static_cast<CExhibitListIntf*>(&exhibits)}) {
        CExhFile writer(&logger);
        ASSERT_EQ(writer.Create(packageDir(), list, nullptr, "ABCD"), 0);
        EXPECT_EQ(ReadFile(writer.GetExhPath()), "");
        // The .exh is empty, and the .eex holds only the fingerprint and version lines, with no
        // line end after the last one.
        EXPECT_EQ(CUtils::DecodeString(ReadFile(writer.GetEexPath()), ENCODING_BASE64, KEY_EEX),
                  "\\f=ABCD\r\n\\v=1.0");
    }
    EXPECT_TRUE(logger.HasLine("CExhFile: There are no exhibits to include in the exh and eex files"));
}

TEST_F(ExhFileTest, MissingExhibitFileFailsWithItsPath)
{
    // The content is empty, so no file exists at the exhibit's path.
    CExhibit* missing = AddFile("gone", "lost.pdf", {"Exhibit 9"}, "", "");
    CExhFile writer(&logger);
    EXPECT_EQ(writer.Create(packageDir(), &exhibits, nullptr, "F"), -1);
    EXPECT_EQ(logger.lastError, "Failed to copy exhibit file '" + missing->GetFullPath() +
                                    "' into a temporary directory '" + packageDir() + "'");
}

TEST_F(ExhFileTest, ScannedExhibitCannotBePlaced)
{
    fs::create_directories(root.Path() / "s");
    WriteFile(root.Path() / "s" / "scan.tif", "x");
    // The final true marks a scanned exhibit, which Create cannot place.
    exhibits.AddExhibit((root.Path() / "s").string(), "scan.tif", {"Exhibit 4"}, "", true);
    CExhFile writer(&logger);
    EXPECT_EQ(writer.Create(packageDir(), &exhibits, nullptr, "F"), -1);
    EXPECT_EQ(logger.lastError, "Internal error: cannot find scanned document for exhibit 'Exhibit 4'");
}

TEST(ExhFileRead, MissingFileIsTheOnlyFailure)
{
    RecordingLogger logger;
    CExhFile reader(&logger);
    SExhIndex index;
    // Only a file that cannot be opened fails. Content that is not an index still reads with 0 and
    // gives no documents.
    EXPECT_EQ(reader.Read("/nonexistent/transcript.eex", true, index), -1);
    EXPECT_TRUE(logger.HasLine("CExhFile: Unable to open the file /nonexistent/transcript.eex for reading"));
    TempDir dir;
    WriteFile(dir / "foreign.eex", "this is not an index at all");
    EXPECT_EQ(reader.Read(dir / "foreign.eex", true, index), 0);
    EXPECT_TRUE(index.documents.empty());
}

// Each item is a backslash, a code, '=' and a value on its own line. An entry runs from \{=e to
// \}=e and becomes a document only if it has a non-empty name and package name.
TEST(ExhIndexScanner, Cases)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<SExhDocument> expected;
    } cases[] = {
        {"entry", "\\{=e\r\n\\r=A\r\n\\p=a.pdf\r\n\\a=x\r\n\\}=e\r\n", {{"a.pdf", "x", {"A"}}}},
        {"bare LF and no final line end", "\\{=e\n\\r=A\n\\p=a.pdf\n\\}=e", {{"a.pdf", "", {"A"}}}},
        {"no name", "\\{=e\r\n\\p=a.pdf\r\n\\}=e\r\n", {}},
        {"empty name", "\\{=e\r\n\\r=\r\n\\p=a.pdf\r\n\\}=e\r\n", {}},
        {"no package name", "\\{=e\r\n\\r=A\r\n\\}=e\r\n", {}},
        {"items before the entry ignored",
         "\\r=Z\r\n\\p=z.pdf\r\n\\{=e\r\n\\r=A\r\n\\p=a.pdf\r\n\\}=e\r\n",
         {{"a.pdf", "", {"A"}}}},
        {"unknown code skipped",
         "\\x=1\r\n\\{=e\r\n\\q\\r=A\r\n\\p=a.pdf\r\n\\}=e\r\n",
         {{"a.pdf", "", {"A"}}}},
        {"merged ignoring case, first alias kept",
         "\\{=e\n\\r=A\n\\p=a.pdf\n\\a=one\n\\}=e\n\\{=e\n\\r=B\n\\p=A.PDF\n\\a=two\n\\}=e\n",
         {{"a.pdf", "one", {"A", "B"}}}},
        {"folders reduced to the base name",
         "\\{=e\n\\r=A\n\\p=..\\..\\evil\\a.pdf\n\\}=e\n\\{=e\n\\r=B\n\\p=../b.pdf\n\\}=e\n",
         {{"a.pdf", "", {"A"}}, {"b.pdf", "", {"B"}}}},
        {"a code without = skips the character after it", "\\{=e\n\\r=A\n\\p\\p=a.pdf\n\\}=e\n", {}},
        {"dot-dot alone refused", "\\{=e\n\\r=A\n\\p=..\n\\}=e\n", {}},
        {"closing value must be e", "\\{=e\n\\r=A\n\\p=a.pdf\n\\}=x\n\\r=B\n\\}=e\n", {{"a.pdf", "", {"B"}}}},
    };
    // Entries naming the same package file, ignoring case, merge into one document that keeps the
    // first alias. Folders in either separator style are stripped to the base name, and ".." on
    // its own is refused. A code without '=' skips the next character. A closing item whose value
    // is not e does not end the entry, which then ends at the later \}=e holding only the later
    // name.
    for (const Case& c : cases) {
        SExhIndex index = ParseExhibitIndex(c.text);
        // The sizes are checked first so the element checks below never index past the end.
        ASSERT_EQ(index.documents.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(index.documents[i].szPackageName, c.expected[i].szPackageName) << c.name;
            EXPECT_EQ(index.documents[i].szAlias, c.expected[i].szAlias) << c.name;
            EXPECT_EQ(index.documents[i].names, c.expected[i].names) << c.name;
        }
    }
}

TEST(ExhIndexScanner, HeaderValues)
{
    // Header items outside any entry fill the fingerprint and version without adding documents.
    SExhIndex index = ParseExhibitIndex("\\f=AAAA-BBBB\r\n\\v=1.0\r\n");
    EXPECT_EQ(index.szFingerprint, "AAAA-BBBB");
    EXPECT_EQ(index.szVersion, "1.0");
    EXPECT_TRUE(index.documents.empty());
}
