/*
 * Reads the fixed-column fields of a transcript line (line numbers, timestamps, confidence and
 * page fields) and holds small text helpers the readers share. Every reader checks characters with
 * MatchesShape or IsDigitChar before Digits converts them, since Digits does no checking of its
 * own. JudgeLineNumber decides whether a number read by ReadLineNumberField or
 * ReadNearbyLineNumberField continues the count so far. STimeOfDay carries what the timestamp
 * readers return and supports comparing, stepping and formatting.
 */
#include "importer/heuristics/LineFields.h"

#include <algorithm>
#include <cstdio>

namespace IMPORTER {

namespace {

constexpr std::size_t kPageFieldDigits = 5;

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// Reads text against a shape where 'd' is a digit and any other character stands for itself.
bool MatchesShape(std::string_view text, std::size_t at, std::string_view shape)
{
    if (at + shape.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = text[at + i];
        if (shape[i] == 'd' ? !IsDigitChar(c) : c != shape[i]) {
            return false;
        }
    }
    return true;
}

// Expects `count` digits at `at` that the caller has already checked; it checks neither bounds nor
// characters.
int Digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * 10 + (text[at + i] - '0');
    }
    return value;
}

std::optional<STimeOfDay> ReadAtfTimestamp(std::string_view text, std::size_t at)
{
    if (!MatchesShape(text, at, "d:dd:dd.ddd")) {
        return std::nullopt;
    }
    // "1:02:03.456" gives 1 hour, 2 minutes, 3 seconds and 456 milliseconds.
    return STimeOfDay{Digits(text, at, 1), Digits(text, at + 2, 2), Digits(text, at + 5, 2),
                      Digits(text, at + 8, 3)};
}

std::optional<STimeOfDay> ReadClockTimestamp(std::string_view text, std::size_t at)
{
    if (at + 5 > text.size() || !(IsDigitChar(text[at]) || text[at] == ' ') ||
        !MatchesShape(text, at + 1, "d:dd")) {
        return std::nullopt;
    }
    STimeOfDay time;
    // A leading space stands for a missing tens digit: " 9:05" gives hour 9 and "12:05" gives 10 +
    // 2 = 12.
    time.iHours = (text[at] == ' ' ? 0 : Digits(text, at, 1) * 10) + Digits(text, at + 1, 1);
    time.iMinutes = Digits(text, at + 3, 2);
    const std::size_t afterMinutes = at + 5;
    if (MatchesShape(text, afterMinutes, ":dd")) {
        time.iSeconds = Digits(text, afterMinutes + 1, 2);
        const std::size_t fraction = afterMinutes + 3;
        if (MatchesShape(text, fraction, ":ddd")) {
            time.iMillis = Digits(text, fraction + 1, 3);
        } else if (MatchesShape(text, fraction, ":d")) {
            // A single fraction digit counts tenths: "12:05:30:5" gives 500 milliseconds.
            time.iMillis = Digits(text, fraction + 1, 1) * 100;
        }
    } else if (afterMinutes < text.size() && text[afterMinutes] != ' ') {
        // Minutes must end the text or be followed by a space, so "12:055" is not a time.
        return std::nullopt;
    }
    return time;
}

}  // namespace

bool IsLineNumberSeparator(char c)
{
    return c == ':' || c == '<' || c == '>';
}

int ReadLineNumberField(std::string_view text, int column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= text.size()) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(column);
    // A digit just before the field means the column is inside a longer number.
    if (at > 0 && IsDigitChar(text[at - 1])) {
        return 0;
    }
    const std::size_t end = std::min(at + 2, text.size());
    int value = 0;
    bool anyDigit = false;
    for (std::size_t i = at; i < end; ++i) {
        if (IsDigitChar(text[i])) {
            value = value * 10 + (text[i] - '0');
            anyDigit = true;
        } else if (text[i] != ' ') {
            return 0;
        }
    }
    // A digit right after the field rejects it too, so "123" read at column 0 gives 0, not 12.
    if (!anyDigit || (end < text.size() && IsDigitChar(text[end]))) {
        return 0;
    }
    return value;
}

std::optional<SLineNumberField> ReadNearbyLineNumberField(std::string_view text, int column)
{
    // Nearer shifts are tried first and the left one before the right, so the first field that
    // qualifies wins.
    for (int shift : {-1, 1, -2, 2}) {
        const int at = column + shift;
        const auto after = static_cast<std::size_t>(at + 2);
        if (at < 0 || static_cast<std::size_t>(at) >= text.size() || !IsBlankText(text.substr(0, at)) ||
            (after < text.size() && text[after] != ' ')) {
            continue;
        }
        if (const int number = ReadLineNumberField(text, at); number > 0) {
            return SLineNumberField{at, number};
        }
    }
    return std::nullopt;
}

