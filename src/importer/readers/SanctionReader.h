#pragma once

#include <array>
#include <string>
#include <string_view>

class CImportLog;

// Pieces of the Sanction database reader that stand on their own.

// Where day, month and year stand (0, 1 or 2) in a date written in the short date form.
struct SDateOrder {
    int iDay = 1;
    int iMonth = 0;
    int iYear = 2;
};

// Three runs of digits from the start of a date, each of the first two followed by one of \ / : -.
// Anything after the third number is ignored. On failure, failure says which part was missing.
bool ReadDateNumbers(std::string_view text, std::array<int, 3>& numbers, std::string& failure);

// The order that the numbers of the reference date 2 January 1999, written in the short date form, show.
SDateOrder DateOrderFromReference(const std::array<int, 3>& reference);

// The order of the runtime's short date form ("%x"); month, day, year when it cannot be told.
SDateOrder ShortDateOrder(CImportLog& log);

// The date of an Info row as year, month and day; a two-digit year below 70 is 20xx, 70 to 99 is 19xx.
bool ParseMdbDate(std::string_view text, const SDateOrder& order, int& year, int& month, int& day,
                  CImportLog& log);

// The transcript name from the Info row's "Last, First": leading control characters skipped, blanks trimmed.
std::string SanctionTranscriptName(std::string_view name);

// A Main row's text with every control character and every byte of 0x80 or above made a blank.
std::string SanctionLineText(std::string text);
