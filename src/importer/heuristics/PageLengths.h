#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace IMPORTER {

// How many pages have each length from 15 to 70 lines, and how many are shorter or longer.
struct SPageLengthHistogram {
    static constexpr int kShortest = 15;
    static constexpr int kLongest = 70;

    void Add(int lines);
    int Count(int lines) const { return m_bins[static_cast<std::size_t>(lines - kShortest)]; }
    int Mode() const;                   // the most frequent length (the longer on a tie); -1 when none
    int Percentile(int percent) const;  // the first length whose cumulative share reaches percent; -1

    int iShorter = 0;
    int iLonger = 0;
    int iInRange = 0;

private:
    std::array<int, kLongest - kShortest + 1> m_bins{};
};

// The fixed page length chosen from the histogram: its 85th percentile, held to 15..70 (70 when unknown).
int ChooseFixedPageLength(const SPageLengthHistogram& histogram);

// Runs of consecutive blank entries from a starting entry on, by length: a run ended by a non-blank entry
// counts under its length (9 for longer runs), a run still open at the end under its length (10 for
// longer ones). Index 0 is unused.
using SBlankRunCounts = std::array<int, 11>;

SBlankRunCounts CountBlankRuns(const std::vector<bool>& blank, std::size_t from);

// The longest run length that repeats often enough to separate the pages of n entries; 0 when none.
int BestBlankRunLength(const SBlankRunCounts& runs, int entries);

// The entries before which a page break goes: the entry after each run of runLength blanks, then the scan
// resumes 15 entries later.
std::vector<std::size_t> BlankRunBreaks(const std::vector<bool>& blank, std::size_t from, int runLength);

constexpr std::size_t kPageHeadStart = 15;  // no page is found to start before this entry

// Header lines per page estimated from the line numbers ("" when a line has none) in a window of 120 from
// the middle of the transcript: half the gap between a numbered line and the next line numbered "1".
struct SHeaderGapEstimate {
    bool bTooFewLines = false;
    int iGap = -1;  // -1 when no such gap was seen
};

SHeaderGapEstimate EstimateHeaderGap(const std::vector<std::string>& numbers);

// Steps from index `from` while the index is below stop and its time is below target; returns where it
// stopped (at `from` when the range is empty).
long long FirstIndexReaching(const std::vector<int>& times, long long from, long long target, long long stop);

}  // namespace IMPORTER
