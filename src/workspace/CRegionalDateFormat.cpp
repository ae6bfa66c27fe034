/*
 * Turns a locale's short date and time patterns into a CRegionalDateFormat, then writes and reads
 * dates and times in that shape. SplitPattern cuts a pattern into runs of one letter, each with
 * the literal text before it. ReadDateOrder and ReadClock take the order, separators, leading
 * zeros and clock from those runs. Typed entries go through CEntryReader, which reads number,
 * separator, number and so on while passing over white space and direction marks. Only then are
 * the values checked against calendar ranges.
 */
#include "workspace/CRegionalDateFormat.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Cap on a typed number, so a long run of digits stays within int instead of overflowing; it lies
// far past every range the parsers accept.
constexpr int kLargestNumber = 999999999;

// One field of a date or time pattern: its letter, how often it repeats, and the literal text before it.
struct SPatternField {
    char cLetter;
    int iCount;
    std::string szBefore;
};

bool IsPatternLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The fields of a pattern in order; quoted text ('at', with '' for a quote) and other characters are
// literals.
std::vector<SPatternField> SplitPattern(std::string_view pattern)
{
    std::vector<SPatternField> fields;
    std::string literal;
    std::size_t at = 0;
    // Example: "dd.MM.yyyy" gives d twice with nothing before it, M twice with "." before it and y
    // four times with "." before it; literal text after the last field is dropped.
    while (at < pattern.size()) {
        char c = pattern[at];
        // A doubled quote is one literal quote; otherwise the text up to the closing quote is
        // literal, and an unclosed quote takes the rest of the pattern.
        if (c == '\'') {
            std::size_t end = at + 1;
            if (end < pattern.size() && pattern[end] == '\'') {
                literal += '\'';
                at = end + 1;
                continue;
            }
            while (end < pattern.size() && pattern[end] != '\'') {
                literal += pattern[end++];
            }
            at = end + 1;
            continue;
        }
        if (!IsPatternLetter(c)) {
            literal += c;
            ++at;
            continue;
        }
        // A run of one letter is one field, so "yyyy" has count 4 and "yyMM" gives two fields.
        std::size_t end = at;
        while (end < pattern.size() && pattern[end] == c) {
            ++end;
        }
        fields.push_back({c, static_cast<int>(end - at), literal});
        literal.clear();
        at = end;
    }
    return fields;
}

bool IsDateLetter(char c)
{
    return c == 'd' || c == 'M' || c == 'L' || c == 'y';
}

bool IsHourLetter(char c)
{
    return c == 'h' || c == 'H' || c == 'k' || c == 'K';
}

// Length of the white space at text[at] (ASCII white space, no-break and narrow no-break spaces), 0 for none.
std::size_t SpaceLength(std::string_view text, std::size_t at)
{
    std::string_view rest = text.substr(at);
    if (rest.empty()) {
        return 0;
    }
    char c = rest[0];
    // Tab through carriage return are the ASCII white space characters besides the space.
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    if (rest.starts_with("\xC2\xA0")) {
        return 2;
    }
    return rest.starts_with("\xE2\x80\xAF") ? 3 : 0;
}

// Length of the invisible direction mark at text[at] (left-to-right, right-to-left, Arabic letter mark).
std::size_t MarkLength(std::string_view text, std::size_t at)
{
    std::string_view rest = text.substr(at);
    if (rest.starts_with("\xE2\x80\x8E") || rest.starts_with("\xE2\x80\x8F")) {
        return 3;
    }
    return rest.starts_with("\xD8\x9C") ? 2 : 0;
}

// Reads numbers and separators from typed text: white space may stand around the numbers and the
// separators, and the numbers may carry a sign. Direction marks, which some locales put into their
// separators and nobody types, are passed over on both sides.
class CEntryReader {
public:
    explicit CEntryReader(std::string_view text) : m_text(text) {}

    bool Number(int& value)
    {
        // White space and marks before the sign are skipped, but not between the sign and the
        // digits, so "- 5" fails.
        Skip();
        bool negative = false;
        if (m_at < m_text.size() && (m_text[m_at] == '-' || m_text[m_at] == '+')) {
            negative = m_text[m_at++] == '-';
        }
        std::size_t start = m_at;
        long long number = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            // Example: "12345678901" stops growing at kLargestNumber, which the range checks then
            // refuse.
            number = std::min<long long>(number * 10 + (m_text[m_at++] - '0'), kLargestNumber);
        }
        value = static_cast<int>(negative ? -number : number);
        // A sign alone reads no digit and fails; value is still written.
        return m_at > start;
    }

    bool Literal(std::string_view literal)
    {
        std::size_t at = 0;
        while (at < literal.size()) {
            // Marks in the separator are optional in the text, white space in it matches any
            // amount of white space including none, and every other character must match after
            // skipping white space and marks. Example: with ".", both "1 . 2" and "1.2" pass.
            if (std::size_t mark = MarkLength(literal, at)) {
                at += mark;
            } else if (std::size_t space = SpaceLength(literal, at)) {
                at += space;
                Skip();
            } else {
                Skip();
                if (m_at >= m_text.size() || m_text[m_at] != literal[at]) {
                    return false;
                }
                ++m_at;
                ++at;
            }
        }
        return true;
    }

    bool AtEnd()
    {
        // Trailing white space and marks are allowed after the last number.
        Skip();
        return m_at == m_text.size();
    }

