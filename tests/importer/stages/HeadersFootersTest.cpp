/*
 * Tests header and footer extraction and the page numbering that follows it. The fixture writes
 * pages of 25 numbered lines, framed by header and footer lines, into the DOM with a page break
 * after each. It then runs ProfileLineNumbers and ProcessLineNumbers. The tests call
 * ExtractHeadersAndFooters, NumberPages and FillInPageNumbers in that order. They then read back
 * Items, each page break's Number attribute, the options the stages set, and the log. The DOM
 * holds one more page break than pages, a leading one, so break i closes page i and the first
 * break carries no number.
 */
#include "importer/stages/StageFixture.h"

namespace {

class HeadersFootersTest : public StageFixture {
protected:
    // Numbered pages between page breaks; header and footer lines may carry %d for the page number.
    void AddPages(int pages, const std::vector<std::string>& header, const std::vector<std::string>& footer,
                  int firstNumber = 1)
    {
        // Each page gets its header lines, 25 numbered lines, its footer lines and then a page
        // break.
        for (int page = 0; page < pages; ++page) {
            auto fill = [&](const std::vector<std::string>& lines) {
                for (const std::string& line : lines) {
                    char text[128];
                    // Each header or footer line is itself the snprintf format. A line without %d
                    // ignores the page number, and text past 127 characters is cut off.
                    std::snprintf(text, sizeof text, line.c_str(), page + firstNumber);
                    AddLines({text});
                }
            };
            fill(header);
            AddNumberedLines("Q. Text.");
            fill(footer);
            AddPageBreak();
        }
        // The line-number stages run once, after all pages are added, so that extraction sees
        // numbered lines. Tests that build pages by hand call them themselves.
        ProfileLineNumbers(m_dom, m_state, m_log);
        ProcessLineNumbers(m_dom, m_state, m_log);
    }
    // Lines 1 to 25 of a page, each holding the text.
    void AddNumberedLines(const char* text)
    {
        for (int line = 1; line <= 25; ++line) {
            char numbered[64];
            std::snprintf(numbered, sizeof numbered, "%2d  %s", line, text);
            AddLines({numbered});
        }
    }
    void Extract() { ExtractHeadersAndFooters(m_dom, m_state, m_log); }
    void NumberAndFill()
    {
        NumberPages(m_dom, m_state, m_log);
        FillInPageNumbers(m_dom, m_state, m_log);
    }
    // An empty string marks a break that has no number.
    std::vector<std::string> BreakNumbers()
    {
        std::vector<std::string> numbers;
        for (xercesc::DOMElement* pageBreak : Elements(EDomFilter::PageBreaks)) {
            numbers.push_back(Attribute(pageBreak, DOMNAME::Number));
        }
        return numbers;
    }
};

TEST_F(HeadersFootersTest, ThreePagesHaveNoFurniture)
{
    // Three pages give 4 breaks, which is too few to learn from, so nothing is taken out and every
    // line stays page text.
    AddPages(3, {"CAPTION"}, {"Page %d"});
    Extract();
    EXPECT_EQ(Elements(EDomFilter::PageText).size(), Elements(EDomFilter::LinesAndBreaks).size());
    EXPECT_TRUE(LogHas("There are only 4 pbreaks - not enough to identify headers and footers"));
}

// The header has two lines and the footer three, numbered from 12. In Items, one break, two header
// lines and 25 text lines put the second break at index 28. The first page's footers are listed
// after that break.
TEST_F(HeadersFootersTest, FootersNumberThePagesAndTakePrecedence)
{
    AddPages(8, {"  SMITH v. JONES  vol %d", ""}, {"", "Page %d", "ACME REPORTING"}, 12);
    Extract();
    EXPECT_EQ(m_state.options.iMaxFooterLines, 3);
    EXPECT_EQ(m_state.options.iMaxHeaderLines, 2);
    std::vector<std::string> items = Items();
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 4),
              (std::vector<std::string>{"P", "H:  SMITH v. JONES  vol 12", "H:", "1:    Q. Text."}));
    EXPECT_EQ(std::vector<std::string>(items.begin() + 28, items.begin() + 35),
              (std::vector<std::string>{"P", "F:", "F:Page 12", "F:ACME REPORTING",
                                        "H:  SMITH v. JONES  vol 13", "H:", "1:    Q. Text."}));
    NumberAndFill();
    // The leading break stays empty, breaks 1 to 8 take the footer numbers 12 to 19, and the first
    // page number becomes 12.
    EXPECT_EQ(BreakNumbers(), (std::vector<std::string>{"", "12", "13", "14", "15", "16", "17", "18", "19"}));
    EXPECT_EQ(m_state.options.iFirstPageNumber, 12);
}

