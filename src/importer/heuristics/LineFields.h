#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace IMPORTER {

bool IsLineNumberSeparator(char c);  // ":", "<" or ">"

// The number in the two-character line-number field at column: digits and spaces only (the text may end
// inside it), at least one digit, and no digit directly before or after the field. 0 when there is none.
int ReadLineNumberField(std::string_view text, int column);

// A line number printed beside the line-number column: one or two columns to its left or right, with
// nothing but blanks before it and a space or the end of the line after it, as on pages whose left margin
// the conversion to text shifted.
struct SLineNumberField {
    int iColumn;
    int iNumber;
};

std::optional<SLineNumberField> ReadNearbyLineNumberField(std::string_view text, int column);

// What the line-number column of one line says, given the numbers accepted so far.
enum class ELineNumberVerdict {
    Accepted,
    NotANumber,  // below 1: no line number, nothing to report
    Rejected,    // neither 1 nor the next number, and the following lines do not continue from it
    PageNumber,  // a 1 whose next numbered line is 1 again: a page number printed in the column
};

// A number of 1, or one more than the last accepted number, is accepted at once (so is any first number
// above 0 when acceptAnyFirst is set); any other number only when nextNumber, the number of the first of
// the next two lines that has one, continues from it. A 1 followed by another 1 is not a line number.
ELineNumberVerdict JudgeLineNumber(int number, int last, int acceptedSoFar, bool acceptAnyFirst,
                                   std::optional<int> nextNumber);

// A time of day as a transcript's timestamp column carries it.
struct STimeOfDay {
    int iHours = 0;
    int iMinutes = 0;
    int iSeconds = 0;
    int iMillis = 0;

    bool IsLaterThan(const STimeOfDay& other) const;
    STimeOfDay PlusOneMillisecond() const;
    int TotalMillis() const;
    std::string Format() const;  // "%02d:%02d:%02d:%03d"
};

// Reads the timestamp at column. With atf set, the Fast-Talk form d:dd:dd.ddd is tried first; otherwise
// (or failing that) [digit or space]digit:dd with optional :dd seconds and an optional :ddd or :d fraction.
// A space-padded single-digit hour is read as that digit.
std::optional<STimeOfDay> ReadTimestampField(std::string_view text, int column, bool atf);

// The Fast-Talk confidence field of six characters at column: the number that starts at offset 2, plus
// one unless offset 4 holds "*", at most 99. Nothing when offsets 2 and 3 are not digits.
std::optional<int> ReadAtfConfidence(std::string_view text, int column);

// The page of a page-and-line field: five digits at column, holding either the page number itself or the
// page and the line together ("00101" for page 1, line 1). Nothing when the field is not five digits.
std::optional<int> ReadPageField(std::string_view text, int column);

// Whether the page fields of a transcript hold the page and the line together: so they do when nearly
// every field ends in its line's number.
bool PageFieldsHoldTheLine(const std::vector<std::pair<int, int>>& fieldsAndLines);

// True when the text holds no character above code 32.
bool IsBlankText(std::string_view text);

// Replaces the characters [from, from + width) that exist in text with spaces.
void BlankColumns(std::string& text, int from, int width);

void TrimTrailingSpaces(std::string& text);

}  // namespace IMPORTER
