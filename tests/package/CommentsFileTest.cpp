/*
 * Tests the writer and reader of the package's comments.txt, a small XML record of version,
 * creation time, file count, scanned page count, fingerprint and note. It also covers the file's
 * element scanner, its integer parser, SHA-1 fingerprinting of files and the hyphenated base32
 * text the fingerprint is stored as. A CCommentsFile needs its directory, file count and
 * fingerprint set before Write, and its directory set before Read.
 */
#include "package/CCommentsFile.h"
#include "package/CUtils.h"

#include "RecordingLogger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using kaptest::ReadFile;
using kaptest::TempDir;
using kaptest::WriteFile;

namespace {

// Writes the bytes to a temporary file and returns the raw digest that FingerprintFile computes
// for it.
std::string Sha1Of(const std::string& bytes)
{
    TempDir dir;
    WriteFile(dir / "f", bytes);
    std::string digest;
    EXPECT_TRUE(CUtils::FingerprintFile(dir / "f", digest));
    return digest;
}

}  // namespace

TEST(CommentsFile, WritesNineLfLinesAndTheEndOfTextByte)
{
    TempDir dir;
    RecordingLogger logger;
    CCommentsFile comments(&logger);
    comments.SetDirectory(dir.Path().string());
    comments.SetNumberOfFiles(7);
    // The fingerprint is stored as base32 text, so "abc" appears as PFUG-G. Scanned pages that
    // were never set are written as 0.
    comments.SetFingerprint("abc");
    comments.SetCreationTime(1130940309);  // 2005-11-02 14:05:09 UTC
    ASSERT_TRUE(comments.Write()) << comments.GetLastErrorText();
    // Every line ends in LF alone, and the byte 0x1A follows the last line.
    EXPECT_EQ(ReadFile(dir.Path() / "comments.txt"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<KAPInfo>\n"
              "  <Version>1.1</Version>\n"
              "  <CreationDate>14:05:09 2005/11/02 UTC</CreationDate>\n"
              "  <NumberOfFiles>7</NumberOfFiles>\n"
              "  <NumberOfScannedPages>0</NumberOfScannedPages>\n"
              "  <FingerPrint>PFUG-G</FingerPrint>\n"
              "  <Note></Note>\n"
              "</KAPInfo>\n"
              "\x1a");
}

TEST(CommentsFile, RefusesToWriteWhatIsNotSet)
{
    TempDir dir;
    RecordingLogger logger;
    CCommentsFile comments(&logger);
    // Checks run in the order path, file count, fingerprint. Each failure sets the error text and
    // logs it with the class name as prefix.
    EXPECT_FALSE(comments.Write());
    EXPECT_EQ(comments.GetLastErrorText(), "Path not set");
    comments.SetDirectory(dir.Path().string());
    EXPECT_FALSE(comments.Write());
    EXPECT_EQ(comments.GetLastErrorText(), "Number of files in ZIP not set");
    comments.SetNumberOfFiles(2);
    EXPECT_FALSE(comments.Write());
    EXPECT_EQ(comments.GetLastErrorText(), "Fingerprint not set");
    EXPECT_TRUE(logger.HasLine("CCommentsFile: Fingerprint not set"));
}

TEST(CommentsFile, DirectoryWithOrWithoutSeparatorGivesOnePath)
{
    // A null logger is accepted.
    CCommentsFile a(nullptr), b(nullptr);
    // Surrounding spaces are trimmed and a trailing separator is not doubled.
    a.SetDirectory(" /tmp/pkg ");
    b.SetDirectory("/tmp/pkg/");
    std::string pathA, pathB;
    ASSERT_TRUE(a.GetFullPath(pathA));
    ASSERT_TRUE(b.GetFullPath(pathB));
    EXPECT_EQ(pathA, "/tmp/pkg/comments.txt");
    EXPECT_EQ(pathB, pathA);
}

TEST(CommentsFile, ReadsBackCountsAndTheFingerprintText)
{
    TempDir dir;
    CCommentsFile written(nullptr);
    written.SetDirectory(dir.Path().string());
    written.SetNumberOfFiles(12);
    written.SetNumberOfScannedPages(3);
    written.SetFingerprint(Sha1Of("transcript"));
    ASSERT_TRUE(written.Write());

    CCommentsFile read(nullptr);
    read.SetDirectory(dir.Path().string());
    ASSERT_TRUE(read.Read());
    int files = 0, pages = 0;
    std::string fingerprint;
    EXPECT_TRUE(read.GetNumberOfFiles(files));
    EXPECT_TRUE(read.GetNumberOfScannedPages(pages));
    EXPECT_TRUE(read.GetFingerprint(fingerprint));
    EXPECT_EQ(files, 12);
    EXPECT_EQ(pages, 3);
    // The reader returns the stored base32 text, not the raw digest. Its 20 bytes (160 bits)
    // become 32 characters in eight groups of four, which with seven hyphens makes 39 characters.
    EXPECT_EQ(fingerprint, CUtils::EncodeBase32(Sha1Of("transcript")));
    EXPECT_EQ(fingerprint.size(), 39u);
}

TEST(CommentsFile, ReadFailsWithoutPathOrFile)
{
    TempDir dir;
    CCommentsFile comments(nullptr);
    EXPECT_FALSE(comments.Read());
    EXPECT_EQ(comments.GetLastErrorText(), "Path not set");
    comments.SetDirectory(dir.Path().string());
    EXPECT_FALSE(comments.Read());
    // A directory that is set but holds no file fails when the file is opened.
    EXPECT_EQ(comments.GetLastErrorText(), "Cannot open file for reading");
}

TEST(CommentsScanner, ElementsAndMismatchedClosingNames)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<CommentsElement> expected;
    } cases[] = {
        {"declaration and root passed over",
         "<?xml version=\"1.0\" ?>\n<KAPInfo>\n  <Version>1.1</Version>\n</KAPInfo>\n",
         {{"Version", "1.1"}, {"", ""}}},
        {"wrong closing name empties the value", "<A>5</B><C>6</C>", {{"A", ""}, {"C", "6"}}},
        {"cut off element dropped", "<A>1</A><B>2", {{"A", "1"}}},
        {"no markup", "plain text", {}},
        {"empty value", "<Note></Note>", {{"Note", ""}}},
    };
    // Each expected pair is an element name and its value. A closing tag with another name keeps
    // the element but empties its value, and an element cut off before its closing tag is dropped.
    for (const Case& c : cases) EXPECT_EQ(ScanCommentsElements(c.text), c.expected) << c.name;
}

