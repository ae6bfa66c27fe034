/*
 * Small parsing helpers over string views. ScanInts reads whole numbers by a format of blanks,
 * literal characters and %d or %Nd conversions, calling ScanInt for each conversion;
 * TrimWhiteSpace cuts blanks off both ends.
 */
#include "importer/TextScan.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void SkipBlanks(std::string_view text, size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
}

// One conversion at pos: at most width characters, sign included.
bool ScanInt(std::string_view text, size_t& pos, size_t width, int& value)
{
    // Leading blanks are skipped before the width is counted, so they never use it up.
    SkipBlanks(text, pos);
    size_t end = std::min(text.size(), pos + width);
    size_t digit = pos;
    bool negative = false;
    if (digit < end && (text[digit] == '-' || text[digit] == '+')) {
        negative = text[digit] == '-';
        ++digit;
    }
    if (digit >= end || !IsDigit(text[digit])) {
        return false;
    }
    long long number = 0;
    for (pos = digit; pos < end && IsDigit(text[pos]); ++pos) {
        // The running value is capped at INT_MAX + 1, so long digit runs cannot overflow; negating
        // the cap gives INT_MIN, while a positive value is cut to INT_MAX.
        number = std::min<long long>(number * 10 + (text[pos] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    number = negative ? -number : std::min<long long>(number, INT_MAX);
    value = static_cast<int>(number);
    return true;
}

}  // namespace

int ScanInts(std::string_view text, std::string_view format, int* values, int count)
{
    size_t pos = 0;
    int read = 0;
    for (size_t f = 0; f < format.size();) {
        if (IsBlank(format[f])) {
            SkipBlanks(text, pos);
            ++f;
        } else if (format[f] == '%') {
            size_t width = 0;
            for (++f; f < format.size() && IsDigit(format[f]); ++f) {
                width = width * 10 + static_cast<size_t>(format[f] - '0');
            }
            ++f;  // the "d"
            // Stops at the first conversion that fails or has no slot left: "12/345" with "%d/%2d"
            // fills 12 and 34 and returns 2.
            if (read >= count || !ScanInt(text, pos, width == 0 ? text.size() : width, values[read])) {
                return read;
            }
            ++read;
        } else {
            if (pos >= text.size() || text[pos] != format[f]) {
                return read;
            }
            ++pos;
            ++f;
        }
    }
    return read;
}

std::string_view TrimWhiteSpace(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
