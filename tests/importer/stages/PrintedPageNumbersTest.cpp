/*
 * Checks the printed-page heuristics. They recognise court filing stamps with an optional trailing
 * reporter page number and spot a PageID number wrapped onto the next line. They also read lines
 * holding only a page number and choose the longest consistent run of such numbers.
 */
#include "importer/heuristics/PrintedPageNumbers.h"

#include <gtest/gtest.h>

using namespace IMPORTER;

// One stamp row: test name, line, whether it is a stamp, the reporter number expected after it,
// and whether the PageID number is expected on the next line.
struct SStampCase {
    const char* szName;
    const char* szText;
    bool bStamp;
    const char* szReporterNumber;
    bool bIdOnNextLine;
};

class FilingStamp : public testing::TestWithParam<SStampCase> {};

TEST_P(FilingStamp, Parsed)
{
    const SStampCase& c = GetParam();
    const std::optional<SFilingStamp> stamp = ParseFilingStamp(c.szText);
    ASSERT_EQ(stamp.has_value(), c.bStamp);
    if (stamp) {
        EXPECT_EQ(stamp->szReporterNumber, c.szReporterNumber);
        EXPECT_EQ(stamp->bIdOnNextLine, c.bIdOnNextLine);
    }
}

// A stamp needs both the filing part and Page N of M. A number set apart after the stamp becomes
// the reporter number, and a PageID #: with no digits moves the id to the next line.
INSTANTIATE_TEST_SUITE_P(
    Table, FilingStamp,
    testing::Values(
        SStampCase{"WithPageId",
                   "Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16 Page 2 of 140 PageID #: 31877", true,
                   "", false},
        SStampCase{
            "IndentedWithReporterNumber",
            "   Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16 Page 99 of 140 PageID #: 31976      99",
            true, "99", false},
        SStampCase{"PageIdWrapped",
                   "Case 3:16-cv-01234-RS Document 301 Filed 07/22/19 Page 5 of 88 PageID #:", true, "",
                   true},
        SStampCase{"NoPageId", "Case 1:08-cr-00056-JJF   Document 45   Filed 06/12/09   Page 1 of 85", true,
                   "", false},
        SStampCase{"ColonsAndCompactId",
                   "Case: 1:17-cv-01234 Document #: 145 Filed: 05/03/19 Page 12 of 200 PageID #:2345  12",
                   true, "12", false},
        SStampCase{
            "Bankruptcy",
            "Case 19-12345-abc Doc 234 Filed 01/02/20 Entered 01/02/20 10:11:12 Desc Main Document Page 3 of 40",
            true, "", false},
        SStampCase{"TestimonyAboutACase", "     Q.   Was the case filed on page 3 of 40?", false, "", false},
        SStampCase{"CaseWithoutPageOfPages", "Case 2:15-cv-00417-ABC Document 212 Filed 03/04/16", false, "",
                   false},
        SStampCase{"PageOfPagesWithoutFiling", "Case summary Page 2 of 9", false, "", false}),
    [](const auto& info) { return info.param.szName; });

TEST(FilingStamp, WrappedPageIdLines)
{
    // A wrapped id may be a bare number or keep its #: or PageID #: label, but it must have
    // digits; a numbered transcript line is not one.
    EXPECT_TRUE(IsWrappedPageId("   31877"));
    EXPECT_TRUE(IsWrappedPageId("#: 31877"));
    EXPECT_TRUE(IsWrappedPageId("PageID #: 31877"));
    EXPECT_FALSE(IsWrappedPageId("  1   THE COURT: Good morning."));
    EXPECT_FALSE(IsWrappedPageId("#:"));
}

TEST(PrintedPageNumber, LinesThatHoldOnlyAPageNumber)
{
    // Centred numbers, dashes, Page N, Page N of M and leading zeros all read as the page. Zero,
    // six digits, a time, an unfinished "Page 3 of" and a numbered testimony line do not.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"                                                   12", 12},
        {"               - 7 -", 7},
        {"-12-", 12},
        {"Page 31", 31},
        {"  PAGE 31 of 80", 31},
        {"0087", 87},
        {"0", std::nullopt},
        {"123456", std::nullopt},
        {"12:15", std::nullopt},
        {"Page 3 of", std::nullopt},
        {" 3   Q. Were you there?", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(PageNumberLineValue(text), value) << text;
    }
}

TEST(PrintedPageNumber, LongestRunSkipsStrayNumbersAndNumbersTooClose)
{
    // Entries 0..: a stray 7, pages 1 to 4 every 25 entries with a stray 3 inside page 2, and a 5 only
    // two entries after the 4.
    const std::vector<SNumberLine> lines = {{0, 7}, {5, 1}, {30, 2}, {40, 3}, {55, 3}, {80, 4}, {82, 5}};
    // The result holds indices into lines, not entry numbers: 1, 2, 4 and 5 are pages 1 to 4 at
    // entries 5, 30, 55 and 80.
    EXPECT_EQ(LongestPageNumberRun(lines, 8), (std::vector<std::size_t>{1, 2, 4, 5}));
    EXPECT_TRUE(LongestPageNumberRun({}, 8).empty());
}
