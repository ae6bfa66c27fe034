/*
 * Counts and scans that estimate page lengths and page breaks over a sequence of entries. A
 * histogram of page lengths gives a fixed length through its 85th percentile. Blank runs are
 * counted by length, BestBlankRunLength picks one length as the separator, and BlankRunBreaks
 * places a break after each such run. EstimateHeaderGap reads line numbers near the middle of the
 * sequence, and FirstIndexReaching walks a list of times; every function works only on data the
 * caller passes in.
 */
#include "importer/heuristics/PageLengths.h"

#include <algorithm>

namespace IMPORTER {

namespace {

// Fewer than this many entries in the window sets bTooFewLines.
constexpr std::size_t kHeaderWindow = 120;
// After a break the next run can start no sooner than 15 entries on, so with runLength 2 two
// breaks are at least 17 entries apart.
constexpr std::size_t kResumeAfterBreak = 15;

}  // namespace

void SPageLengthHistogram::Add(int lines)
{
    if (lines < kShortest) {
        ++iShorter;
    } else if (lines > kLongest) {
        ++iLonger;
    } else {
        // Bins start at 0: a 15-line page lands in bin 0, a 70-line page in bin 55.
        ++m_bins[static_cast<std::size_t>(lines - kShortest)];
        ++iInRange;
    }
}

int SPageLengthHistogram::Mode() const
{
    if (iInRange == 0) {
        return -1;
    }
    int best = kShortest;
    for (int lines = kShortest; lines <= kLongest; ++lines) {
        // With >= a later tie wins: equal counts at 25 and 54 lines give 54.
        if (Count(lines) >= Count(best)) {
            best = lines;
        }
    }
    return best;
}

int SPageLengthHistogram::Percentile(int percent) const
{
    if (iInRange == 0) {
        return -1;
    }
    int cumulative = 0;
    for (int lines = kShortest; lines <= kLongest; ++lines) {
        cumulative += Count(lines);
        // Integer division floors the share: with 40 pages in range, a cumulative 33 gives 82
        // (below 85), and 34 gives 85.
        if (cumulative * 100 / iInRange >= percent) {
            return lines;
        }
    }
    // At kLongest the cumulative count equals iInRange (share 100), so this is reached only when
    // percent exceeds 100.
    return kLongest;
}

int ChooseFixedPageLength(const SPageLengthHistogram& histogram)
{
    const int length = histogram.Percentile(85);
    if (length < 0) {
        return SPageLengthHistogram::kLongest;
    }
    return std::clamp(length, SPageLengthHistogram::kShortest, SPageLengthHistogram::kLongest);
}

SBlankRunCounts CountBlankRuns(const std::vector<bool>& blank, std::size_t from)
{
    SBlankRunCounts runs{};
    std::size_t run = 0;
    for (std::size_t i = from; i < blank.size(); ++i) {
        if (blank[i]) {
            ++run;
        } else if (run > 0) {
            ++runs[std::min<std::size_t>(run, 9)];
            run = 0;
        }
    }
    if (run > 0) {
        ++runs[std::min<std::size_t>(run, 10)];
    }
    return runs;
}

int BestBlankRunLength(const SBlankRunCounts& runs, int entries)
{
    int best = 0;
    for (int length = 1; length <= 10; ++length) {
        const int count = runs[static_cast<std::size_t>(length)];
        // For 1400 entries a length needs a count from 20 to 186; longer lengths overwrite shorter
        // ones, so the longest qualifying length wins.
        if (count > 2 && count >= entries / 70 && count <= 2 * (entries / 15)) {
            best = length;
        }
    }
    return best;
}

std::vector<std::size_t> BlankRunBreaks(const std::vector<bool>& blank, std::size_t from, int runLength)
{
    std::vector<std::size_t> breaks;
    if (runLength < 1) {
        return breaks;
    }
    std::size_t run = 0;
    std::size_t i = from;
    while (i < blank.size()) {
        if (!blank[i]) {
            run = 0;
            ++i;
            continue;
        }
        if (++run < static_cast<std::size_t>(runLength)) {
            ++i;
            continue;
        }
        const std::size_t next = i + 1;
        // A run that ends on the last entry gives no break, since no entry follows it.
        if (next < blank.size()) {
            breaks.push_back(next);
        }
        run = 0;
        i = next + kResumeAfterBreak;
    }
    return breaks;
}

SHeaderGapEstimate EstimateHeaderGap(const std::vector<std::string>& numbers)
{
    SHeaderGapEstimate estimate;
    const std::size_t middle = numbers.size() / 2;
    // The window sits around the middle: 1000 entries give 440..560, while 100 entries give
    // 0..100, too few.
    const std::size_t start = middle < kHeaderWindow / 2 ? 0 : middle - kHeaderWindow / 2;
    const std::size_t end = std::min(start + kHeaderWindow, numbers.size());
    if (end - start < kHeaderWindow) {
        estimate.bTooFewLines = true;
        return estimate;
    }
    std::size_t lastNumbered = 0;
    bool seenNumbered = false;
    for (std::size_t i = start; i < end; ++i) {
        // A "1" counts only after some numbered line; numbered at 470 and "1" at 474 gives a gap
        // of 3.
        if (numbers[i] == "1" && seenNumbered) {
            estimate.iGap = static_cast<int>(i - lastNumbered - 1);
            return estimate;
        }
        if (!numbers[i].empty()) {
            lastNumbered = i;
            seenNumbered = true;
        }
    }
    return estimate;
}

long long FirstIndexReaching(const std::vector<int>& times, long long from, long long target, long long stop)
{
    // A negative start becomes 0; the walk also stops at the end of times, so the result never
    // exceeds times.size() unless from already does.
    long long i = std::max(from, 0LL);
    while (i < stop && i < static_cast<long long>(times.size()) &&
           times[static_cast<std::size_t>(i)] < target) {
        ++i;
    }
    return i;
}

}  // namespace IMPORTER
