/*
 * Tests the text pass that turns a TRN export into parseable XML, one input line at a time. Repair
 * drives RepairTrnText with a CTrnRepair that forwards its log lines to a vector and counts page
 * breaks. The cases cover escaping, mended tags, transcript lines wrapped as Line elements, form
 * feeds becoming pbreak elements, and notes moved after the transcript with a TLine element added.
 * They also cover the failure codes 22 and 35, bad bytes turned into spaces, the 1999-character
 * cut, and how the TLine attribute is read.
 */
#include "importer/readers/CTrnRepair.h"

#include "importer/CException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs one repair. log, when given, receives every line the repair reports. pageBreaks, when
// given, receives the number of breaks it wrote.
std::string Repair(const std::string& text, std::vector<std::string>* log = nullptr,
                   int* pageBreaks = nullptr)
{
    // The callback captures the pointer, so one lambda serves calls with and without a log.
    CTrnRepair repair([log](const std::string& line) {
        if (log) {
            log->push_back(line);
        }
    });
    std::string out = RepairTrnText(text, repair);
    if (pageBreaks) {
        *pageBreaks = repair.PageBreakCount();
    }
    return out;
}

TEST(CTrnRepairTest, RepairsLineByLine)
{
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // Form feeds before the first line give no break. After that, each run of form feeds gives one
    // pbreak, including a run at the end of the text. Example: "a\fb\f\fc\f" gives a, break, b,
    // break, c, break.
    const Case cases[] = {
        {"other lines pass unchanged", "<?xml version=\"1.0\"?>\n<TRN>\n",
         "<?xml version=\"1.0\"?>\n<TRN>\n"},
        {"ampersands escaped", "<Transcript_Name>Roe & Doe & Co</Transcript_Name>\n",
         "<Transcript_Name>Roe &amp; Doe &amp; Co</Transcript_Name>\n"},
        {"Transcript Info tags mended", "<Transcript Info>x</Transcript Info>\n",
         "<Transcript_Info>x</Transcript_Info>\n"},
        {"Source_loc end tag mended", "<Source_Loc>C:\\a</Source_loc>\n", "<Source_Loc>C:\\a</Source_Loc>\n"},
        {"transcript lines become Line elements", "<Transcript>\nQ. Hi & bye\n\n</Transcript>\n",
         "<Transcript_Text>\n<Line>Q. Hi &amp; bye</Line>\n<Line></Line>\n</Transcript_Text>\n<Notes>\n</Notes>\n"},
        {"angle brackets of the text escaped", "<Transcript>\nA <b> c\n</Transcript>\n",
         "<Transcript_Text>\n<Line>A &lt;b&gt; c</Line>\n</Transcript_Text>\n<Notes>\n</Notes>\n"},
        {"form feed inside a line breaks the page", "<Transcript>\none\ntwo\fthree\n</Transcript>\n",
         "<Transcript_Text>\n<Line>one</Line>\n<Line>two</Line>\n<pbreak/>\n<Line>three</Line>\n"
         "</Transcript_Text>\n<Notes>\n</Notes>\n"},
        {"form feed before any line gives no page break",
         "<Transcript>\n\f\f first\n\fsecond\n</Transcript>\n",
         "<Transcript_Text>\n<Line> first</Line>\n<pbreak/>\n<Line>second</Line>\n"
         "</Transcript_Text>\n<Notes>\n</Notes>\n"},
        {"every run of form feeds counts", "<Transcript>\na\fb\f\fc\f\n</Transcript>\n",
         "<Transcript_Text>\n<Line>a</Line>\n<pbreak/>\n<Line>b</Line>\n<pbreak/>\n<Line>c</Line>\n"
         "<pbreak/>\n</Transcript_Text>\n<Notes>\n</Notes>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Repair(c.input), c.output) << c.name;
    }
}

TEST(CTrnRepairTest, NotesAreCollectedAndWrittenAfterTheTranscript)
{
    // The first note's text has a whitespace-only line between its two lines of text. The second
    // note's Issues element shares a line with its start tag.
    std::string input =
        "<TRN>\n"
        "<Notes>\n"
        "<Note TLine = \" 3\" Range=\"1:3,1:4\">\n"
        "<Issues>\n<Issue>Damages & costs</Issue>\n</Issues>\n"
        "<Text>\n"
        "first line <sic>\n"
        "   \n"
        "second line</Text>\n"
        "</Note>\n"
        "<Note TLine=\"7\"><Issues></Issues>\n"
        "<Text>one-line note</Text>\n"
        "</Note>\n"
        "</Notes>\n"
        "<Transcript>\n"
        "line\n"
        "</Transcript>\n"
        "</TRN>\n";
    // Notes come out after Transcript_Text, though they stood before it. A TLine element with the
    // number trimmed to 3 goes in before Text. The whitespace-only text line is dropped.
    std::string expected =
        "<TRN>\n"
        "<Transcript_Text>\n<Line>line</Line>\n</Transcript_Text>\n"
        "<Notes>\n"
        "<Note TLine = \" 3\" Range=\"1:3,1:4\">\n<Issues>\n<Issue>Damages &amp; costs</Issue>\n</Issues>\n"
        "<TLine>3</TLine>\n<Text>first line &lt;sic&gt;\nsecond line</Text>\n</Note>\n"
        "<Note TLine=\"7\"><Issues></Issues>\n<TLine>7</TLine>\n<Text>one-line note</Text>\n</Note>\n"
        "</Notes>\n"
        "</TRN>\n";
    EXPECT_EQ(Repair(input), expected);
}

TEST(CTrnRepairTest, NotesOutOfLineOrderThrow22)
{
    try {
        Repair("<Notes>\n<Note TLine=\"9\">\n</Note>\n<Note TLine=\"8\">\n");
        FAIL() << "no exception";
    } catch (const IMPORTER::CException& error) {
        EXPECT_EQ(error.Code(), 22);
        EXPECT_STREQ(error.Message(), "Notes out of transcript line number order in TRN");
    }
    // Equal TLine values are accepted; only a decrease throws.
    EXPECT_NO_THROW(Repair("<Notes>\n<Note TLine=\"8\">\n<Note TLine=\"8\">\n"));
}

TEST(CTrnRepairTest, TooManyTranscriptLinesThrow35)
{
    std::string lines;
    // 200000 lines is the most that is accepted.
    for (int i = 0; i < 200000; ++i) {
        lines += "x\n";
    }
    EXPECT_NO_THROW(Repair("<Transcript>\n" + lines + "</Transcript>\n"));
    try {
        // The extra line throws 35 as soon as it is reached, with no closing tag needed.
        Repair("<Transcript>\n" + lines + "one too many\n");
        FAIL() << "no exception";
    } catch (const IMPORTER::CException& error) {
        EXPECT_EQ(error.Code(), 35);
    }
}

TEST(CTrnRepairTest, BadCharactersBecomeSpacesAndAreLogged)
{
    std::vector<std::string> log;
    EXPECT_EQ(Repair("ok\na\x01"
                     "b\xe9\tc\f\r\n",
                     &log),
              "ok\na b \tc\f\r\n");
    EXPECT_EQ(log, (std::vector<std::string>{"Bad character 1 (decimal) 0x1 (hex) at column 2 line 2",
                                             "Bad character 233 (decimal) 0xe9 (hex) at column 4 line 2"}));
}

TEST(CTrnRepairTest, LongLinesArriveInPiecesAndEscapingCuts)
{
    EXPECT_EQ(EscapeTrnAmpersands("a&b", 10), "a&amp;b");
    // "ab&amp;" would be 7 characters, over the limit of 6, so the entity is left out whole rather
    // than cut.
    EXPECT_EQ(EscapeTrnAmpersands("ab&", 6), "ab");
    // 399 entities of five characters make 1995. A 400th would reach 2000, which passes the limit
    // of 1999.
    EXPECT_EQ(EscapeTrnAmpersands(std::string(1999, '&'), 1999).size(), 1995u);

    int pageBreaks = -1;
    std::string out =
        Repair("<Transcript>\n" + std::string(2500, 'x') + "\n</Transcript>\n", nullptr, &pageBreaks);
    // A 2500-character line arrives as 1999 characters and then 501. Each piece becomes its own
    // Line, and no page break is counted.
    EXPECT_NE(
        out.find("<Line>" + std::string(1999, 'x') + "</Line>\n<Line>" + std::string(501, 'x') + "</Line>"),
        std::string::npos);
    EXPECT_EQ(pageBreaks, 0);
}

TEST(CTrnRepairTest, NoteLineNumberOfStartTag)
{
    struct Case {
        const char* line;
        int number;
    };
    // Only a double-quoted TLine attribute counts, with spaces allowed around "=" and inside the
    // quotes. Single quotes, non-digits and a TLine element all give -1. A value too large for int
    // gives INT_MAX.
    const Case cases[] = {
        {"<Note TLine=\"12\">", 12}, {"<Note TLine = \" 4 \">", 4}, {"<Note TLine='4'>", -1},
        {"<Note TLine=\"x\">", -1},  {"<TLine>5</TLine>", -1},      {"TLine=\"99999999999\"", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrnNoteLineNumber(c.line), c.number) << c.line;
    }
}

}  // namespace