TEST(CommentsScanner, LeadingInteger)
{
    // Leading spaces are skipped and digits are read up to the first other character. Text with no
    // leading digit gives 0, and values outside the int range saturate at its limits.
    EXPECT_EQ(LeadingInteger(" 42abc"), 42);
    EXPECT_EQ(LeadingInteger("-7"), -7);
    EXPECT_EQ(LeadingInteger("x1"), 0);
    EXPECT_EQ(LeadingInteger("99999999999999999999"), 2147483647);
    EXPECT_EQ(LeadingInteger("-99999999999999999999"), -2147483647 - 1);
}

TEST(Fingerprint, Sha1OfKnownContents)
{
    EXPECT_EQ(CUtils::EncodeHex(Sha1Of("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(CUtils::EncodeHex(Sha1Of(std::string(100000, 'a'))),
              "c4d4b30851182fc4eb8675494d42fd7f17e29c93");
    std::string none = "x";
    EXPECT_FALSE(CUtils::FingerprintFile("/nonexistent/file", none));
    // A failed fingerprint also clears the output string.
    EXPECT_TRUE(none.empty());
}

TEST(Fingerprint, TextOfAbcMatchesTheDocumentedExample)
{
    EXPECT_EQ(CUtils::EncodeBase32(Sha1Of("abc")), "ZGPX-6QWH-A4A0-ZRU8-EZ21-TYGC-QWRQ-B0E7");
}

TEST(Fingerprint, TextOfAnyDigestHasEightGroupsFromTheAlphabet)
{
    for (int seed = 0; seed < 50; ++seed) {
        std::string digest = Sha1Of(std::to_string(seed));
        std::string text = CUtils::EncodeBase32(digest);
        ASSERT_EQ(text.size(), 39u);
        EXPECT_EQ(std::count(text.begin(), text.end(), '-'), 7);
        // The alphabet leaves out I, L, O and V, and no '=' padding is written.
        EXPECT_EQ(text.find_first_of("ILOV="), std::string::npos);
        EXPECT_EQ(CUtils::DecodeBase32(text), digest);
    }
}

TEST(Base32, PartialGroupsCaseAndHyphens)
{
    EXPECT_EQ(CUtils::EncodeBase32(""), "");
    EXPECT_EQ(CUtils::EncodeBase32("abc"), "PFUG-G");
    // The trailing bits of a last partial group are filled with zeros.
    EXPECT_EQ(CUtils::EncodeBase32("\xff"), "96");  // 11111 111(00)
    EXPECT_EQ(CUtils::EncodeBase32("\xff\xff\xff"), "9999-8");
    // Decoding ignores both case and hyphens.
    EXPECT_EQ(CUtils::DecodeBase32("pfug-g"), "abc");
    EXPECT_EQ(CUtils::DecodeBase32("PFUGG"), "abc");
    EXPECT_EQ(CUtils::DecodeBase32("PF"), "a");  // 10 bits: one complete byte
    // A character outside the alphabet ends decoding, keeping only the whole bytes read before it.
    EXPECT_EQ(CUtils::DecodeBase32("PF!UGG"), "a");
}
