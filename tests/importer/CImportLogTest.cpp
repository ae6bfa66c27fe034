/*
 * Tests for CImportLog, which writes an HTML import log. While no file is open, every call does
 * nothing and no stage events are kept. Once a file is open, paragraphs, raw text and timestamped
 * stage lines go into the file in the order they are called, and Close appends the closing body
 * and html tags. A manual clock passed to the constructor makes the performance summary's timings
 * exact, so its figures can be checked digit for digit.
 */
#include "importer/CImportLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// A clock the test moves by hand.
struct SManualClock {
    // Starts at 1000 ms. Tests add to it between calls, so the time between any two log calls is
    // known exactly.
    std::int64_t now = 1000;
    CImportLog::MsClock Function()
    {
        // The lambda captures this, so the SManualClock must outlive any log built from it.
        return [this] { return now; };
    }
};

TEST(CImportLogTest, WritesNothingAndRecordsNoEventsWithoutAFile)
{
    CImportLog log;
    log.Paragraph("text");
    log.Stage("Assessing transcript type");
    log.PerformanceSummary();
    EXPECT_TRUE(log.Events().empty());
}

TEST(CImportLogTest, ParagraphsRawTextStageLinesAndClosingTags)
{
    kaptest::TempDir dir;
    CImportLog log;
    ASSERT_TRUE(log.Open(dir / "log.html"));
    log.ParagraphF("Removed %d bad characters", 3);
    log.RawF("<tr><td>%s</td></tr>\n", "x");
    // A 120-character stage name. The file line shows only 80 's' characters, while the stored
    // event text is 99 characters, so the file line and the event are cut to different lengths.
    log.Stage(std::string(120, 's').c_str());
    log.Close();
    std::string text = kaptest::ReadFile(dir / "log.html");
    std::regex expected(
        "<p>Removed 3 bad characters</p>\n<tr><td>x</td></tr>\n"
        "<font color='blue'>\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d s{80}</font><br>\n"
        "</body>\n</html>\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    // Only the Stage call makes an event; ParagraphF and RawF write to the file but record none.
    ASSERT_EQ(log.Events().size(), 1u);
    EXPECT_EQ(log.Events()[0].szText.size(), 99u);
}

TEST(CImportLogTest, PerformanceSummaryTimesEveryStageButTheLast)
{
    kaptest::TempDir dir;
    SManualClock clock;
    CImportLog log(clock.Function());
    ASSERT_TRUE(log.Open(dir / "log.html"));
    log.Start();
    clock.now += 500;
    log.Stage("First");
    clock.now += 1500;
    log.Stage("Second");
    clock.now += 2000;
    log.Stage("Last");
    // Each stage is timed up to the next stage. First runs 1500→3000 ms (1.50 s) and Second runs
    // 3000→5000 ms (2.00 s). Percentages are taken of the 4000 ms from Start to Last, giving 37.5%
    // and 50.0%. The totals row shows 4.00 s and the rows' sum, 87.5%. Last has no following
    // stage, so it gets no row.
    log.PerformanceSummary();
    log.Close();
    std::string text = kaptest::ReadFile(dir / "log.html");
    EXPECT_NE(
        text.find("<tr><td>First</td><td align=right>1.50</td><td align=right>37.5%</td></tr>\n"
                  "<tr><td>Second</td><td align=right>2.00</td><td align=right>50.0%</td></tr>\n"
                  "<tr><td><b>Totals</td><td align=right><b>4.00</td><td align='right'><b>87.5%</td></tr>"
                  "</table>"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("<td>Last</td>"), std::string::npos);
}

TEST(CImportLogTest, SummaryWithoutEventsUsesATotalOfOneMillisecond)
{
    kaptest::TempDir dir;
    CImportLog log;
    ASSERT_TRUE(log.Open(dir / "log.html"));
    log.PerformanceSummary();
    log.Close();
    // With no events the total is taken as 1 ms, so the totals row reads 0.00 and 0.0% rather than
    // dividing by zero.
    EXPECT_NE(kaptest::ReadFile(dir / "log.html").find("<b>0.00</td><td align='right'><b>0.0%"),
              std::string::npos);
}

TEST(CImportLogTest, ReopeningStartsAFreshFileAndAnUnwritablePathDisablesLogging)
{
    kaptest::TempDir dir;
    CImportLog log;
    ASSERT_TRUE(log.Open(dir / "log.html"));
    log.Paragraph("first import");
    // Opening the same path again truncates it, so only text written after the second Open
    // survives.
    ASSERT_TRUE(log.Open(dir / "log.html"));
    log.Paragraph("second import");
    log.Close();
    std::string text = kaptest::ReadFile(dir / "log.html");
    EXPECT_EQ(text.find("first import"), std::string::npos);
    EXPECT_NE(text.find("second import"), std::string::npos);

    // The parent folder does not exist, so Open fails and leaves the log closed. Afterwards Stage
    // records no event.
    EXPECT_FALSE(log.Open(dir / "missing-folder/log.html"));
    EXPECT_FALSE(log.IsOpen());
    log.Stage("ignored");
    EXPECT_TRUE(log.Events().empty());
}

}  // namespace
