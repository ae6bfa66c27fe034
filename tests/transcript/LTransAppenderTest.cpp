/*
 * Tests LTransAppender, which turns importer items into LTransText lines and pages. A page break
 * closes the current page and names it with the break's label when that label names a page. Header
 * and footer lines are padded and flagged. Maps between importer and pane line numbers are kept
 * both ways.
 */
#include "transcript/LTransAppender.h"

#include "transcript/LTransText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string PageName(const LTransText& text, int page)
{
    // Eight bytes hold a name of seven characters and its terminator.
    char name[8];
    text.GetPageName(page, name, sizeof name);
    return name;
}

TEST(LTransAppender, PageBreaksNameThePagesTheyClose)
{
    LTransText text;
    LTransAppender appender(text);
    // The first break's label "0" names nothing. Break "1" closes page 0 as "1", break "2" closes
    // page 1 as "2", and the page it opens stays unnamed and empty.
    appender.AppendPageBreak("0");
    appender.AppendLine("1", "Q. First?");
    appender.AppendLine("2", "A. Yes.");
    appender.AppendPageBreak("1");
    int header = appender.AppendHeaderFooter("PAGE 3");
    appender.AppendLine("1", "Q. Second?");
    appender.AppendPageBreak("2");

    ASSERT_EQ(text.GetPageCount(), 3);
    EXPECT_EQ(PageName(text, 0), "1");
    EXPECT_EQ(PageName(text, 1), "2");
    EXPECT_EQ(PageName(text, 2), "");
    int first = 0, last = 0;
    text.GetPageLines(1, first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    text.GetPageLines(2, first, last);
    EXPECT_EQ(first, -1);

    char line[128];
    text.GetLineText(header, line, sizeof line);
    // A short header is padded with spaces to 80 characters.
    EXPECT_EQ(std::string(line), "PAGE 3" + std::string(74, ' '));
    EXPECT_EQ(text.GetLineFlags(header), lfHeaderFooter);
    EXPECT_TRUE(text.GetLineName(header, nullptr, 0));
    EXPECT_EQ(appender.ImporterToPane(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(appender.PaneToImporter(), (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(appender.MapLine(2), 3);
    // An importer line past the map, or after ClearLines any line, maps to -1.
    EXPECT_EQ(appender.MapLine(3), -1);
    EXPECT_EQ(appender.ReverseMapLine(2), 2);
    EXPECT_EQ(appender.ReverseMapLine(-1), -1);

    appender.ClearLines();
    EXPECT_EQ(appender.MapLine(0), -1);
    appender.SetText(nullptr);
    // With no text attached, appends return -1 and the store keeps its 4 lines.
    EXPECT_EQ(appender.AppendLine("1", "lost"), -1);
    EXPECT_EQ(appender.AppendPageBreak("3"), -1);
    EXPECT_EQ(text.GetLineCount(), 4);
}

TEST(LTransAppender, LongHeaderStaysWholeAndLabelsBelowOneNameNothing)
{
    LTransText text;
    LTransAppender appender(text);
    appender.AppendItem(LTransAppender::ItemPageBreak, "", "");
    // A 90-character footer is kept whole instead of being padded or cut to 80.
    appender.AppendItem(LTransAppender::ItemFooter, std::string(90, 'f'), "");
    EXPECT_EQ(text.GetLineLength(0), 90);

    struct SCase {
        const char* label;
        bool names;
    };
    // The empty label, labels starting with "-" and all-zero labels name no page. Any other label
    // does, including letters, mixed text and digits too long for an int.
    const SCase cases[] = {
        {"", false}, {"0", false},  {"-3", false}, {"-", false},  {"000", false},
        {"1", true}, {"007", true}, {"ii", true},  {"12a", true}, {"99999999999999999999", true}};
    for (const SCase& c : cases) {
        EXPECT_EQ(PageLabelNamesPage(c.label), c.names) << c.label;
    }
}

}  // namespace
