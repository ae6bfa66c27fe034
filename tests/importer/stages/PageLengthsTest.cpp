/*
 * Checks the page-length heuristics one function at a time on small hand-built inputs. It covers
 * the length histogram and the fixed length chosen from it, blank-run counting, the choice of a
 * run length that ends pages and the breaks it yields. It also covers the header-gap estimate and
 * the capped search through ascending times.
 */
#include "importer/heuristics/PageLengths.h"

#include <gtest/gtest.h>

using namespace IMPORTER;

TEST(PageLengthHistogram, ModeAndPercentile)
{
    SPageLengthHistogram histogram;
    for (int lines : {25, 25, 24, 26}) {
        histogram.Add(lines);
    }
    EXPECT_EQ(histogram.Mode(), 25);
    EXPECT_EQ(histogram.Percentile(85), 26);
    EXPECT_EQ(ChooseFixedPageLength(histogram), 26);
}

TEST(PageLengthHistogram, TiesGoLongerOutOfRangeIsCountedApart)
{
    SPageLengthHistogram histogram;
    // 0 and 3 fall below the counted range and 71 and 500 above it, leaving 20 and 30 with two
    // each; the tie goes to the longer, 30.
    for (int lines : {20, 20, 30, 30, 3, 0, 71, 500}) {
        histogram.Add(lines);
    }
    EXPECT_EQ(histogram.Mode(), 30);
    EXPECT_EQ(histogram.iShorter, 2);
    EXPECT_EQ(histogram.iLonger, 2);
    EXPECT_EQ(histogram.iInRange, 4);
    EXPECT_EQ(histogram.Count(20), 2);
}

TEST(PageLengthHistogram, NothingInRangeGivesSeventy)
{
    SPageLengthHistogram histogram;
    histogram.Add(200);
    EXPECT_EQ(histogram.Mode(), -1);
    EXPECT_EQ(histogram.Percentile(85), -1);
    // With no page in range, mode and percentile report -1 and the fixed length falls back to 70.
    EXPECT_EQ(ChooseFixedPageLength(histogram), 70);
}

namespace {

// One flag per line, true for blank: each page is textLines false entries followed by blankLines
// true ones, so every page ends in a blank run.
std::vector<bool> Pages(int pages, int textLines, int blankLines)
{
    std::vector<bool> blank;
    for (int page = 0; page < pages; ++page) {
        blank.insert(blank.end(), static_cast<std::size_t>(textLines), false);
        blank.insert(blank.end(), static_cast<std::size_t>(blankLines), true);
    }
    return blank;
}

}  // namespace

TEST(BlankRuns, CountsClosedAndOpenRunsWithTheirCaps)
{
    // The runs here are entries 0-1 (two), 3 (one), 5-15 (eleven, closed by entry 16) and 17-28
    // (twelve, still open at the end).
    std::vector<bool> blank = {true, true, false, true, false, true, true,  true, true, true,
                               true, true, true,  true, true,  true, false, true, true, true,
                               true, true, true,  true, true,  true, true,  true, true};
    SBlankRunCounts runs = CountBlankRuns(blank, 0);
    EXPECT_EQ(runs[2], 1);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[9], 1);   // 11 blanks closed by a non-blank
    EXPECT_EQ(runs[10], 1);  // 12 blanks open at the end
    EXPECT_EQ(CountBlankRuns(blank, 17)[10], 1);
}

TEST(BlankRuns, RepeatingRunSeparatesPages)
{
    // Each page is 25 text entries and 4 blanks, 29 entries. Breaks therefore fall at 29, 58 and
    // so on, and the fortieth run has nothing after it, leaving 39 breaks.
    std::vector<bool> blank = Pages(40, 25, 4);  // 1160 entries
    SBlankRunCounts runs = CountBlankRuns(blank, kPageHeadStart);
    EXPECT_EQ(runs[4], 40);  // the last run is still open at the end
    EXPECT_EQ(runs[10], 0);
    EXPECT_EQ(BestBlankRunLength(runs, static_cast<int>(blank.size())), 4);
    std::vector<std::size_t> breaks = BlankRunBreaks(blank, kPageHeadStart, 4);
    ASSERT_EQ(breaks.size(), 39u);
    EXPECT_EQ(breaks[0], 29u);
    EXPECT_EQ(breaks[1], 58u);
}

TEST(BlankRuns, LongerQualifyingRunWinsAndRareRunsDoNotQualify)
{
    SBlankRunCounts runs{};
    runs[1] = 400;
    runs[3] = 20;
    runs[6] = 2;
    // Here 1400 / 70 is 20 and 2 * 1400 / 15 is about 186, so exactly 20 runs of length 3 qualify
    // and 19 do not.
    EXPECT_EQ(BestBlankRunLength(runs, 1400), 3);  // 6 is too rare; 1 is too common (> 2 * 1400 / 15)
    runs[3] = 19;
    EXPECT_EQ(BestBlankRunLength(runs, 1400), 0);  // fewer than 1400 / 70
}

TEST(BlankRuns, ScanResumesFifteenEntriesAfterABreak)
{
    std::vector<bool> blank(60, false);
    for (std::size_t i : {20u, 21u, 24u, 25u, 40u, 41u}) {
        blank[i] = true;
    }
    // The run at 20-21 breaks at 22, and scanning resumes at 22 + 15 = 37. That skips the run at
    // 24-25 and lets the run at 40-41 break at 42.
    EXPECT_EQ(BlankRunBreaks(blank, 15, 2), (std::vector<std::size_t>{22, 42}));
    std::vector<bool> trailing(20, false);
    trailing[18] = trailing[19] = true;
    EXPECT_TRUE(BlankRunBreaks(trailing, 15, 2).empty());  // nothing follows the run
}

TEST(HeaderGap, HalfTheGapFromTheMiddleWindow)
{
    std::vector<std::string> numbers;
    for (int page = 0; page < 10; ++page) {
        for (int line = 1; line <= 25; ++line) {
            numbers.push_back(std::to_string(line));
        }
        numbers.insert(numbers.end(), {"", "", "", ""});
    }
    // Ten pages of 25 numbered lines, each followed by four lines with no number, 290 entries in
    // all.
    SHeaderGapEstimate estimate = EstimateHeaderGap(numbers);
    EXPECT_FALSE(estimate.bTooFewLines);
    EXPECT_EQ(estimate.iGap, 4);
    EXPECT_TRUE(EstimateHeaderGap(std::vector<std::string>(119, "1")).bTooFewLines);
    EXPECT_EQ(EstimateHeaderGap(std::vector<std::string>(300, "")).iGap, -1);
}

TEST(FirstIndexReaching, StopsAtTheLimit)
{
    const std::vector<int> times = {0, 100, 200, 300, 400};
    // From index 1, 300 at index 3 is the first time reaching 250. When nothing reaches the target
    // the limit is returned, and a start whose time already reaches it is returned as is.
    EXPECT_EQ(FirstIndexReaching(times, 1, 250, 4), 3);
    EXPECT_EQ(FirstIndexReaching(times, 0, 9999, 4), 4);
    EXPECT_EQ(FirstIndexReaching(times, 0, 9999, 3), 3);
    EXPECT_EQ(FirstIndexReaching(times, 2, 0, 4), 2);
    EXPECT_EQ(FirstIndexReaching({}, 0, 5, -2), 0);
}
