#pragma once

#include <string>
#include <string_view>

// A transcript's date and time as the user sees and types them.
struct STranscriptDate {
    int iYear = 2000;
    int iMonth = 1;
    int iDay = 1;
    int iHour = 12;
    int iMinute = 0;
    bool operator==(const STranscriptDate&) const = default;
};

// What became of a date or time the user typed.
enum class EDateEntry {
    VALID,
    UNREADABLE,  // not the numbers and separators of the format
    INVALID,     // read, but out of range or a day the month does not have
};

// How the user's region writes a short date and a time: the order of day, month and year, the
// separators, leading zeros and the 12- or 24-hour clock. Dates are always written with four-digit years
// and read back in the same shape; each refusal comes with the message to show.
class CRegionalDateFormat {
public:
    enum EDateOrder { MONTH_DAY_YEAR = 0, DAY_MONTH_YEAR = 1, YEAR_MONTH_DAY = 2 };

    EDateOrder eOrder = MONTH_DAY_YEAR;
    std::string szDateSeparator = "/";
    bool bDayLeadingZero = false;
    bool bMonthLeadingZero = false;
    bool bTwelveHour = true;
    bool bHourLeadingZero = false;
    std::string szTimeSeparator = ":";

    // From the date and time patterns a locale gives for its short formats, in the Unicode letters
    // ("M/d/yy", "dd.MM.yyyy", "yyyy-MM-dd"; "h:mm AP", "HH:mm", "H.mm"). A pattern without the fields
    // keeps the defaults above.
    static CRegionalDateFormat FromPatterns(std::string_view datePattern, std::string_view timePattern);

    std::string FormatDate(const STranscriptDate& date) const;
    // The hour on this clock, the separator and two-digit minutes; pm tells the half of a 12-hour day.
    std::string FormatTime(const STranscriptDate& date, bool& pm) const;
    // "mm/dd/yyyy" and "hh:mm" in this format's order and separators, for messages.
    std::string DateShape() const;
    std::string TimeShape() const;

    // Reads year, month and day into date; anything else stays. The message says what is wrong.
    EDateEntry ParseDate(std::string_view text, STranscriptDate& date, std::string& message) const;
    // Reads hour and minute (on a 12-hour clock with the half of the day) into date.
    EDateEntry ParseTime(std::string_view text, bool pm, STranscriptDate& date, std::string& message) const;
};

// The number of days of the month (1 to 12) in the Gregorian calendar.
int DaysInMonth(int year, int month);
