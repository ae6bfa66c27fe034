#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace IMPORTER {

// Character-class counters per column over a sample of transcript lines: how often a column holds a
// digit, a separator (":", "<", ">") or a meridian letter (A, M, P in either case). Each character scores
// +1 for its own class and -1 for the others, so a column that mixes classes cancels out.
struct SColumnProfile {
    explicit SColumnProfile(int columns);

    int Columns() const { return static_cast<int>(digit.size()); }

    std::vector<int> digit;
    std::vector<int> separator;
    std::vector<int> meridian;
    int iNonBlankLines = 0;
};

// Clears the counters from startColumn on and the non-blank count, ready to profile those columns again.
void ResetProfileFrom(SColumnProfile& profile, int startColumn);

// Scores the columns of one line from startColumn on; counts the line as non-blank when any of those
// columns holds a character above code 32.
void ScoreProfileLine(SColumnProfile& profile, std::string_view text, int startColumn);

// A counter as a share of the non-blank lines (plus one, so an empty sample divides safely).
double ProfilePercent(int counter, int nonBlankLines);

// One character per column: l (mostly digits), q (often digits), : (often separators), M (nearly always
// meridian letters) or . (none of these); the first test that holds decides.
std::string ProfileString(const SColumnProfile& profile);

// Where a timestamp column lies, as recognised from the profile string.
struct STimestampPattern {
    int iColumn = -1;
    int iWidth = 0;
    bool bAtf = false;          // Fast-Talk "l:ll:ll.lll" with a confidence field after it
    bool bPageAndLine = false;  // "lllll.ll": page and line numbers, not a time
    int iPageFieldColumn = -1;  // where the five-digit page field of page-and-line numbers starts
    int iConfidenceColumn = -1;
};

constexpr int kAtfConfidenceWidth = 5;

// Searches the timestamp patterns in their order of preference; the ATF pattern only when atf is set.
STimestampPattern FindTimestampPattern(std::string_view profile, bool atf);

constexpr int kPageFieldWidth = 5;

// Widens the timestamp by up to two trailing meridian columns and blanks the timestamp and confidence
// columns out of the profile, so that the line-number search cannot find them again; the page field of
// page-and-line numbers too, so that the search finds the line field after it.
void ClaimTimestampColumns(std::string& profile, STimestampPattern& pattern);

struct SLineNumberPattern {
    int iColumn = -1;
    bool bSeparators = false;  // numbers stand between ":", "<" or ">" characters
};

constexpr int kLineNumberWidth = 2;

// Finds the line-number column (":ll:", ":ql:", then "ll", "ql") and blanks it out of the profile.
SLineNumberPattern ClaimLineNumberColumn(std::string& profile);

// The column of the longest run of 2 to 8 q characters, or -1.
int FindQuestionNumberColumn(std::string_view profile);

}  // namespace IMPORTER
