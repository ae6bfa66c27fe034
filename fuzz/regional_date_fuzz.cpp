// A locale's date and time patterns and what a user types, of any bytes, through the regional date rules.
// Four lines: the date pattern, the time pattern, the date text and the time text. A date that is taken
// exists, and what the rules write they read back.
#include "workspace/CRegionalDateFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string_view NextLine(std::string_view& input)
{
    std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

void ExpectReadBack(const CRegionalDateFormat& format, const STranscriptDate& date, bool pm)
{
    STranscriptDate read;
    std::string message;
    bool writtenPm = false;
    std::string time = format.FormatTime(date, writtenPm);
    if (format.ParseDate(format.FormatDate(date), read, message) != EDateEntry::VALID ||
        format.ParseTime(time, writtenPm, read, message) != EDateEntry::VALID || !(read == date) ||
        (format.bTwelveHour && writtenPm != pm)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view datePattern = NextLine(input);
    std::string_view timePattern = NextLine(input);
    std::string_view dateText = NextLine(input);
    std::string_view timeText = NextLine(input);
    CRegionalDateFormat format = CRegionalDateFormat::FromPatterns(datePattern, timePattern);
    STranscriptDate date;
    std::string message;
    if (format.ParseDate(dateText, date, message) == EDateEntry::VALID) {
        if (date.iYear < 1900 || date.iYear > 2100 || date.iDay > DaysInMonth(date.iYear, date.iMonth)) {
            std::abort();
        }
    }
    bool pm = size % 2 == 1;
    if (format.ParseTime(timeText, pm, date, message) == EDateEntry::VALID) {
        if (date.iHour < 0 || date.iHour > 23 || date.iMinute < 0 || date.iMinute > 59) {
            std::abort();
        }
        ExpectReadBack(format, date, date.iHour >= 12);
    }
    return 0;
}