ELineNumberVerdict JudgeLineNumber(int number, int last, int acceptedSoFar, bool acceptAnyFirst,
                                   std::optional<int> nextNumber)
{
    // Checked before acceptance, because a 1 would otherwise always be accepted.
    if (number == 1 && nextNumber == 1) {
        return ELineNumberVerdict::PageNumber;
    }
    if (number == 1 || number == last + 1 || (acceptedSoFar == 0 && acceptAnyFirst && number > 0)) {
        return ELineNumberVerdict::Accepted;
    }
    if (number < 1) {
        return ELineNumberVerdict::NotANumber;
    }
    // For example, with last 4, a 9 is accepted when nextNumber is 10 and rejected when it is 5.
    return nextNumber == number + 1 ? ELineNumberVerdict::Accepted : ELineNumberVerdict::Rejected;
}

bool STimeOfDay::IsLaterThan(const STimeOfDay& other) const
{
    if (iHours != other.iHours) {
        return iHours > other.iHours;
    }
    if (iMinutes != other.iMinutes) {
        return iMinutes > other.iMinutes;
    }
    if (iSeconds != other.iSeconds) {
        return iSeconds > other.iSeconds;
    }
    return iMillis > other.iMillis;
}

STimeOfDay STimeOfDay::PlusOneMillisecond() const
{
    STimeOfDay next = *this;
    // Carries ripple upward, but hours are never wrapped: 23:59:59.999 gives 24:00:00.000.
    if (++next.iMillis >= 1000) {
        next.iMillis -= 1000;
        if (++next.iSeconds >= 60) {
            next.iSeconds -= 60;
            if (++next.iMinutes >= 60) {
                next.iMinutes -= 60;
                ++next.iHours;
            }
        }
    }
    return next;
}

int STimeOfDay::TotalMillis() const
{
    // 1:02:03.456 gives 3723456.
    return ((iHours * 60 + iMinutes) * 60 + iSeconds) * 1000 + iMillis;
}

std::string STimeOfDay::Format() const
{
    char text[48];
    // The buffer is large enough for any int values, so out-of-range fields widen the text instead
    // of truncating it.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", iHours, iMinutes, iSeconds, iMillis);
    return text;
}

std::optional<STimeOfDay> ReadTimestampField(std::string_view text, int column, bool atf)
{
    if (column < 0) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(column);
    if (atf) {
        if (auto time = ReadAtfTimestamp(text, at)) {
            return time;
        }
    }
    return ReadClockTimestamp(text, at);
}

std::optional<int> ReadAtfConfidence(std::string_view text, int column)
{
    // A negative column is read as column 0.
    const auto at = static_cast<std::size_t>(std::max(column, 0));
    if (!MatchesShape(text, at + 2, "dd")) {
        return std::nullopt;
    }
    int value = 0;
    // Reads at most four digits, offsets 2 to 5, and stops at the first non-digit.
    for (std::size_t i = at + 2; i < std::min(at + 6, text.size()) && IsDigitChar(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
    }
    // "  85* " gives 85 and "  85  " gives 86; "  99  " gives 100, which the cap turns into 99.
    if (at + 4 >= text.size() || text[at + 4] != '*') {
        ++value;
    }
    return std::min(value, 99);
}

std::optional<int> ReadPageField(std::string_view text, int column)
{
    if (column < 0 || static_cast<std::size_t>(column) + kPageFieldDigits > text.size() ||
        (column > 0 && IsDigitChar(text[column - 1]))) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(column);
    for (std::size_t i = at; i < at + kPageFieldDigits; ++i) {
        if (!IsDigitChar(text[i])) {
            return std::nullopt;
        }
    }
    // The whole five digits are returned, so "00101" gives 101; any split into page and line is up
    // to the caller.
    return Digits(text, at, kPageFieldDigits);
}

bool PageFieldsHoldTheLine(const std::vector<std::pair<int, int>>& fieldsAndLines)
{
    const auto ending =
        std::count_if(fieldsAndLines.begin(), fieldsAndLines.end(),
                      [](const std::pair<int, int>& pair) { return pair.first % 100 == pair.second; });
    // At least nine in ten fields must end in their line: 9 of 10 gives 90 >= 90, true; 8 of 10 is
    // false. An empty list is false.
    return !fieldsAndLines.empty() && ending * 10 >= static_cast<std::ptrdiff_t>(fieldsAndLines.size()) * 9;
}

bool IsBlankText(std::string_view text)
{
    // Empty text counts as blank.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

void BlankColumns(std::string& text, int from, int width)
{
    // Both ends are clamped, so from -2 with width 5 blanks columns 0 to 2, and a width of 0 or
    // less blanks nothing.
    const int end = std::min<int>(from + width, static_cast<int>(text.size()));
    for (int column = std::max(from, 0); column < end; ++column) {
        text[column] = ' ';
    }
}

void TrimTrailingSpaces(std::string& text)
{
    // Only spaces are removed, not tabs or other blanks.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
}

}  // namespace IMPORTER
