/*
 * Tests the column profile. ScoreProfileLine adds each line into per-column class scores, and
 * ProfileString renders them as one character per column. The Find and Claim functions read that
 * string to place line numbers, timestamps and question numbers. The Claim functions also
 * overwrite the columns they take with '.', so later searches on the same string no longer see
 * them. The tests check both the pattern found and the string that is left.
 */
#include "importer/heuristics/ColumnProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace IMPORTER;

namespace {

// Scores every line from column 0 into a profile of the given width and returns its string.
std::string ProfileOf(const std::vector<std::string>& lines, int columns = 40)
{
    SColumnProfile profile(columns);
    for (const std::string& line : lines) {
        ScoreProfileLine(profile, line, 0);
    }
    return ProfileString(profile);
}

std::vector<std::string> Numbered(const std::string& prefixFormat, int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        char text[128];
        // i % 25 + 1 cycles through 2 to 25 and then 1. Over 100 lines the number has two digits
        // wherever i % 25 is 9 to 24, which is 16 of every 25 lines, 64 in all.
        std::snprintf(text, sizeof text, prefixFormat.c_str(), i % 25 + 1);
        lines.push_back(text);
    }
    return lines;
}

}  // namespace

TEST(ColumnProfile, RightAlignedLineNumbersGiveTwoLColumns)
{
    std::string profile = ProfileOf(Numbered("%2d  Q. And what did you do next?", 100));
    EXPECT_EQ(profile.substr(0, 2), "ll");  // the tens column holds a digit on 64 of 100 lines
    // Claiming the line-number column blanks its two characters.
    SLineNumberPattern numbers = ClaimLineNumberColumn(profile);
    EXPECT_EQ(numbers.iColumn, 0);
    EXPECT_FALSE(numbers.bSeparators);
    EXPECT_EQ(profile.substr(0, 2), "..");
    // With the line numbers claimed, no timestamp is left to find.
    EXPECT_EQ(FindTimestampPattern(profile, false).iColumn, -1);
}

TEST(ColumnProfile, ClassesCancelAndBlankLinesDoNotCount)
{
    SColumnProfile profile(8);
    // Each non-blank line adds 1 to a class in a column where it holds that class and takes 1 away
    // where it does not. So digit[0] gets +1 from "1:A" and -1 from "A1:", and separator[0] gets
    // -1 twice. The all-blank line changes no score and is not counted.
    ScoreProfileLine(profile, "1:A", 0);
    ScoreProfileLine(profile, "A1:", 0);
    ScoreProfileLine(profile, "   ", 0);
    EXPECT_EQ(profile.iNonBlankLines, 2);
    EXPECT_EQ(profile.digit[0], 0);
    EXPECT_EQ(profile.separator[0], -2);
    EXPECT_EQ(profile.separator[1], 0);
    EXPECT_EQ(profile.meridian[2], 0);
    // A negative score reads as 0 percent, and a score of 3 over 3 lines reads as 75.
    EXPECT_DOUBLE_EQ(ProfilePercent(-5, 3), 0.0);
    EXPECT_DOUBLE_EQ(ProfilePercent(3, 3), 75.0);
}

TEST(ColumnProfile, ScoresOnlyColumnsBelowTheBufferAndFromTheStart)
{
    // This is a four-column profile. Scoring starts at column 2, so column 1 stays at 0, and
    // characters past column 3 are ignored. ResetProfileFrom(3) then zeroes column 3 onward and
    // the line count, but leaves column 2.
    SColumnProfile profile(4);
    ScoreProfileLine(profile, "99999999", 2);
    EXPECT_EQ(profile.digit[1], 0);
    EXPECT_EQ(profile.digit[3], 1);
    ResetProfileFrom(profile, 3);
    EXPECT_EQ(profile.digit[2], 1);
    EXPECT_EQ(profile.digit[3], 0);
    EXPECT_EQ(profile.iNonBlankLines, 0);
}

TEST(ColumnProfile, ProfileCharacterTestsInOrder)
{
    // 10 lines: column 0 digits on all, column 1 digits on 2, column 2 separators on 2, column 3 "AM" on all
    std::vector<std::string> lines(10, "1  A");
    lines[0] = "11:A";
    lines[1] = "11:A";
    // Digits on every line show as 'l', digits on 2 of 10 lines as 'q', the separator as ':', the
    // 'A' as 'M' and the empty fifth column as '.'.
    EXPECT_EQ(ProfileOf(lines, 5), "lq:M.");
}

// One timestamp case: a profile string, whether the ATF form may be tried, and the expected
// column, width and page-and-line flag.
struct STimestampCase {
    const char* szName;
    std::string szProfile;
    bool bAtf;
    int iColumn;
    int iWidth;
    bool bPageAndLine;
};

