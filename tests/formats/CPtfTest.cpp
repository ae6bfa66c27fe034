/*
 * Tests CPtf, which writes a transcript taken from a FakeTranscriptImporter as a text file of CR
 * LF terminated key=value lines, grouped between begin=NAME and end=NAME markers. Each test fills
 * the fake's items (lines, page breaks, headers, footers) and its fields. It then writes to a
 * temporary stdio file through WritePtf and reads the bytes back with ReadAll. The result is
 * compared, whole or as one section cut out by Section, against lines joined by CrLf. The cases
 * fix the section order, how values are cleaned and cut, how the page and line lists are built,
 * how dates are clamped, and the false result on stream failure.
 */
#include "formats/CPtf.h"

#include "formats/FakeTranscriptImporter.h"
#include "importer/CrLfLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using kaptest::FakeTranscriptImporter;
using Item = FakeTranscriptImporter::SItem;

// Deleter for FilePtr. std::unique_ptr only calls its deleter for a non-null pointer, so a failed
// tmpfile or fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Rewinds first because the writer leaves the position at the end, then collects every byte up to
// EOF, CR bytes included.
std::string ReadAll(std::FILE* file)
{
    std::rewind(file);
    std::string bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        bytes += static_cast<char>(c);
    }
    return bytes;
}

// Writes into an anonymous temporary file and returns its contents. A false result from Write is
// reported through EXPECT_TRUE, but the test goes on and compares whatever bytes were written.
std::string WritePtf(FakeTranscriptImporter& importer)
{
    FilePtr file(std::tmpfile());
    EXPECT_TRUE(CPtf(importer).Write(file.get()));
    return ReadAll(file.get());
}

// The part of a written file from "begin=NAME" to "end=NAME".
std::string Section(const std::string& ptf, const std::string& name)
{
    size_t begin = ptf.find("begin=" + name + "\r\n");
    std::string endLine = "end=" + name + "\r\n";
    // The end marker is searched from the begin marker onward. If begin is npos, find from npos
    // also gives npos, so the single check below covers both misses and returns an empty string.
    size_t end = ptf.find(endLine, begin);
    if (begin == std::string::npos || end == std::string::npos) {
        return "";
    }
    // The length runs past the end marker's CR LF, so both markers are part of the returned text.
    return ptf.substr(begin, end + endLine.size() - begin);
}

