/*
 * Tests CImporterTextReader against the scripted fake importer and against real sample imports.
 * The cases cover reading items and lines after Restart, the cutting of long texts and numbers,
 * the behaviour with no importer, page and line statistics, and the placement of videos on lines
 * by start time. TwoPages builds a small walk, and AllItems drains the reader into comparable
 * SItem records. The last test imports each bundled sample and checks the reader's counts against
 * the importer's own.
 */
#include "formats/CImporterTextReader.h"

#include "formats/CImporterTextReaderFake.h"
#include "importer/CImporter.h"
#include "package/RecordingLogger.h"
#include "support/TestSupport.h"
#include "transcript/CVideoCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kaptest::TimedTranscriptImporter;

// One item as the reader returns it. The defaulted equality and the operator<< below let gtest
// compare and print whole vectors of items.
struct SItem {
    int kind;
    std::string text;
    std::string name;
    int absolute;
    bool operator==(const SItem&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SItem& item)
{
    return out << "{" << item.kind << ", '" << item.text << "', '" << item.name << "', " << item.absolute
               << "}";
}

// Header, three lines with a blank second one, footer, break, one more line, break. Only the four
// lines get absolute numbers, 0 to 3.
TimedTranscriptImporter TwoPages()
{
    TimedTranscriptImporter importer;
    importer.Header("PAGE 1");
    importer.Line("1", "Q. Where were you?");
    importer.Line("2", "", 0, true);
    importer.Line("3", "A. Home.");
    importer.Footer("Court Reporting", "F1");
    importer.PageBreak("1");
    importer.Line("1", "Q. Alone?");
    importer.PageBreak("2");
    return importer;
}

// Reuses one item for every read, so each push_back stores a copy of its current values; the loop
// stops at the first false from ReadNextItem.
std::vector<SItem> AllItems(CImporterTextReader& reader)
{
    std::vector<SItem> items;
    SItem item{};
    while (reader.ReadNextItem(item.kind, item.text, item.name, item.absolute)) {
        items.push_back(item);
    }
    return items;
}

TEST(CImporterTextReader, ReadsItemsOfEveryKindOrLinesOnly)
{
    TimedTranscriptImporter importer = TwoPages();
    CImporterTextReader reader(&importer, nullptr);
    ASSERT_TRUE(reader.Restart(0));
    EXPECT_EQ(importer.m_calls, (std::vector<std::string>{"BeginLines", "SetShowBlankLines 0"}));
    EXPECT_EQ(AllItems(reader), (std::vector<SItem>{{ITEM_HEADER, "PAGE 1", "", -1},
                                                    {ITEM_LINE, "Q. Where were you?", "1", 0},
                                                    {ITEM_LINE, "", "2", 1},
                                                    {ITEM_LINE, "A. Home.", "3", 2},
                                                    {ITEM_FOOTER, "Court Reporting", "F1", -1},
                                                    {ITEM_PAGE_BREAK, "", "1", -1},
                                                    {ITEM_LINE, "Q. Alone?", "1", 3},
                                                    {ITEM_PAGE_BREAK, "", "2", -1}}));

    // With mode 2 the blank line is skipped, and ReadNextLine yields only line text, so the
    // header, footer and page breaks drop out.
    ASSERT_TRUE(reader.Restart(2));
    std::vector<std::string> lines;
    std::string text;
    while (reader.ReadNextLine(text)) {
        lines.push_back(text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Q. Where were you?", "A. Home.", "Q. Alone?"}));
    // Still 4, because the importer's line count includes the blank line even though ReadNextLine
    // skipped it.
    EXPECT_EQ(reader.GetTranscriptLineCount(), 4);
    EXPECT_FALSE(reader.GetMappedLineText(0, text));
}

TEST(CImporterTextReader, CutsLongTextsAndNames)
{
    TimedTranscriptImporter importer;
    importer.Line(std::string(25, '9'), std::string(300, 'x'));
    CImporterTextReader reader(&importer, nullptr);
    SItem item{};
    // The 300 characters and 25 digits come back as 259 and 19. With the fake's length-1 copy,
    // that means the reader passes 260- and 20-byte buffers.
    ASSERT_TRUE(reader.ReadNextItem(item.kind, item.text, item.name, item.absolute));
    EXPECT_EQ(item.text, std::string(259, 'x'));
    EXPECT_EQ(item.name, std::string(19, '9'));
}

TEST(CImporterTextReader, WithoutAnImporterReadsNothing)
{
    // With a null importer, every read fails and the count is 0. ReadVideoStatistics still clears
    // the vectors it was given, each of which held one entry.
    CImporterTextReader reader(nullptr, nullptr);
    std::string text;
    std::vector<SPageStat> pages{{1, "x"}};
    std::vector<SLineStat> lines{{1, "x"}};
    CVideoCollection videos(nullptr);
    EXPECT_EQ(reader.GetTranscriptLineCount(), 0);
    EXPECT_FALSE(reader.Restart(0));
    EXPECT_FALSE(reader.ReadNextLine(text));
    EXPECT_FALSE(reader.ReadVideoStatistics(pages, lines, videos));
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(lines.empty());
}

std::vector<int> LineTimes(const std::vector<SLineStat>& lines)
{
    std::vector<int> times;
    for (const SLineStat& line : lines) {
        times.push_back(line.iMs);
    }
    return times;
}

TEST(CImporterTextReader, StatisticsCountNonEmptyLinesAndPagesThatHaveLines)
{
    TimedTranscriptImporter importer;
    importer.PageBreak("0");  // before any line: no page entry
    importer.Line("1", "Q. Name?", 1000);
    // The blank line at 1500 ms gets no line statistic, and the header counts toward no page, so
    // the times are 1000, 2000 and 3000.
    importer.Line("2", "", 1500, true);
    importer.Header("header");
    importer.Line("3", "A. Roe.", 2000);
    importer.PageBreak(std::string(20, '7'));
    importer.Line(std::string(20, '4'), "Q. Spelled?", 3000);
    importer.PageBreak("2");

    CImporterTextReader reader(&importer, nullptr);
    std::vector<SPageStat> pages;
    std::vector<SLineStat> lines;
    CVideoCollection videos(nullptr);
    EXPECT_TRUE(reader.ReadVideoStatistics(pages, lines, videos));
    EXPECT_EQ(LineTimes(lines), (std::vector<int>{1000, 2000, 3000}));
    // The 20-digit line number is cut to 16 characters here, while the 20-digit page name below is
    // cut to 15.
    EXPECT_EQ(lines[2].szName, std::string(16, '4'));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].iLines, 2);
    EXPECT_EQ(pages[0].szName, std::string(15, '7'));
    EXPECT_EQ(pages[1].iLines, 1);
    EXPECT_EQ(pages[1].szName, "2");
    EXPECT_EQ(videos.GetVideoCount(), 0);
    // ReadVideoStatistics leaves the importer in show-blank-lines mode 2 after it returns.
    EXPECT_EQ(importer.GetShowBlankLines(), 2);
}

TEST(CImporterTextReader, VideosArePlacedOnTheFirstLineReachingTheirStart)
{
    TimedTranscriptImporter importer;
    int times[] = {0, 1000, 2000, 3000, 4000, 5000, 6000};
    for (int i = 0; i < 7; ++i) {
        importer.Line(std::to_string(i + 1), "line", times[i]);
    }
    importer.PageBreak("1");
    // b and c both start at or before 2000 ms; c goes on the line after b. d starts after the last line.
    importer.m_videos = {{"C:\\v\\c.mpg", 1800, 1000, 90, 95},
                         {"C:\\v\\a.mpg", 0, 1000, 0, 9},
                         {"C:\\v\\b.mpg", 1500, 1000, 0, 9},
                         {"C:\\v\\d.mpg", 9000, 500, 40, 44}};

    RecordingLogger log;
    CImporterTextReader reader(&importer, &log);
    std::vector<SPageStat> pages;
    std::vector<SLineStat> lines;
    CVideoCollection videos(nullptr);
    ASSERT_TRUE(reader.ReadVideoStatistics(pages, lines, videos));

    // Lines are counted from a video's start line to the next video's start line or to the end: a
    // gets 2-0=2, b 3-2=1, c 7-3=4. d, which starts past the last line at 6000 ms, keeps the
    // importer's 40 to 44, giving 5. endMs is start plus duration, such as 1800+1000=2800, and
    // names are cut to the file name.
    struct SPlaced {
        std::string name;
        int startLine;
        int lines;
        int endMs;
        bool operator==(const SPlaced&) const = default;
    };
    std::vector<SPlaced> placed;
    videos.ResetStatIterator();
    while (CVideoStat* video = videos.GetNextStat()) {
        placed.push_back({video->m_szFileName, video->m_iStartLine, video->m_iLines, video->m_iEndMs});
    }
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0], (SPlaced{"a.mpg", 0, 2, 1000}));
    EXPECT_EQ(placed[1], (SPlaced{"b.mpg", 2, 1, 2500}));
    EXPECT_EQ(placed[2], (SPlaced{"c.mpg", 3, 4, 2800}));
    EXPECT_EQ(placed[3], (SPlaced{"d.mpg", 40, 5, 9500}));  // as the importer gave it

    // The log records the raw fields of c as the importer gave them, before placement; "video
    // number 4" shows that all four were fetched.
    EXPECT_TRUE(
        log.HasLine("CImporterTextReader: The transcript importer has another video for us.  Path = "
                    "C:\\v\\c.mpg; Start Time "
                    "= 1800ms; Duration = 1000ms; Start Line Number = 90; End Line Number = 95"));
    EXPECT_TRUE(log.HasLine("CImporterTextReader: Retrieving video number 4"));
    EXPECT_TRUE(log.HasLine("CImporterTextReader: Video c.mpg starts at (or near) line 3"));
    EXPECT_TRUE(log.HasLine("CImporterTextReader: Got a video that starts at 9000ms"));
    EXPECT_TRUE(log.HasLine("CImporterTextReader: Writing video length-in-lines = 4 (nLines = 7)"));
}