private:
    void Skip()
    {
        while (m_at < m_text.size()) {
            std::size_t length = MarkLength(m_text, m_at);
            if (length == 0) {
                length = SpaceLength(m_text, m_at);
            }
            if (length == 0) {
                return;
            }
            m_at += length;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

std::string Printf(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A separator must keep the numbers apart: something other than direction marks, and no digit.
bool IsUsableSeparator(std::string_view separator)
{
    bool visible = false;
    for (std::size_t at = 0; at < separator.size();) {
        if (std::size_t mark = MarkLength(separator, at)) {
            at += mark;
            continue;
        }
        // A digit in the separator would run into the numbers when reading back, so such a pattern
        // keeps the default separator.
        if (separator[at] >= '0' && separator[at] <= '9') {
            return false;
        }
        visible = true;
        ++at;
    }
    // A separator made only of marks, or one with nothing in it, is refused for the same reason.
    return visible;
}

bool IsLeapYear(int year)
{
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void ReadDateOrder(const std::vector<SPatternField>& fields, CRegionalDateFormat& format)
{
    std::vector<const SPatternField*> dateFields;
    for (const SPatternField& field : fields) {
        if (IsDateLetter(field.cLetter)) {
            dateFields.push_back(&field);
        }
    }
    // With fewer than three of day, month and year, as in "M/d", the order and separators keep
    // their defaults.
    if (dateFields.size() < 3) {
        return;
    }
    // The first date field picks the order; 'M' and 'L' both mean month first.
    char first = dateFields[0]->cLetter;
    format.eOrder = first == 'y'   ? CRegionalDateFormat::YEAR_MONTH_DAY
                    : first == 'd' ? CRegionalDateFormat::DAY_MONTH_YEAR
                                   : CRegionalDateFormat::MONTH_DAY_YEAR;
    // The text before the second date field is the separator, so "yyyy-MM-dd" gives "-".
    if (IsUsableSeparator(dateFields[1]->szBefore)) {
        format.szDateSeparator = dateFields[1]->szBefore;
    }
    for (const SPatternField* field : dateFields) {
        if (field->cLetter == 'd') {
            // Only a count of two asks for a leading zero; "d" and "MMM" do not.
            format.bDayLeadingZero = field->iCount == 2;
        } else if (field->cLetter != 'y') {
            format.bMonthLeadingZero = field->iCount == 2;
        }
    }
}

void ReadClock(const std::vector<SPatternField>& fields, CRegionalDateFormat& format)
{
    const SPatternField* hour = nullptr;
    const SPatternField* minute = nullptr;
    bool dayHalves = false;
    for (const SPatternField& field : fields) {
        // Only the first hour letter counts, and a minute 'm' only after it; the day-half letter
        // may stand anywhere.
        if (IsHourLetter(field.cLetter) && !hour) {
            hour = &field;
        } else if (field.cLetter == 'm' && hour && !minute) {
            minute = &field;
        } else if (field.cLetter == 'a' || field.cLetter == 'A') {
            dayHalves = true;
        }
    }
    // Without both an hour and a minute the clock defaults stay.
    if (!hour || !minute) {
        return;
    }
    // 'H' and 'k' count the day's hours; 'h' and 'K' count its halves when the pattern names them.
    format.bTwelveHour = (hour->cLetter == 'h' || hour->cLetter == 'K') && dayHalves;
    format.bHourLeadingZero = hour->iCount == 2;
    // Example: "H.mm" gives a 24-hour clock without a leading zero and "." as separator; "h:mm a"
    // gives a 12-hour clock with ":".
    if (IsUsableSeparator(minute->szBefore)) {
        format.szTimeSeparator = minute->szBefore;
    }
}

}  // namespace

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

CRegionalDateFormat CRegionalDateFormat::FromPatterns(std::string_view datePattern,
                                                      std::string_view timePattern)
{
    CRegionalDateFormat format;
    ReadDateOrder(SplitPattern(datePattern), format);
    ReadClock(SplitPattern(timePattern), format);
    return format;
}

std::string CRegionalDateFormat::FormatDate(const STranscriptDate& date) const
{
    // Example: DAY_MONTH_YEAR with "." and both leading zeros writes day 5, month 3, year 987 as
    // "05.03.0987".
    std::string day = Printf(bDayLeadingZero ? "%02d" : "%d", date.iDay);
    std::string month = Printf(bMonthLeadingZero ? "%02d" : "%d", date.iMonth);
    std::string year = Printf("%04d", date.iYear);
    const std::string& s = szDateSeparator;
    switch (eOrder) {
        case DAY_MONTH_YEAR:
            return day + s + month + s + year;
        case YEAR_MONTH_DAY:
            return year + s + month + s + day;
        default:
            return month + s + day + s + year;
    }
}

std::string CRegionalDateFormat::FormatTime(const STranscriptDate& date, bool& pm) const
{
    int hour = date.iHour;
    // pm comes from the 24-hour value, before any conversion.
    pm = hour >= 12;
    if (bTwelveHour) {
        // Hour 0 shows as 12 with pm false and hour 13 as 1 with pm true; a 24-hour clock leaves
        // the hour as it is.
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    return Printf(bHourLeadingZero ? "%02d" : "%d", hour) + szTimeSeparator + Printf("%02d", date.iMinute);
}

std::string CRegionalDateFormat::DateShape() const
{
    const std::string& s = szDateSeparator;
    switch (eOrder) {
        case DAY_MONTH_YEAR:
            return "dd" + s + "mm" + s + "yyyy";
        case YEAR_MONTH_DAY:
            return "yyyy" + s + "mm" + s + "dd";
        default:
            return "mm" + s + "dd" + s + "yyyy";
    }
}

std::string CRegionalDateFormat::TimeShape() const
{
    return "hh" + szTimeSeparator + "mm";
}

EDateEntry CRegionalDateFormat::ParseDate(std::string_view text, STranscriptDate& date,
                                          std::string& message) const
{
    int numbers[3] = {};
    CEntryReader reader(text);
    // Each step must succeed in turn, so under "/" both "1/2" and "1/2/3/4" are unreadable.
    bool read = reader.Number(numbers[0]) && reader.Literal(szDateSeparator) && reader.Number(numbers[1]) &&
                reader.Literal(szDateSeparator) && reader.Number(numbers[2]) && reader.AtEnd();
    if (!read) {
        message = "Cannot parse date: expected " + DateShape();
        return EDateEntry::UNREADABLE;
    }
    // The three numbers become year, month and day by their position in this format's order.
    int year = eOrder == YEAR_MONTH_DAY ? numbers[0] : numbers[2];
    int month = eOrder == MONTH_DAY_YEAR ? numbers[0] : numbers[1];
    int day = eOrder == DAY_MONTH_YEAR ? numbers[0] : eOrder == MONTH_DAY_YEAR ? numbers[1] : numbers[2];
    // Checks run in order (year, month, day, then the month's length), and only the first failure
    // is reported.
    if (year < 1900 || year > 2100) {
        message = "The year must be a 4-digit number between 1900 and 2100";
    } else if (month < 1 || month > 12) {
        message = "The month must be number between 1 and 12";
    } else if (day < 1 || day > 31) {
        message = "The day must be a number between 1 and 31";
    } else if (day > DaysInMonth(year, month)) {
        char text[160];
        std::snprintf(text, sizeof text, "The date '%s' does not exist: month %d of %d has only %d days",
                      FormatDate({year, month, day}).c_str(), month, year, DaysInMonth(year, month));
        message = text;
    } else {
        date.iYear = year;
        date.iMonth = month;
        date.iDay = day;
        return EDateEntry::VALID;
    }
    return EDateEntry::INVALID;
}

EDateEntry CRegionalDateFormat::ParseTime(std::string_view text, bool pm, STranscriptDate& date,
                                          std::string& message) const
{
    int hour = 0;
    int minute = 0;
    CEntryReader reader(text);
    if (!(reader.Number(hour) && reader.Literal(szTimeSeparator) && reader.Number(minute) &&
          reader.AtEnd())) {
        message = "Cannot parse time: expected " + TimeShape();
        return EDateEntry::UNREADABLE;
    }
    // A 12-hour clock takes 1 to 12 and a 24-hour one takes 0 to 23, so "0:30" is refused on a
    // 12-hour clock.
    bool hourFits = bTwelveHour ? hour >= 1 && hour <= 12 : hour >= 0 && hour <= 23;
    if (!hourFits) {
        message = "Did not expect an hour value of '" + std::to_string(hour) + "'";
        return EDateEntry::INVALID;
    }
    if (minute < 0 || minute > 59) {
        message = "Did not expect a minute value of '" + std::to_string(minute) + "'";
        return EDateEntry::INVALID;
    }
    if (bTwelveHour) {
        // 12 with pm false becomes 0, 12 with pm true stays 12, and 3 with pm true becomes 15.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    date.iHour = hour;
    date.iMinute = minute;
    return EDateEntry::VALID;
}