class TimestampPatterns : public testing::TestWithParam<STimestampCase> {};

TEST_P(TimestampPatterns, Found)
{
    const STimestampCase& c = GetParam();
    std::string profile = c.szProfile;
    STimestampPattern found = FindTimestampPattern(profile, c.bAtf);
    ClaimTimestampColumns(profile, found);
    EXPECT_EQ(found.iColumn, c.iColumn);
    EXPECT_EQ(found.iWidth, c.iWidth);
    EXPECT_EQ(found.bPageAndLine, c.bPageAndLine);
}

// A column of -1 with width 0 means no clock was found. A meridian, seen or not, widens the clock;
// for example "qq:qq" followed by "MM" gives width 8 from column 0. The page-and-line form sets
// its flag and gives no column. The ATF form is found only when bAtf is set.
INSTANTIATE_TEST_SUITE_P(
    Table, TimestampPatterns,
    testing::Values(STimestampCase{"HoursMinutesSeconds", "ll:ll:ll..ql....", false, 0, 8, false},
                    STimestampCase{"WithMillis", "..ll:ll:ll:lll..", false, 2, 12, false},
                    STimestampCase{"Tenths", "ll:ll:ll:l.", false, 0, 10, false},
                    STimestampCase{"MeridianWidens", "qq:qq.MM....", false, 0, 8, false},
                    STimestampCase{"MeridianAfterSeconds", "ll:ll:llMM...", false, 0, 10, false},
                    STimestampCase{"ShortClock", "...ll:ll.q...", false, 3, 5, false},
                    STimestampCase{"ClockWithUnseenMeridian", "...ll:ll.....", false, 3, 8, false},
                    STimestampCase{"AtfFormNotTriedForOtherTypes", "l:ll:ll.lll.", false, 2, 5, false},
                    STimestampCase{"Atf", ".l:ll:ll.lll.lllll", true, 1, 11, false},
                    STimestampCase{"PageAndLine", "lllll.ll..ll:ll:ll", false, -1, 0, true},
                    STimestampCase{"RightHandClockWithoutLeadingZero", "ll.......ql:ll.", false, 9, 5, false},
                    STimestampCase{"MixedDigitColumnsWithSeconds", "ll..ql:lq:ll....", false, 4, 8, false},
                    STimestampCase{"None", "ll..............", false, -1, 0, false}),
    [](const auto& info) { return info.param.szName; });

TEST(ColumnProfile, AtfClaimsConfidenceColumns)
{
    // In the ATF form the clock starts at column 0 and the confidence digits at column 12.
    // Claiming blanks columns 0 to 17, so only "ll." from column 18 is left.
    std::string profile = "l:ll:ll.lll.lllll.ll.";
    STimestampPattern found = FindTimestampPattern(profile, true);
    ClaimTimestampColumns(profile, found);
    EXPECT_EQ(found.iConfidenceColumn, 12);
    EXPECT_EQ(profile, "..................ll.");
}

struct SLineNumberCase {
    const char* szName;
    std::string szProfile;
    int iColumn;
    bool bSeparators;
};

class LineNumberPatterns : public testing::TestWithParam<SLineNumberCase> {};

TEST_P(LineNumberPatterns, Found)
{
    std::string profile = GetParam().szProfile;
    SLineNumberPattern found = ClaimLineNumberColumn(profile);
    EXPECT_EQ(found.iColumn, GetParam().iColumn);
    EXPECT_EQ(found.bSeparators, GetParam().bSeparators);
}

// A column of -1 means no line numbers. bSeparators marks numbers fenced by ':' columns; for
// example "ll...:ll:.." puts the number at column 6.
INSTANTIATE_TEST_SUITE_P(Table, LineNumberPatterns,
                         testing::Values(SLineNumberCase{"Plain", "..ll....", 2, false},
                                         SLineNumberCase{"TensSometimes", "ql......", 0, false},
                                         SLineNumberCase{"Separated", "ll...:ll:..", 6, true},
                                         SLineNumberCase{"SeparatedTens", ":ql:.....", 1, true},
                                         SLineNumberCase{"None", "l.l.q.q.", -1, false}),
                         [](const auto& info) { return info.param.szName; });

TEST(ColumnProfile, QuestionNumbersPreferTheLongestRun)
{
    // Among runs of 'q' the longest wins: the run of 4 at column 7 beats the run of 2 at column 2.
    // Single 'q' columns give -1, and a run may fill the whole string.
    EXPECT_EQ(FindQuestionNumberColumn("..qq...qqqq.."), 7);
    EXPECT_EQ(FindQuestionNumberColumn("..q...q.."), -1);
    EXPECT_EQ(FindQuestionNumberColumn("qqqqqqqqqq"), 0);
}