// The bundled samples imported for real: the reader must agree with the importer's own counts, and the video
// statistics must count each non-empty line once, in pages that add up.
TEST(CImporterTextReader, ReadsImportedSamplesConsistently)
{
    const char* samples[] = {"Deposition of Jane Roe.txt",
                             "Deposition of John Roe (timestamps).txt",
                             "Deposition of Mary Major (blank-line pages).txt",
                             "Deposition of Richard Miles (roman front matter).txt",
                             "Hearing of Alex Poe.pts",
                             "NSW hearing.txt"};
    for (const char* sample : samples) {
        SCOPED_TRACE(sample);
        CImporter importer;
        kaptest::SampleVideoLocator locator;
        // The locator resolves the videos a sample names, so the import does not fail for lack of
        // them.
        ASSERT_EQ(importer.Import(kaptest::SamplePath(sample).c_str(), "", "", "", &locator, nullptr), 0)
            << importer.GetErrorText();
        CImporterTextReader reader(&importer, nullptr);

        ASSERT_TRUE(reader.Restart(0));
        // Indexed by item kind; the two asserts in the loop keep each kind within the range used
        // as an index.
        int counts[4] = {};
        int lastAbsolute = -1;
        SItem item{};
        while (reader.ReadNextItem(item.kind, item.text, item.name, item.absolute)) {
            ASSERT_GE(item.kind, ITEM_LINE);
            ASSERT_LE(item.kind, ITEM_FOOTER);
            ++counts[item.kind];
            // Lines that carry an absolute number must have strictly increasing numbers in walk
            // order.
            if (item.kind == ITEM_LINE && item.absolute >= 0) {
                EXPECT_GT(item.absolute, lastAbsolute);
                lastAbsolute = item.absolute;
            }
        }
        EXPECT_GT(counts[ITEM_LINE], 0);
        EXPECT_EQ(reader.GetTranscriptLineCount(), importer.GetLineCount());
        EXPECT_EQ(counts[ITEM_PAGE_BREAK], importer.GetPageCount());

        ASSERT_TRUE(reader.Restart(2));
        int nonEmptyLines = 0;
        std::string text;
        while (reader.ReadNextLine(text)) {
            ++nonEmptyLines;
        }
        std::vector<SPageStat> pages;
        std::vector<SLineStat> lines;
        CVideoCollection videos(nullptr);
        ASSERT_TRUE(reader.ReadVideoStatistics(pages, lines, videos));
        // One line statistic per non-empty line read under mode 2, and the pages must hold exactly
        // those lines with none empty.
        EXPECT_EQ(static_cast<int>(lines.size()), nonEmptyLines);
        int linesInPages = 0;
        for (const SPageStat& page : pages) {
            EXPECT_GT(page.iLines, 0);
            linesInPages += page.iLines;
        }
        EXPECT_EQ(linesInPages, nonEmptyLines);
        // A page with no lines gets no entry, so there can be fewer pages than page breaks but
        // never more.
        EXPECT_LE(static_cast<int>(pages.size()), importer.GetPageCount());
        EXPECT_EQ(videos.GetVideoCount(), importer.GetVideoCount());
        if (std::string(sample).find("timestamps") != std::string::npos) {
            ASSERT_FALSE(lines.empty());
            // 9 h 32 min is (32400+1920)*1000 = 34,320,000 ms, and later lines must never go back
            // in time.
            EXPECT_EQ(lines[0].iMs, (9 * 3600 + 32 * 60) * 1000);  // 09:32:00
            EXPECT_EQ(lines[0].szName, "1");
            for (std::size_t i = 1; i < lines.size(); ++i) {
                EXPECT_GE(lines[i].iMs, lines[i - 1].iMs) << "line " << i;
            }
        }
    }
}

}  // namespace