TEST_F(HeadersFootersTest, RomanFrontMatterHeadersAreFurnitureAndNumbers)
{
    // Three front-matter pages are headed by roman numerals, then six pages are headed 1 to 6. The
    // numerals are taken as furniture and number the breaks in turn.
    for (const char* roman : {"i", "ii", "iii"}) {
        AddLines({std::string(20, ' ') + roman, ""});
        AddNumberedLines("Front matter.");
        AddPageBreak();
    }
    AddPages(6, {std::string(20, ' ') + "%d", ""}, {});
    Extract();
    NumberAndFill();
    EXPECT_EQ(BreakNumbers(), (std::vector<std::string>{"", "i", "ii", "iii", "1", "2", "3", "4", "5", "6"}));
}

TEST_F(HeadersFootersTest, TheLastPageMayEndAboveItsLowestFooters)
{
    AddPages(7, {}, {"", "ACME REPORTING", ""});
    // Removing the last line drops the final blank footer of page 7. The other two footer lines
    // are still taken, and the log warns about the missing one.
    m_dom.Remove(Elements(EDomFilter::Lines).back());  // the last page ends at the reporter's line
    Extract();
    std::vector<std::string> items = Items();
    EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()),
              (std::vector<std::string>{"P", "F:", "F:ACME REPORTING"}));
    EXPECT_TRUE(LogHas("Warning: page 7 is missing footer 0."));
}

TEST_F(HeadersFootersTest, APageNumberAmongBlankLinesThatVaryIsFurnitureOnEveryPage)
{
    // The middle pages, where the footers are learned, print the number between two blank lines; the
    // others print one blank line fewer above or below it.
    for (int page = 1; page <= 12; ++page) {
        AddNumberedLines("Q. Text.");
        const std::string number = std::string(30, ' ') + std::to_string(page);
        // For example, page 4 prints the number then a blank line, page 5 prints both blank lines
        // around it, and page 8 prints a blank line then the number.
        if ((page >= 5 && page <= 7) || page % 3 == 0) {
            AddLines({"", number, ""});
        } else if (page % 3 == 1) {
            AddLines({number, ""});
        } else {
            AddLines({"", number});
        }
        AddPageBreak();
    }
    // The pages here are built by hand, so the line-number stages are called directly.
    ProfileLineNumbers(m_dom, m_state, m_log);
    ProcessLineNumbers(m_dom, m_state, m_log);
    Extract();
    NumberAndFill();
    // every page number is furniture and numbers its page; none is left in the text
    std::vector<std::string> numbers, expected;
    // Keeps only items that hold a digit and are not text lines: numbered breaks, shown as "P=n",
    // and footers. The first break has no number and is skipped.
    for (const std::string& item : Items()) {
        if (item.find("Q. Text.") == std::string::npos &&
            item.find_first_of("0123456789") != std::string::npos) {
            numbers.push_back(item.substr(0, 2) + item.substr(item.find_first_of("0123456789")));
        }
    }
    for (int page = 1; page <= 12; ++page) {
        expected.insert(expected.end(), {"P=" + std::to_string(page), "F:" + std::to_string(page)});
    }
    EXPECT_EQ(numbers, expected);
}

