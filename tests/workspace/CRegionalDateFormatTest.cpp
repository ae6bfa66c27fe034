/*
 * Tests CRegionalDateFormat, which derives the date order, separators, leading zeros and clock
 * type from a locale's short date and time patterns. It then writes and reads dates and times in
 * that shape. Parsing answers VALID, INVALID with a message naming the wrong part, or UNREADABLE
 * with the expected shape. A final test writes dates with each format and reads them back
 * unchanged.
 */
#include "workspace/CRegionalDateFormat.h"

#include <gtest/gtest.h>

namespace {

// Short date and time patterns as locales give them.
const CRegionalDateFormat kUnitedStates = CRegionalDateFormat::FromPatterns("M/d/yy", "h:mm AP");
const CRegionalDateFormat kGermany = CRegionalDateFormat::FromPatterns("dd.MM.yy", "HH:mm");

// Literal text in quotes such as 'г' is ignored, and "yy. M. d." keeps the two-character separator
// ". ". An AP before the hour still means the 12-hour clock. With empty patterns the month-first,
// slash and 12-hour defaults apply.
TEST(RegionalDateFormat, ReadsOrderSeparatorsZerosAndClockFromPatterns)
{
    const struct {
        const char* date;
        const char* time;
        CRegionalDateFormat::EDateOrder order;
        const char* dateSeparator;
        bool dayZero;
        bool monthZero;
        bool twelveHour;
        bool hourZero;
        const char* timeSeparator;
    } cases[] = {
        {"M/d/yy", "h:mm AP", CRegionalDateFormat::MONTH_DAY_YEAR, "/", false, false, true, false, ":"},
        {"dd.MM.yy", "HH:mm", CRegionalDateFormat::DAY_MONTH_YEAR, ".", true, true, false, true, ":"},
        {"dd/MM/yyyy", "HH:mm", CRegionalDateFormat::DAY_MONTH_YEAR, "/", true, true, false, true, ":"},
        {"yyyy-MM-dd", "h:mm AP", CRegionalDateFormat::YEAR_MONTH_DAY, "-", true, true, true, false, ":"},
        {"d.M.yyyy", "H.mm", CRegionalDateFormat::DAY_MONTH_YEAR, ".", false, false, false, false, "."},
        {"yy. M. d.", "AP h:mm", CRegionalDateFormat::YEAR_MONTH_DAY, ". ", false, false, true, false, ":"},
        {"d.MM.yy 'г'.", "H:mm 'ч'.", CRegionalDateFormat::DAY_MONTH_YEAR, ".", false, true, false, false,
         ":"},
        {"M/d/yy", "h:mm", CRegionalDateFormat::MONTH_DAY_YEAR, "/", false, false, false, false,
         ":"},                                                                               // no AM/PM
        {"", "", CRegionalDateFormat::MONTH_DAY_YEAR, "/", false, false, true, false, ":"},  // defaults
        // separators that would not keep the numbers apart: the defaults
        {"d1M1yyyy", "HHmm", CRegionalDateFormat::DAY_MONTH_YEAR, "/", false, false, false, true, ":"},
    };
    for (const auto& each : cases) {
        CRegionalDateFormat format = CRegionalDateFormat::FromPatterns(each.date, each.time);
        SCOPED_TRACE(std::string(each.date) + " " + each.time);
        EXPECT_EQ(format.eOrder, each.order);
        EXPECT_EQ(format.szDateSeparator, each.dateSeparator);
        EXPECT_EQ(format.bDayLeadingZero, each.dayZero);
        EXPECT_EQ(format.bMonthLeadingZero, each.monthZero);
        EXPECT_EQ(format.bTwelveHour, each.twelveHour);
        EXPECT_EQ(format.bHourLeadingZero, each.hourZero);
        EXPECT_EQ(format.szTimeSeparator, each.timeSeparator);
    }
}

// The year is always written with four digits, even when the pattern says "yy". On the 12-hour
// clock hour 0 is written "12:07" (am), 12 is "12:30" (pm) and 13 is "1:05" (pm). The German
// pattern pads to "05.03.2005" and "00:07", and still reports pm for 23:59.
TEST(RegionalDateFormat, WritesDatesAndTimesInTheRegionsShape)
{
    const struct {
        const CRegionalDateFormat& format;
        STranscriptDate date;
        const char* dateText;
        const char* timeText;
        bool pm;
    } cases[] = {
        {kUnitedStates, {2005, 3, 5, 0, 7}, "3/5/2005", "12:07", false},
        {kUnitedStates, {2005, 3, 5, 12, 30}, "3/5/2005", "12:30", true},
        {kUnitedStates, {2005, 12, 25, 13, 5}, "12/25/2005", "1:05", true},
        {kGermany, {2005, 3, 5, 0, 7}, "05.03.2005", "00:07", false},
        {kGermany, {1999, 11, 30, 23, 59}, "30.11.1999", "23:59", true},
        {CRegionalDateFormat::FromPatterns("yyyy-MM-dd", "H.mm"),
         {2005, 3, 5, 9, 0},
         "2005-03-05",
         "9.00",
         false},
    };
    for (const auto& each : cases) {
        // pm starts as the opposite of the expected value, so the check proves FormatTime sets it
        // rather than leaving it as it was.
        bool pm = !each.pm;
        EXPECT_EQ(each.format.FormatDate(each.date), each.dateText);
        EXPECT_EQ(each.format.FormatTime(each.date, pm), each.timeText);
        EXPECT_EQ(pm, each.pm) << each.timeText;
    }
}

// Spaces around the numbers are accepted. Leap days follow the century rule, so 2004 has 29
// February and 1900 does not. A month outside 1..12 is reported before the day, and the year must
// have four digits in 1900..2100, so "05" and a fourteen-digit year are both refused. A wrong
// separator, a missing part or extra text gives UNREADABLE with the shape taken from the format's
// order.
TEST(RegionalDateFormat, ReadsDatesAndSaysWhatIsWrong)
{
    const struct {
        const CRegionalDateFormat& format;
        const char* text;
        EDateEntry entry;
        const char* message;  // or the date read as y-m-d
    } cases[] = {
        {kUnitedStates, "3/5/2005", EDateEntry::VALID, "2005-3-5"},
        {kUnitedStates, " 03 / 05 /2005 ", EDateEntry::VALID, "2005-3-5"},
        {kUnitedStates, "2/29/2004", EDateEntry::VALID, "2004-2-29"},
        {kUnitedStates, "2/30/2005", EDateEntry::INVALID,
         "The date '2/30/2005' does not exist: month 2 of 2005 has only 28 days"},
        {kUnitedStates, "2/29/1900", EDateEntry::INVALID,
         "The date '2/29/1900' does not exist: month 2 of 1900 has only 28 days"},
        {kUnitedStates, "4/31/2005", EDateEntry::INVALID,
         "The date '4/31/2005' does not exist: month 4 of 2005 has only 30 days"},
        {kUnitedStates, "13/01/2005", EDateEntry::INVALID, "The month must be number between 1 and 12"},
        {kUnitedStates, "0/5/2005", EDateEntry::INVALID, "The month must be number between 1 and 12"},
        {kUnitedStates, "-1/5/2005", EDateEntry::INVALID, "The month must be number between 1 and 12"},
        {kUnitedStates, "5/0/2005", EDateEntry::INVALID, "The day must be a number between 1 and 31"},
        {kUnitedStates, "5/32/2005", EDateEntry::INVALID, "The day must be a number between 1 and 31"},
        {kUnitedStates, "1/1/1899", EDateEntry::INVALID,
         "The year must be a 4-digit number between 1900 and 2100"},
        {kUnitedStates, "1/1/05", EDateEntry::INVALID,
         "The year must be a 4-digit number between 1900 and 2100"},
        {kUnitedStates, "1/1/99999999999999", EDateEntry::INVALID,
         "The year must be a 4-digit number between 1900 and 2100"},
        {kUnitedStates, "3.5.2005", EDateEntry::UNREADABLE, "Cannot parse date: expected mm/dd/yyyy"},
        {kUnitedStates, "3/5", EDateEntry::UNREADABLE, "Cannot parse date: expected mm/dd/yyyy"},
        {kUnitedStates, "3/5/2005 10:30", EDateEntry::UNREADABLE, "Cannot parse date: expected mm/dd/yyyy"},
        {kUnitedStates, "", EDateEntry::UNREADABLE, "Cannot parse date: expected mm/dd/yyyy"},
        {kGermany, "05.03.2005", EDateEntry::VALID, "2005-3-5"},
        {kGermany, "30.02.2005", EDateEntry::INVALID,
         "The date '30.02.2005' does not exist: month 2 of 2005 has only 28 days"},
        {kGermany, "02/30/2005", EDateEntry::UNREADABLE, "Cannot parse date: expected dd.mm.yyyy"},
        {kGermany, "5.13.2005", EDateEntry::INVALID, "The month must be number between 1 and 12"},
        {CRegionalDateFormat::FromPatterns("dd-MM-yyyy", ""), "05-03-2005", EDateEntry::VALID, "2005-3-5"},
        {CRegionalDateFormat::FromPatterns("yyyy. MM. dd.", ""), "2005.3.5", EDateEntry::VALID, "2005-3-5"},
        {CRegionalDateFormat::FromPatterns("d\u200f/M\u200f/yyyy", ""), "5/3/2005", EDateEntry::VALID,
         "2005-3-5"},
    };
    for (const auto& each : cases) {
        // The date starts as 1-1-1, so every refused entry can be shown to leave it unchanged.
        STranscriptDate date{1, 1, 1, 1, 1};
        std::string message;
        EXPECT_EQ(each.format.ParseDate(each.text, date, message), each.entry) << each.text;
        std::string read =
            std::to_string(date.iYear) + "-" + std::to_string(date.iMonth) + "-" + std::to_string(date.iDay);
        EXPECT_EQ(each.entry == EDateEntry::VALID ? read : message, each.message) << each.text;
        if (each.entry != EDateEntry::VALID) {
            EXPECT_EQ(read, "1-1-1") << "a refused date changes nothing: " << each.text;
        }
    }
}

// On the 12-hour clock the pm flag decides the hour: "12:00" is 0:00 without pm and 12:00 with it,
// and "1:30" pm is 13:30. Hours 0 and 13 are refused, and an "AM"/"PM" suffix in the text is
// unreadable. On the 24-hour clock 00..23 are read as written and pm is ignored ("12:00" with pm
// stays 12). Minute 60 and hour 24 are refused.
TEST(RegionalDateFormat, ReadsTimesOnBothClocks)
{
    const struct {
        const CRegionalDateFormat& format;
        const char* text;
        bool pm;
        EDateEntry entry;
        const char* message;  // or the time read as h:m
    } cases[] = {
        {kUnitedStates, "12:00", false, EDateEntry::VALID, "0:0"},
        {kUnitedStates, "12:00", true, EDateEntry::VALID, "12:0"},
        {kUnitedStates, "1:30", true, EDateEntry::VALID, "13:30"},
        {kUnitedStates, "11:59", false, EDateEntry::VALID, "11:59"},
        {kUnitedStates, "13:00", false, EDateEntry::INVALID, "Did not expect an hour value of '13'"},
        {kUnitedStates, "0:30", false, EDateEntry::INVALID, "Did not expect an hour value of '0'"},
        {kUnitedStates, "10:60", false, EDateEntry::INVALID, "Did not expect a minute value of '60'"},
        {kUnitedStates, "10", false, EDateEntry::UNREADABLE, "Cannot parse time: expected hh:mm"},
        {kUnitedStates, "10:30 PM", false, EDateEntry::UNREADABLE, "Cannot parse time: expected hh:mm"},
        {kGermany, "00:00", false, EDateEntry::VALID, "0:0"},
        {kGermany, "23:59", false, EDateEntry::VALID, "23:59"},
        {kGermany, "12:00", true, EDateEntry::VALID, "12:0"},
        {kGermany, "24:00", false, EDateEntry::INVALID, "Did not expect an hour value of '24'"},
        {kGermany, "10.30", false, EDateEntry::UNREADABLE, "Cannot parse time: expected hh:mm"},
        {CRegionalDateFormat::FromPatterns("", "H.mm"), "10.30", false, EDateEntry::VALID, "10:30"},
    };
    for (const auto& each : cases) {
        // Only the hour and minute are compared, so the preset date shows that ParseTime fills
        // just those.
        STranscriptDate date{2005, 3, 5, 7, 7};
        std::string message;
        EXPECT_EQ(each.format.ParseTime(each.text, each.pm, date, message), each.entry) << each.text;
        std::string read = std::to_string(date.iHour) + ":" + std::to_string(date.iMinute);
        EXPECT_EQ(each.entry == EDateEntry::VALID ? read : message, each.message) << each.text;
    }
}

// The leap day 29 February 2024 at hours around midnight and noon is written with each format and
// read back. The pm flag that FormatTime returns is passed to ParseTime. ParseDate fills the date
// part and ParseTime the time part of the same value, which must then equal the original.
TEST(RegionalDateFormat, EveryWrittenDateReadsBack)
{
    for (const CRegionalDateFormat& format :
         {kUnitedStates, kGermany, CRegionalDateFormat::FromPatterns("yy. M. d.", "AP h:mm")}) {
        for (int hour : {0, 1, 11, 12, 13, 23}) {
            STranscriptDate written{2024, 2, 29, hour, 5};
            bool pm = false;
            STranscriptDate read;
            std::string message;
            ASSERT_EQ(format.ParseDate(format.FormatDate(written), read, message), EDateEntry::VALID)
                << message;
            std::string time = format.FormatTime(written, pm);
            ASSERT_EQ(format.ParseTime(time, pm, read, message), EDateEntry::VALID) << message;
            EXPECT_EQ(read, written);
        }
    }
}

}  // namespace
