/*
 * Runs FindPageBreaks on synthetic transcripts and checks where the page breaks land, the code in
 * iPageBreakSource, the page count and the log. The sources covered are form feeds, a user
 * pattern, blank runs, fixed 70-line pages, line numbers, filing stamps and printed page numbers.
 * Tests that rely on line numbers run ProfileLineNumbers and ProcessLineNumbers first, and
 * FindPageBreaks runs after them. Loops over variants start a fresh document and reset m_state on
 * each pass. Fatal input is thrown as CException, which the tests check by its code.
 */
#include "importer/CException.h"
#include "importer/stages/StageFixture.h"

#include <algorithm>

namespace {

class PageFinderTest : public StageFixture {
protected:
    // The indexes of the Line elements that directly follow a page break (the first line of each page).
    std::vector<int> PageStarts()
    {
        // A break sets the flag and the next line's index is recorded, so a leading break gives 0.
        // A break with no line after it adds nothing.
        std::vector<int> starts;
        int line = 0;
        bool afterBreak = false;
        for (xercesc::DOMElement* e : Elements(EDomFilter::LinesAndBreaks)) {
            if (IsPageBreak(e)) {
                afterBreak = true;
                continue;
            }
            if (afterBreak) {
                starts.push_back(line);
            }
            afterBreak = false;
            ++line;
        }
        return starts;
    }
    int Breaks() { return static_cast<int>(Elements(EDomFilter::PageBreaks).size()); }
    void Find() { FindPageBreaks(m_dom, m_state, m_log); }
};

// A line that is only a form feed disappears, and so does the trailing empty line. The two form
// feeds that split text give 3 pages with source 7.
TEST_F(PageFinderTest, FormFeedsBreakPagesAndLinesOfOnlyAFormFeedGo)
{
    AddLines({"\f", "page one", "end one\f", "page two", "\f", "page three", ""});
    Find();
    EXPECT_EQ(Items(), (std::vector<std::string>{"P", "page one", "end one", "P", "page two", "P",
                                                 "page three", "P"}));
    EXPECT_EQ(m_state.iPageCount, 3);
    EXPECT_EQ(m_state.iPageBreakSource, 7);
    EXPECT_TRUE(LogHas("Found 2 formfeed characters marking the page breaks"));
    EXPECT_TRUE(LogHas("Removed a blank line from the end of the transcript"));
}

// Text after a form feed on the same line is fatal: FindPageBreaks throws code 22 instead of
// breaking there.
TEST_F(PageFinderTest, TextAfterAFormFeedEndsTheImport)
{
    AddLines({"page one", "\fpage two"});
    try {
        Find();
        FAIL() << "no exception";
    } catch (const IMPORTER::CException& error) {
        EXPECT_EQ(error.Code(), 22);
        EXPECT_STREQ(error.Message(),
                     "I'm programmed to abort when there are characters on a line after a form feed");
    }
}

// With the first page break removed and no lines added, FindPageBreaks throws code 23.
TEST_F(PageFinderTest, EmptyBodyEndsTheImport)
{
    m_dom.Remove(Elements(EDomFilter::PageBreaks)[0]);
    try {
        Find();
        FAIL() << "no exception";
    } catch (const IMPORTER::CException& error) {
        EXPECT_EQ(error.Code(), 23);
    }
}

TEST_F(PageFinderTest, UserPatternWithNegativeOffset)
{
    AddLines({"BREAK", "BREAK", "a", "b", "BREAK", "c", "d", "BREAK"});
    m_state.options.szPageBreakPattern = "BREAK";
    m_state.options.iPageBreakPatternOffset = -1;
    Find();
    EXPECT_EQ(PageStarts(), (std::vector<int>{0, 3, 6}));  // patterns at entries 0 and 1 give no break
    EXPECT_EQ(m_state.iPageBreakSource, 6);
    EXPECT_TRUE(LogHas("Found 2 page breaks matching the pattern specified by the user"));
}

// With three blanks after every 22 text lines, the blank runs give 80 pages of 25 lines. With no
// blanks, the finder falls back to 70-line pages, and 1760 lines start 26 pages. Both runs report
// source 12.
TEST_F(PageFinderTest, BlankRunsOrEverySeventyLines)
{
    for (int blanks : {3, 0}) {
        SCOPED_TRACE(blanks);
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
        m_state = SImportState{};
        std::vector<std::string> lines;
        for (int page = 0; page < 80; ++page) {
            for (int i = 0; i < 22; ++i) {
                lines.push_back("Some text of the page");
            }
            lines.insert(lines.end(), static_cast<std::size_t>(blanks), "");
        }
        AddLines(lines);  // 2000 lines or 1760
        Find();
        EXPECT_EQ(m_state.iPageBreakSource, 12);
        std::vector<int> starts = PageStarts();
        if (blanks == 3) {
            ASSERT_EQ(starts.size(), 80u);
            EXPECT_EQ(starts[1], 25);
            EXPECT_EQ(starts[2], 50);
        } else {
            ASSERT_EQ(starts.size(), 26u);  // 25 breaks every 70 lines and the closing one
            EXPECT_EQ(starts[1], 70);
        }
    }
}

TEST_F(PageFinderTest, LinesNumberedOneWithTheHeaderLinesBeforeThem)
{
    // Thirty 25-line pages each carry two header lines and a footer. Every break is removed and a
    // single one is moved to the front, so the line numbers alone must place the breaks. Page 2
    // starts at 28 = 2 + 25 + 1, with the break before the headers.
    AddNumberedPages(30, 25, {"HEADER", ""}, {"FOOTER"});
    for (xercesc::DOMElement* pageBreak : Elements(EDomFilter::PageBreaks)) {
        m_dom.Remove(pageBreak);
    }
    AddPageBreak();  // the skeleton's break
    m_dom.Speech()->insertBefore(m_dom.Speech()->getLastChild(), m_dom.Speech()->getFirstChild());
    ProfileLineNumbers(m_dom, m_state, m_log);
    ProcessLineNumbers(m_dom, m_state, m_log);
    Find();
    EXPECT_EQ(m_state.iPageBreakSource, 10);
    std::vector<int> starts = PageStarts();
    ASSERT_EQ(starts.size(), 30u);
    EXPECT_EQ(starts[1], 28);  // the break goes before the two header lines
    EXPECT_EQ(m_state.iPageCount, 30);
    EXPECT_TRUE(LogHas("we think that there are 2 lines of headers on each page."));
}

// Only the first of four page breaks is kept, and the numbered lines alone split the text every 25
// lines.
TEST_F(PageFinderTest, ShortTranscriptWithLineNumbersIsPaginatedToo)
{
    AddNumberedPages(4, 25);
    for (xercesc::DOMElement* pageBreak : Elements(EDomFilter::PageBreaks)) {
        if (pageBreak != Elements(EDomFilter::PageBreaks)[0]) {
            m_dom.Remove(pageBreak);
        }
    }
    ProfileLineNumbers(m_dom, m_state, m_log);
    ProcessLineNumbers(m_dom, m_state, m_log);
    Find();
    EXPECT_EQ(PageStarts(), (std::vector<int>{0, 25, 50, 75}));
    EXPECT_EQ(m_state.iPageCount, 4);
}

// TYPE_SANCTION keeps the break that is already in the body: the page count becomes 2 with source
// 4, and 3 breaks remain in the document.
TEST_F(PageFinderTest, SourcesWithTheirOwnBreaksKeepThem)
{
    AddLines({"a", "b"});
    AddPageBreak();
    AddLines({"c"});
    m_state.iType = TYPE_SANCTION;
    m_state.iPageCount = 1;
    Find();
    EXPECT_EQ(m_state.iPageBreakSource, 4);
    EXPECT_EQ(m_state.iPageCount, 2);
    EXPECT_EQ(Breaks(), 3);
}

// Each page opens with a filing stamp, a blank, a centred number and a blank, then 25 numbered
// lines. That makes 29 lines per page, so pages start at 0, 29, 58 and so on. The first stamp
// already heads the document, so five stamps start new pages.
TEST_F(PageFinderTest, FilingStampsStartThePagesOfAFiledTranscript)
{
    for (int page = 1; page <= 6; ++page) {
        AddLines({"Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16 Page " + std::to_string(page) +
                      " of 140 PageID #: " + std::to_string(31876 + page),
                  "", std::string(60, ' ') + std::to_string(page), ""});
        for (int line = 1; line <= 25; ++line) {
            AddLines({(line < 10 ? " " : "") + std::to_string(line) + "   Q. Text."});
        }
    }
    ProfileLineNumbers(m_dom, m_state, m_log);
    ProcessLineNumbers(m_dom, m_state, m_log);
    Find();
    EXPECT_EQ(m_state.iPageBreakSource, SOURCE_FILING_STAMPS);
    EXPECT_EQ(PageStarts(), (std::vector<int>{0, 29, 58, 87, 116, 145}));
    EXPECT_TRUE(LogHas("Found 5 filing stamps starting pages"));
}

// Pages grow by 3 lines from 21, so no fixed interval fits. At the top each page is its 2-line
// number block plus its text: 23, 26, 29 lines, giving 0, 23, 49. At the foot, page 1 is 21 + 2 =
// 23 lines. The next page opens with the two trailing blanks, then 24 lines, a blank and the
// number, which is 28 lines and starts page 3 at 51.
TEST_F(PageFinderTest, PrintedPageNumbersAtTheTopOrTheFootOfUnnumberedPages)
{
    for (bool top : {true, false}) {
        SCOPED_TRACE(top);
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
        m_state = SImportState{};
        for (int page = 1; page <= 6; ++page) {
            const int length = 18 + page * 3;  // pages of different lengths
            if (top) {
                AddLines({"                     - " + std::to_string(page) + " -", ""});
            }
            for (int line = 0; line < length; ++line) {
                AddLines(
                    {"     THE COURT:  Speech " + std::to_string(line) + " on page " + std::to_string(page)});
            }
            if (!top) {
                AddLines({"", "                                   Page " + std::to_string(page), "", ""});
            }
        }
        ProfileLineNumbers(m_dom, m_state, m_log);
        ProcessLineNumbers(m_dom, m_state, m_log);
        Find();
        EXPECT_EQ(m_state.iPageBreakSource, SOURCE_PRINTED_NUMBERS);
        // Top: each page starts at its number. Foot: each page ends with its number, the blank lines after
        // it open the next page.
        EXPECT_EQ(PageStarts(), top ? (std::vector<int>{0, 23, 49, 78, 110, 145})
                                    : (std::vector<int>{0, 23, 51, 82, 116, 153}));
    }
    EXPECT_TRUE(LogHas("Found 6 printed page numbers at the top of their pages"));
    EXPECT_TRUE(LogHas("Found 6 printed page numbers at the foot of their pages"));
}

// A form feed where a page of a filed transcript ends, and its stamp next: one page break there, not an empty
// page between two.
TEST_F(PageFinderTest, AFormFeedBeforeAStampMakesNoEmptyPage)
{
    // The form feed ends page 3's last line, just before page 4's stamp. The count stays 30 and
    // page 4 still starts at 87 = 3 * 29.
    constexpr int kPages = 30;
    for (int page = 1; page <= kPages; ++page) {
        AddLines({"Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16 Page " + std::to_string(page) +
                      " of 140 PageID #: " + std::to_string(31876 + page),
                  "", std::string(60, ' ') + std::to_string(page), ""});
        for (int line = 1; line <= 25; ++line) {
            AddLines({(line < 10 ? " " : "") + std::to_string(line) + "   Q. Text." +
                      (page == 3 && line == 25 ? "\f" : "")});
        }
    }
    ProfileLineNumbers(m_dom, m_state, m_log);
    ProcessLineNumbers(m_dom, m_state, m_log);
    Find();
    EXPECT_EQ(m_state.iPageBreakSource, SOURCE_FILING_STAMPS);
    EXPECT_EQ(m_state.iPageCount, kPages);
    ASSERT_EQ(PageStarts().size(), static_cast<std::size_t>(kPages));
    EXPECT_EQ(PageStarts()[3], 87);
}

// Page numbers and stamps quoted in a long text without them on every page (a few hundred lines apart) make
// no pages: the blank runs between the pages do.
TEST_F(PageFinderTest, AFewStrayNumbersOrStampsMakeNoPages)
{
    // Every 12th page gets a stray number or stamp, only three in 40 pages, and four blank lines
    // close each page. These markers are not taken as the source, and the 40 pages come from the
    // blank runs.
    for (const std::string& stray :
         {std::string("                  Page "),
          std::string("Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16 Page ")}) {
        SCOPED_TRACE(stray);
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
        m_state = SImportState{};
        for (int page = 1; page <= 40; ++page) {
            if (page % 12 == 0) {
                AddLines({stray + std::to_string(page / 12)});
            }
            for (int line = 0; line < 30; ++line) {
                AddLines(
                    {"     THE COURT:  Speech " + std::to_string(line) + " on page " + std::to_string(page)});
            }
            AddLines({"", "", "", ""});
        }
        ProfileLineNumbers(m_dom, m_state, m_log);
        ProcessLineNumbers(m_dom, m_state, m_log);
        Find();
        EXPECT_NE(m_state.iPageBreakSource, SOURCE_PRINTED_NUMBERS);
        EXPECT_NE(m_state.iPageBreakSource, SOURCE_FILING_STAMPS);
        EXPECT_EQ(m_state.iPageCount, 40);
    }
}

}  // namespace