TEST_F(HeadersFootersTest, FewMatchesNumberPagesByIndexAndManualNumberingFromFive)
{
    // The header has one line and no number. Six pages give 7 breaks, which are numbered by
    // position, so the leading break gets 0.
    AddPages(6, {"CAPTION"}, {});
    Extract();
    NumberAndFill();
    EXPECT_EQ(BreakNumbers(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(m_state.options.iFirstPageNumber, 1);
    EXPECT_TRUE(LogHas(
        "No page numbers could be read from the pages: the pages are numbered by their position, from 1"));
    // With manual numbering from 5, FillInPageNumbers alone moves every break number 4 higher,
    // while the PID of break 3 stays 3.
    m_state.options.bManualPageNumbering = true;
    m_state.options.iFirstPageNumber = 5;
    FillInPageNumbers(m_dom, m_state, m_log);
    EXPECT_EQ(BreakNumbers(), (std::vector<std::string>{"4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(Attribute(Elements(EDomFilter::PageBreaks)[3], DOMNAME::PID), "3");
}

TEST_F(HeadersFootersTest, LookingHarderAcceptsAnyIncrease)
{
    AddPages(6, {}, {"Page %d"});
    for (xercesc::DOMElement* line : Elements(EDomFilter::Lines)) {
        std::string text = m_dom.GetText(line);
        // Page 3's footer becomes 30, which breaks the run 1, 2, 30, 4.
        if (text == "Page 3") {
            m_dom.SetText(line, "Page 30");
        }
    }
    Extract();
    NumberPages(m_dom, m_state, m_log);
    EXPECT_EQ(BreakNumbers()[4], "4");  // 30 -> 4 is no increase: page 4 is numbered from its own footer only
    EXPECT_EQ(BreakNumbers()[3], "");
    FillInPageNumbers(m_dom, m_state, m_log);
    EXPECT_EQ(BreakNumbers()[3], "");  // no number guessed from its place
    EXPECT_TRUE(
        LogHas("1 page(s) carry no page number that could be read and are left without one: page breaks 3"));
    // Looking harder accepts any increase, so break 3 takes 30 from its own footer.
    m_state.options.bLookHarderForPageNumbers = true;
    NumberPages(m_dom, m_state, m_log);
    EXPECT_EQ(BreakNumbers()[3], "30");
}

TEST_F(HeadersFootersTest, FilingStampNumbersAreNotPageNumbersAndAPageWithoutOneIsNumberedFromItsNeighbours)
{
    // Each page opens with a filing stamp whose "Page n of 140" and wrapped PageID line must not
    // be read as page numbers. After the stamp comes the reporter's number, 87 plus the page
    // index, which is missing on the second page.
    for (int page = 0; page < 8; ++page) {
        // The stamp's page ID is wrapped onto a line of its own; the second page lacks the reporter's number.
        AddLines({"Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16 Page " + std::to_string(page + 1) +
                      " of 140 PageID #:",
                  std::to_string(31877 + page), "", page == 1 ? "" : "    " + std::to_string(87 + page), ""});
        for (int line = 1; line <= 25; ++line) {
            AddLines({(line < 10 ? " " : "") + std::to_string(line) + "  Q. Text."});
        }
        AddPageBreak();
    }
    ProfileLineNumbers(m_dom, m_state, m_log);
    ProcessLineNumbers(m_dom, m_state, m_log);
    Extract();
    NumberAndFill();
    // The second page, closed by break 2, is numbered 88 from its neighbours 87 and 89.
    EXPECT_EQ(BreakNumbers(), (std::vector<std::string>{"", "87", "88", "89", "90", "91", "92", "93", "94"}));
    EXPECT_TRUE(LogHas(
        "Page break 2 closes a page without a page number we could read; the pages around it make it page 88"));
    EXPECT_EQ(m_state.options.iFirstPageNumber, 87);
}

TEST_F(HeadersFootersTest, InheritedLineNumbersDoNotHideTheFurniture)
{
    // With inherited line numbers, a two-line header holding the page number and a one-line footer
    // must still be found, and break 3 must still be numbered 3.
    m_state.options.bInheritLineNumbers = true;
    AddPages(8, {"  SMITH v. JONES", "Page %d"}, {"ACME REPORTING"});
    Extract();
    NumberAndFill();
    EXPECT_EQ(m_state.options.iMaxHeaderLines, 2);
    EXPECT_EQ(m_state.options.iMaxFooterLines, 1);
    EXPECT_EQ(BreakNumbers()[3], "3");
}

}  // namespace