// Header and footer items produce nothing in Text, and each page break after a line adds fmt=pb
// and adds its name to pagenames. Line names and timestamps are listed once per text line and
// joined by commas, while each page name is followed by a comma. Only issues flagged true are
// written as active; the one flagged false appears in neither issue section.
TEST(CPtfTest, WritesEverySectionInOrderWithCrLf)
{
    FakeTranscriptImporter importer;
    importer.m_items = {
        {FETCH_HEADER, "Page header", "", "", false},
        {FETCH_LINE, "Q.  Good morning.", "1", "00:00:01:000", false},
        {FETCH_LINE, "A.\tMorning, caf\xe9", "2", "", false},
        {FETCH_FOOTER, "footer", "", "", false},
        {FETCH_PAGE_BREAK, "", "7", "", false},
        {FETCH_LINE, "   indented", "1", "00:00:05:000", false},
        {FETCH_PAGE_BREAK, "", "8", "", false},
    };
    importer.m_casePath = "C:\\Cases\\Roe";
    importer.m_caseName = "Roe v. Doe";
    importer.m_name = "Deposition of Jane Roe";
    importer.m_guid = "{G}";
    importer.m_fingerprint = "ABC";
    importer.m_depoLines = 25;
    importer.m_restartId = "R1";
    // The comment block trims the blanks around "second", keeps the empty middle line as 1= and
    // writes no entry after the final line feed.
    importer.m_comment = "first\n\n  second  \n";
    importer.m_pageLength = 25;
    importer.m_issues = {{"0", "Damages", true}, {"1", "Withdrawn", false}, {"2", "Liability", true}};
    STranscriptAnnotation anno;
    anno.iStartLine = 1;
    anno.iStartCol = 2;
    anno.iEndLine = 2;
    anno.iEndCol = 100;
    anno.szIssues = "0 2 ";
    anno.szDate = "2003/04/05 06:07:00";
    anno.szGUID = "{A}";
    anno.szUser = "jr";
    anno.szComment = "check this\nand this";
    anno.szAttachment = "memo.pdf";
    // A quickmark is written as one quick= line holding its start line and the i=, d=, g= and u=
    // fields, not as a begin=anno block.
    STranscriptAnnotation quick;
    quick.bQuickmark = true;
    quick.iStartLine = 2;
    quick.szDate = "2003/04/05 06:07:00";
    quick.szGUID = "{Q}";
    quick.szUser = "jr";
    importer.m_annotations = {anno, quick};

    std::string expected = CrLf({
        "begin=Head",
        "type=ptf",
        "version=1.4",
        "end=Head",
        "begin=CaseInfo",
        "path=C:\\Cases\\Roe",
        "name=Roe v. Doe",
        "end=CaseInfo",
        "begin=TranscriptInfo",
        "datetime=2003 4 5 6 7 0",
        "name=Deposition of Jane Roe",
        "guid={G}",
        "fp=ABC",
        "depolines=25",
        "restartid=R1",
        "begin=comments",
        "0=first",
        "1=",
        "2=second",
        "end=comments",
        "pagenames=7,8,",
        "linenames=1,2,1",
        "linetimestamps=00:00:01:000,,00:00:05:000",
        "firstpage=7",
        "pagelen=25",
        "end=TranscriptInfo",
        "begin=ActiveIssues",
        "0=Damages",
        "2=Liability",
        "end=ActiveIssues",
        "begin=DeletedIssues",
        "end=DeletedIssues",
        "begin=Annotations",
        "begin=anno",
        "guid={A}",
        "user=jr",
        "datetime=2003/04/05 06:07:00",
        "pos=1 2 2 100",
        "issues=0 2 ",
        "begin=note",
        "0=check this",
        "1=and this",
        "end=note",
        "attach=memo.pdf",
        "end=anno",
        "quick=2 i=0 d=2003/04/05 06:07:00 g={Q} u=jr",
        "end=Annotations",
        "begin=Text",
        "0=Q.  Good morning.",
        "1=A. Morning, caf ",
        "fmt=pb",
        "2=   indented",
        "fmt=pb",
        "end=Text",
    });
    EXPECT_EQ(WritePtf(importer), expected);
    // Writing also leaves the importer's m_showBlankLines at 1.
    EXPECT_EQ(importer.m_showBlankLines, 1);
}

TEST(CPtfTest, WriteBlockSplitsTrimsAndNumbersLines)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // A trailing line feed adds no empty entry, while a leading or repeated one does. Blanks, tabs
    // and a CR are trimmed from both ends of each line, and an '=' inside the text is written
    // unchanged.
    const Case cases[] = {
        {"empty text writes nothing", "", {}},
        {"two line feeds in a row", "a\n\nb", {"begin=note", "0=a", "1=", "2=b", "end=note"}},
        {"leading line feed", "\na", {"begin=note", "0=", "1=a", "end=note"}},
        {"trailing line feed", "a\n", {"begin=note", "0=a", "end=note"}},
        {"blanks trimmed", " \t x y \r\n", {"begin=note", "0=x y", "end=note"}},
        {"equals sign kept", "k=v", {"begin=note", "0=k=v", "end=note"}},
    };
    for (const Case& c : cases) {
        FilePtr file(std::tmpfile());
        // WriteBlock is static and writes straight to the stream, so no importer is needed. Empty
        // text writes not even the begin and end markers.
        CPtf::WriteBlock(file.get(), "note", c.text);
        EXPECT_EQ(ReadAll(file.get()), CrLf(c.lines)) << c.name;
    }
}

