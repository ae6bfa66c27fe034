/*
 * Exercises the page-length stages on synthetic pages. AddPage builds pages of known length and
 * PageLengths reads the lengths back from the DOM. Each test then checks the reshaped pages, the
 * page count and the log after EstimatePageLength or AdjustPageLengths.
 */
#include "importer/stages/StageFixture.h"

namespace {

class PageLengthStagesTest : public StageFixture {
protected:
    // Builds a page of exactly lines lines: blankAtTop empty lines, then text lines "text 1",
    // "text 2" and so on, then blankAtEnd lines of three spaces, then a page break. lines must
    // cover both blank counts for the total to hold.
    void AddPage(int lines, int blankAtTop = 0, int blankAtEnd = 0)
    {
        for (int i = 0; i < blankAtTop; ++i) {
            AddLines({""});
        }
        for (int i = 0; i < lines - blankAtTop - blankAtEnd; ++i) {
            AddLines({"text " + std::to_string(i + 1)});
        }
        for (int i = 0; i < blankAtEnd; ++i) {
            AddLines({"   "});
        }
        AddPageBreak();
    }
    std::vector<int> PageLengths()
    {
        std::vector<int> lengths;
        // Starting at -1 lets the first break open counting without reporting a page when nothing
        // precedes it. Each later break reports the lines since the one before, and lines after
        // the last break are never reported.
        int count = -1;
        for (xercesc::DOMElement* e : Elements(EDomFilter::LinesAndBreaks)) {
            if (IsPageBreak(e)) {
                if (count >= 0) {
                    lengths.push_back(count);
                }
                count = 0;
            } else {
                ++count;
            }
        }
        return lengths;
    }
};

TEST_F(PageLengthStagesTest, EstimateIsThe85thPercentile)
{
    for (int lines : {25, 25, 24, 26}) {
        AddPage(lines);
    }
    // Sorted, the lengths are 24, 25, 25, 26: the mode is 25, yet the estimate is the longest, 26.
    EXPECT_EQ(EstimatePageLength(m_dom, m_state, m_log), 26);
    const std::string log = Log();
    EXPECT_NE(log.find("The most common (reasonable) page length (the mode) is 25 lines"), std::string::npos);
    EXPECT_NE(log.find("<tr><td>24</td><td>1</td></tr>\n<tr><td>25</td><td>2</td></tr>"), std::string::npos);
    EXPECT_NE(log.find("Let's make the longest (fixed) page length be 26"), std::string::npos);
}

TEST_F(PageLengthStagesTest, LongPagesLoseBlankLinesOrAreSplitAndShortPagesArePadded)
{
    AddPage(23, 0, 3);  // 3 blank lines at the foot: they go
    AddPage(21, 1);     // a blank first line: it goes
    AddPage(24);        // no blank lines: split after 20, the 4 left over padded
    AddPage(18);        // padded with 2 filler lines
    // At 20 lines a page, page 0 drops 3 trailing blanks (23 - 3) and page 1 its top blank (21 -
    // 1). Page 2 splits into 20 and 4 plus 16 fillers, and page 3 gains 2 fillers, giving five
    // pages of 20.
    m_state.options.iPageLength = 20;
    m_state.iPageBreakSource = SOURCE_BLANK_RUNS;
    AdjustPageLengths(m_dom, m_state, m_log);
    EXPECT_EQ(PageLengths(), (std::vector<int>{20, 20, 20, 20, 20}));  // the split page's rest is padded
    EXPECT_EQ(m_state.iPageCount, 5);
    std::vector<xercesc::DOMElement*> breaks = Elements(EDomFilter::PageBreaks);
    // With the fixture's opening break at index 0, breaks[3] is the break inserted by the split of
    // page 2, and it is marked as filler.
    EXPECT_EQ(Attribute(breaks[3], DOMNAME::Filler), "1");
    std::vector<xercesc::DOMElement*> lines = Elements(EDomFilter::Lines);
    EXPECT_EQ(m_dom.GetText(lines[20]), "text 1");  // page 2 starts with its first text line
    EXPECT_EQ(Attribute(lines.back(), DOMNAME::Filler), "0");
    EXPECT_EQ(Attribute(lines[lines.size() - 2], DOMNAME::Filler), "1");
    const std::string log = Log();
    EXPECT_NE(log.find("Page 0 is too long (23 lines).  We will remove some lines from the end of the page"),
              std::string::npos);
    EXPECT_NE(log.find("Page 1 is too long - remove blank line from top"), std::string::npos);
    EXPECT_NE(log.find("Page 2 is too long (21 lines).  There are no blank lines"), std::string::npos);
}

TEST_F(PageLengthStagesTest, PagesTheTranscriptMarksStayWholeWithEveryNumberedLine)
{
    // Two pages of 20 numbered lines, the first of them blank, and one wrapped line without a number.
    for (int page = 0; page < 2; ++page) {
        for (int number = 1; number <= 20; ++number) {
            xercesc::DOMElement* line = m_dom.CreateLine(number == 1 ? "" : "text");
            m_dom.SetIntAttribute(line, DOMNAME::Number, number);
            m_dom.Append(m_dom.Speech(), line);
            if (number == 5) {
                AddLines({"     the rest of line 5"});
            }
        }
        AddPageBreak();
    }
    m_state.options.iPageLength = 20;
    m_state.iPageBreakSource = SOURCE_FORM_FEEDS;
    AdjustPageLengths(m_dom, m_state, m_log);
    EXPECT_EQ(PageLengths(), (std::vector<int>{21, 21}));
    EXPECT_EQ(m_state.iPageCount, 2);
    EXPECT_EQ(Attribute(Elements(EDomFilter::Lines)[0], DOMNAME::Number), "1");
    EXPECT_TRUE(LogHas(
        "Page 0 is too long (21 lines), but the transcript marks its page breaks, so we keep the page whole"));
}

}  // namespace
