/*
 * Table-driven gtest checks for the column readers that take a line number, a timestamp, an ATF
 * confidence and blanked or trimmed text out of a fixed-width transcript line, and for the rule
 * that decides whether a read number becomes the next line number. Each parameterised suite pairs
 * a case name, an input line, a start column and the expected result. The lambda passed to
 * INSTANTIATE_TEST_SUITE_P turns szName into the test's suffix. The readers take everything
 * through their arguments, so no state is shared between cases.
 */
#include "importer/heuristics/LineFields.h"

#include <gtest/gtest.h>

using namespace IMPORTER;

// One row of the line-number table. iExpected is 0 when no number stands alone at iColumn; a digit
// just before the field (DigitBefore) or just after it (DigitAfter) makes the read fail.
struct SLineNumberFieldCase {
    const char* szName;
    const char* szText;
    int iColumn;
    int iExpected;
};

class LineNumberField : public testing::TestWithParam<SLineNumberFieldCase> {};

TEST_P(LineNumberField, Reads)
{
    EXPECT_EQ(ReadLineNumberField(GetParam().szText, GetParam().iColumn), GetParam().iExpected);
}

// A colon directly before the field does not spoil the read the way a digit does: at column 6 of
// 10:15:12 the field yields 12.
INSTANTIATE_TEST_SUITE_P(Table, LineNumberField,
                         testing::Values(SLineNumberFieldCase{"RightAligned", " 7  Q. Yes.", 0, 7},
                                         SLineNumberFieldCase{"TwoDigits", "25  A. No.", 0, 25},
                                         SLineNumberFieldCase{"LeftAligned", "7   text", 0, 7},
                                         SLineNumberFieldCase{"TextEndsInField", "  3", 1, 3},
                                         SLineNumberFieldCase{"DigitBefore", "123 text", 1, 0},
                                         SLineNumberFieldCase{"DigitAfter", "123 text", 0, 0},
                                         SLineNumberFieldCase{"Letter", " A  text", 0, 0},
                                         SLineNumberFieldCase{"OnlySpaces", "    text", 0, 0},
                                         SLineNumberFieldCase{"BeyondText", "12", 5, 0},
                                         SLineNumberFieldCase{"AfterSeparator", "10:15:12 text", 6, 12}),
                         [](const auto& info) { return info.param.szName; });

// iExpectedMs counts milliseconds since midnight, so 10:15:07 is (10*3600 + 15*60 + 7)*1000 =
// 36907000. bAtf enables the H:MM:SS.mmm form.
struct STimestampFieldCase {
    const char* szName;
    const char* szText;
    int iColumn;
    bool bAtf;
    int iExpectedMs;  // -1: no timestamp
};

class TimestampField : public testing::TestWithParam<STimestampFieldCase> {};

TEST_P(TimestampField, Reads)
{
    // An empty result maps to -1, which lets a failed read be compared against the same integer
    // column of the table.
    auto time = ReadTimestampField(GetParam().szText, GetParam().iColumn, GetParam().bAtf);
    EXPECT_EQ(time ? time->TotalMillis() : -1, GetParam().iExpectedMs);
}

// A single digit after the third colon counts as tenths, so :2 adds 200 ms. Minutes alone are
// enough when a space or the end of the line follows. A dot after the minutes, or a non-digit
// after the second colon, rejects the whole field. The ATF form 1:02:03.456 gives 3723456 ms and
// is read only when bAtf is set.
INSTANTIATE_TEST_SUITE_P(
    Table, TimestampField,
    testing::Values(STimestampFieldCase{"Seconds", "10:15:07 Q. Where?", 0, false, 36907000},
                    STimestampFieldCase{"Millis", "  10:15:07:250 text", 2, false, 36907250},
                    STimestampFieldCase{"Tenths", "10:15:07:2 text", 0, false, 36907200},
                    STimestampFieldCase{"MinutesOnly", "10:15 AM text", 0, false, 36900000},
                    STimestampFieldCase{"MinutesAtEnd", "10:15", 0, false, 36900000},
                    STimestampFieldCase{"SpacePaddedHour", " 9:05:00 text", 0, false, 32700000},
                    STimestampFieldCase{"DotAfterMinutes", "10:15.30 text", 0, false, -1},
                    STimestampFieldCase{"ColonWithoutSeconds", "10:15:x text", 0, false, -1},
                    STimestampFieldCase{"NotDigits", "ab:cd:ef", 0, false, -1},
                    STimestampFieldCase{"TooShort", "10:1", 0, false, -1},
                    STimestampFieldCase{"Atf", "1:02:03.456  0 85  text", 0, true, 3723456},
                    STimestampFieldCase{"AtfFormOnlyForAtf", "1:02:03.456", 0, false, -1}),
    [](const auto& info) { return info.param.szName; });

// PlusOneMillisecond carries through every field: 01:59:59:999 becomes 02:00:00:000. Format writes
// four colon-separated fields with three-digit milliseconds. IsLaterThan is strict, so a time is
// never later than itself.
TEST(TimeOfDay, OneMillisecondCarriesAndLaterComparesFieldByField)
{
    STimeOfDay time{1, 59, 59, 999};
    STimeOfDay next = time.PlusOneMillisecond();
    EXPECT_EQ(next.Format(), "02:00:00:000");
    EXPECT_TRUE(next.IsLaterThan(time));
    EXPECT_FALSE(time.IsLaterThan(time));
    EXPECT_TRUE((STimeOfDay{0, 0, 1, 0}).IsLaterThan(STimeOfDay{0, 0, 0, 999}));
    EXPECT_EQ((STimeOfDay{10, 15, 7, 0}).TotalMillis(), 36907000);
}