// The page break before the first line neither writes fmt=pb nor enters pagenames, so pagenames
// starts at 2 and firstpage is 2.
TEST(CPtfTest, OnlyAPageBreakBeforeTheFirstLineIsNotWritten)
{
    FakeTranscriptImporter importer;
    importer.m_items = {{FETCH_PAGE_BREAK, "", "1", "", false},
                        {FETCH_LINE, "only", "1", "", false},
                        {FETCH_PAGE_BREAK, "", "2", "", false},
                        {FETCH_LINE, "next", "1", "", false},
                        {FETCH_PAGE_BREAK, "", "3", "", false}};
    std::string ptf = WritePtf(importer);
    EXPECT_EQ(Section(ptf, "Text"), CrLf({"begin=Text", "0=only", "fmt=pb", "1=next", "fmt=pb", "end=Text"}));
    EXPECT_NE(ptf.find("pagenames=2,3,\r\n"), std::string::npos);
    EXPECT_NE(ptf.find("firstpage=2\r\n"), std::string::npos);
}

TEST(CPtfTest, FirstPageComesFromFirstNumericPageName)
{
    struct Case {
        std::vector<std::string> names;
        int firstPage;
    };
    // firstpage is the first page name that parses as a positive number, minus its index in the
    // list. For example, 5 at index 2 gives 3. In the second case 0 is passed over, so 12 at index
    // 1 gives 11. With no such name, or no pages at all, it is 0.
    const Case cases[] = {
        {{"i", "ii", "5", "6"}, 3},
        {{"0", "12"}, 11},
        {{"A", "B"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        FakeTranscriptImporter importer;
        for (const std::string& name : c.names) {
            importer.AddPage({"x", "y"}, name);
        }
        std::string ptf = WritePtf(importer);
        EXPECT_NE(ptf.find("firstpage=" + std::to_string(c.firstPage) + "\r\n"), std::string::npos)
            << c.names.size();
    }
}

TEST(CPtfTest, ListEntriesAreCutToFifteenCharacters)
{
    FakeTranscriptImporter importer;
    // Each list entry is cut to its first 15 characters: the 19-digit line name keeps 15 digits
    // and "00:00:01:000-extra" keeps "00:00:01:000-ex".
    importer.m_items = {{FETCH_LINE, "a", "1234567890123456789", "00:00:01:000-extra", false},
                        {FETCH_LINE, "b", "2", "", false},
                        {FETCH_PAGE_BREAK, "", "PAGE-NAME-LONGER-THAN-15", "", false}};
    std::string info = Section(WritePtf(importer), "TranscriptInfo");
    EXPECT_NE(info.find("pagenames=PAGE-NAME-LONGE,\r\n"), std::string::npos);
    EXPECT_NE(info.find("linenames=123456789012345,2\r\n"), std::string::npos);
    EXPECT_NE(info.find("linetimestamps=00:00:01:000-ex,\r\n"), std::string::npos);
}

TEST(CPtfTest, LineNamesMatchTextLinesWhenBlankLinesAreSkipped)
{
    FakeTranscriptImporter importer;
    importer.m_items = {{FETCH_LINE, "one", "1", "", false},
                        {FETCH_LINE, "", "2", "", true},
                        {FETCH_LINE, "three", "3", "", false},
                        {FETCH_PAGE_BREAK, "", "1", "", false}};
    std::string ptf = WritePtf(importer);
    EXPECT_NE(ptf.find("linenames=1,3\r\n"), std::string::npos);
    EXPECT_EQ(Section(ptf, "Text"), CrLf({"begin=Text", "0=one", "1=three", "fmt=pb", "end=Text"}));
}

TEST(CPtfTest, TextIsCutTo129CharactersAndMadeSevenBit)
{
    FakeTranscriptImporter importer;
    std::string longLine(200, 'x');
    // Lines are cut at 129 characters. Control bytes such as 0x01 and 0x1A, and every byte from
    // 0x80 up, become a space, while 0x7F passes through.
    importer.m_items = {{FETCH_LINE, longLine, "1", "", false},
                        {FETCH_LINE,
                         std::string("a\x01\x1a\x7f\x80\xff"
                                     "b"),
                         "2", "", false}};
    std::string text = Section(WritePtf(importer), "Text");
    EXPECT_EQ(text, CrLf({"begin=Text", "0=" + std::string(129, 'x'), "1=a  \x7f  b", "end=Text"}));
}

TEST(CPtfTest, DateTimeLineHoldsPartsToTheirRanges)
{
    struct Case {
        int parts[5];
        const char* line;
    };
    // A year below 1900 is written as 0000 and one above 2900 as 2900. Month and day are held to
    // 1..12 and 1..31, hour to 0..23 and minute to 0..59, and seconds are always 0.
    const Case cases[] = {
        {{2024, 12, 31, 23, 59}, "datetime=2024 12 31 23 59 0"},
        {{1899, 0, 0, -1, -1}, "datetime=0000 1 1 0 0 0"},
        {{3000, 13, 32, 24, 60}, "datetime=2900 12 31 23 59 0"},
        {{1900, 1, 1, 0, 0}, "datetime=1900 1 1 0 0 0"},
    };
    for (const Case& c : cases) {
        FakeTranscriptImporter importer;
        std::copy(std::begin(c.parts), std::end(c.parts), importer.m_dateParts);
        EXPECT_NE(WritePtf(importer).find(std::string(c.line) + "\r\n"), std::string::npos) << c.line;
    }
}

TEST(CPtfTest, DateWithoutTimeKeepsItsDay)
{
    struct Case {
        const char* date;
        const char* line;
    };
    // A date string with no time part keeps its day. "2024/05" gets day 1, and empty or unparsable
    // text yields 0000 1 1.
    const Case cases[] = {
        {"2024/05/01", "datetime=2024 5 1 0 0 0"},
        {"2024/05", "datetime=2024 5 1 0 0 0"},
        {"", "datetime=0000 1 1 0 0 0"},
        {"garbage", "datetime=0000 1 1 0 0 0"},
    };
    for (const Case& c : cases) {
        FakeTranscriptImporter importer;
        importer.m_dateResult = 54;
        importer.m_date = c.date;
        EXPECT_NE(WritePtf(importer).find(std::string(c.line) + "\r\n"), std::string::npos) << c.date;
    }
}

TEST(CPtfTest, ValuesCannotBreakTheLineStructure)
{
    FakeTranscriptImporter importer;
    // Line feeds, CRs and control bytes inside a value are written as spaces, both in a plain
    // field and in an issue's key and name, so no value can start a new line.
    importer.m_name = "two\nlines\r\x1a";
    importer.m_issues = {{"1\n", "a\nb", true}};
    std::string ptf = WritePtf(importer);
    EXPECT_NE(ptf.find("name=two lines  \r\n"), std::string::npos);
    EXPECT_EQ(Section(ptf, "ActiveIssues"), CrLf({"begin=ActiveIssues", "1 =a b", "end=ActiveIssues"}));
}

TEST(CPtfTest, EmptyTranscriptWritesEmptySectionsAndNoComments)
{
    // With no items and no comment the comments block is left out, the lists are written empty,
    // firstpage and pagelen are 0, and the file still ends with the Text markers.
    FakeTranscriptImporter importer;
    std::string ptf = WritePtf(importer);
    EXPECT_EQ(ptf.find("comments"), std::string::npos);
    EXPECT_NE(ptf.find("pagenames=\r\nlinenames=\r\nlinetimestamps=\r\nfirstpage=0\r\npagelen=0\r\n"),
              std::string::npos);
    EXPECT_EQ(Section(ptf, "Text"), CrLf({"begin=Text", "end=Text"}));
    EXPECT_EQ(ptf.substr(ptf.size() - 10), "end=Text\r\n");
}

TEST(CPtfTest, StreamErrorsAndNullStreamReturnFalse)
{
    FakeTranscriptImporter importer;
    importer.AddPage({"a", "b"}, "1");
    // Write returns false for a null stream and for a stream opened only for reading.
    EXPECT_FALSE(CPtf(importer).Write(nullptr));

    FilePtr readOnly(std::fopen("/dev/null", "r"));
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(CPtf(importer).Write(readOnly.get()));

    // /dev/full opens but fails every write. Turning off buffering makes that failure show during
    // Write rather than at fclose. Where the device cannot be opened, the check is skipped.
    FilePtr full(std::fopen("/dev/full", "w"));
    if (full) {
        std::setvbuf(full.get(), nullptr, _IONBF, 0);
        EXPECT_FALSE(CPtf(importer).Write(full.get()));
    }
}

}  // namespace