// The confidence is the two-digit value plus one unless a star follows it, capped at 99: 85 gives
// 86, 85* stays 85 and 99 stays 99. Dashes or a blank field give no value.
TEST(AtfConfidence, ValuePlusOneUnlessStarredCappedAt99)
{
    EXPECT_EQ(ReadAtfConfidence("  85  ", 0), 86);
    EXPECT_EQ(ReadAtfConfidence("  85* ", 0), 85);
    EXPECT_EQ(ReadAtfConfidence("xx  99  ", 2), 99);
    EXPECT_EQ(ReadAtfConfidence("  99  ", 0), 99);
    EXPECT_FALSE(ReadAtfConfidence("  --  ", 0).has_value());
    EXPECT_FALSE(ReadAtfConfidence(" ", 0).has_value());
}

// BlankColumns keeps the length. Blanking 10 columns from 14 reaches past the 16-character trimmed
// text, yet only columns 14 and 15 change and the length stays 16.
TEST(LineText, BlankColumnsAndTrim)
{
    std::string text = "10:15:07 Q. Yes.   ";
    BlankColumns(text, 0, 8);
    TrimTrailingSpaces(text);
    EXPECT_EQ(text, "         Q. Yes.");
    BlankColumns(text, 14, 10);
    EXPECT_EQ(text, "         Q. Ye  ");
    // Space, tab and form feed count as blank; the 8-bit character in the second case does not.
    EXPECT_TRUE(IsBlankText(" \t\f "));
    EXPECT_FALSE(IsBlankText("  \xe9"));
}

// The search near a column reports where the number really starts, so near 12 it finds 10 at 11 or
// at 13. It refuses a number with text before it on the line, and a line shaped like 16:19 27:20.
TEST(LineNumberField, NearbyNumbersStandAloneAtTheStartOfTheLine)
{
    EXPECT_EQ(ReadNearbyLineNumberField("           10   text", 12)->iColumn, 11);
    EXPECT_EQ(ReadNearbyLineNumberField("           9   text", 12)->iNumber, 9);
    EXPECT_EQ(ReadNearbyLineNumberField("             10", 12)->iColumn, 13);
    EXPECT_FALSE(ReadNearbyLineNumberField("   Q. 10 text", 5).has_value());  // text before it
    EXPECT_FALSE(ReadNearbyLineNumberField("  16:19 27:20", 1).has_value());  // an index entry
    EXPECT_FALSE(ReadNearbyLineNumberField("        text", 2).has_value());
}

// iLast is the previous line's number and iAccepted the last accepted one. bAcceptAny lets a first
// number through while both are 0. next is the number read on the following line, if there is one.
struct SJudgeCase {
    const char* szName;
    int iNumber;
    int iLast;
    int iAccepted;
    bool bAcceptAny;
    std::optional<int> next;
    ELineNumberVerdict verdict;
};

class LineNumberAcceptance : public testing::TestWithParam<SJudgeCase> {};

TEST_P(LineNumberAcceptance, Verdict)
{
    const SJudgeCase& c = GetParam();
    EXPECT_EQ(JudgeLineNumber(c.iNumber, c.iLast, c.iAccepted, c.bAcceptAny, c.next), c.verdict);
}

constexpr auto kAccepted = ELineNumberVerdict::Accepted;
constexpr auto kRejected = ELineNumberVerdict::Rejected;

// A 1 after 17 and last+1 are accepted. A jump such as 3 to 7 is accepted only when the next line
// reads 8. With nothing accepted yet, 12 followed by 13 starts an excerpt. 0 is NotANumber even
// with bAcceptAny. A 1 followed by another 1 is judged a PageNumber.
INSTANTIATE_TEST_SUITE_P(
    Table, LineNumberAcceptance,
    testing::Values(SJudgeCase{"One", 1, 17, 40, false, std::nullopt, kAccepted},
                    SJudgeCase{"Next", 4, 3, 3, false, std::nullopt, kAccepted},
                    SJudgeCase{"JumpRejected", 7, 3, 3, false, std::nullopt, kRejected},
                    SJudgeCase{"JumpContinued", 7, 3, 3, false, 8, kAccepted},
                    SJudgeCase{"JumpNotContinued", 7, 3, 3, false, 9, kRejected},
                    SJudgeCase{"ExcerptStartsAt12", 12, 0, 0, false, 13, kAccepted},
                    SJudgeCase{"ExcerptNotContinued", 12, 0, 0, false, 2, kRejected},
                    SJudgeCase{"AnyFirstNumber", 12, 0, 0, true, std::nullopt, kAccepted},
                    SJudgeCase{"AnyFirstOnlyFirst", 12, 5, 5, true, std::nullopt, kRejected},
                    SJudgeCase{"Zero", 0, 3, 3, false, 1, ELineNumberVerdict::NotANumber},
                    SJudgeCase{"AnyFirstButNotAFailedRead", 0, 0, 0, true, 1, ELineNumberVerdict::NotANumber},
                    SJudgeCase{"OneBeforeOneIsAPageNumber", 1, 25, 50, false, 1,
                               ELineNumberVerdict::PageNumber},
                    SJudgeCase{"OneBeforeTwo", 1, 25, 50, false, 2, kAccepted}),
    [](const auto& info) { return info.param.szName; });
