/*
 * Tests CVideoCollection. It keeps video statistics in a map keyed by full path and in a list
 * ordered by start time. The list is walked by an iterator that must be reset first, and each step
 * is logged. Log lines are checked through RecordingLogger. CVideoStat is tested for splitting
 * Windows-style paths and for sequence numbers that wrap at 8.
 */
#include "transcript/CVideoCollection.h"

#include "package/RecordingLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Resets the iterator, then reads stats until GetNextStat gives null, collecting file names in
// list order.
std::vector<std::string> FileNamesInOrder(CVideoCollection& videos)
{
    std::vector<std::string> names;
    videos.ResetStatIterator();
    while (CVideoStat* stat = videos.GetNextStat()) {
        names.push_back(stat->m_szFileName);
    }
    return names;
}

TEST(CVideoCollection, ListIsOrderedByStartTimeAndEqualTimesKeepTheirOrder)
{
    RecordingLogger log;
    CVideoCollection videos(&log);
    // The end line in the log is start line plus count minus one: 40 + 10 - 1 = 49.
    videos.SetVideoStats("C:\\depo\\late.mpg", 5000, 9000, 40, 10, true);
    videos.SetVideoStats("C:\\depo\\first.mpg", 0, 2000, 0, 20, true);
    videos.SetVideoStats("C:\\depo\\middle.mpg", 2000, 5000, 20, 20, true);
    videos.SetVideoStats("C:\\depo\\middle2.mpg", 2000, 5000, 20, 20, true);
    // middle2 starts at the same 2000 ms as middle and lands after it, so ties keep insertion
    // order; late was added first yet ends last.
    EXPECT_EQ(FileNamesInOrder(videos),
              (std::vector<std::string>{"first.mpg", "middle.mpg", "middle2.mpg", "late.mpg"}));
    EXPECT_EQ(videos.GetVideoCount(), 4);
    EXPECT_TRUE(videos.HasStatistics());

    EXPECT_TRUE(log.HasLine("CVideoCollection: Putting first video file late.mpg into empty list"));
    EXPECT_TRUE(log.HasLine("CVideoCollection: Insert video first.mpg into list before video late.mpg"));
    // middle2 goes in ahead of late, that is, right after middle.
    EXPECT_TRUE(log.HasLine("CVideoCollection: Insert video middle2.mpg into list before video late.mpg"));
    EXPECT_TRUE(log.HasLine(
        "CVideoCollection: Setting stats for C:\\depo\\late.mpg: start 5000ms; end 9000ms; start-line 40; "
        "end-line 49"));
    EXPECT_TRUE(log.HasLine("CVideoCollection: C:\\depo\\late.mpg does not exist in map... inserting it"));
    EXPECT_TRUE(log.HasLine("CVideoCollection: path to video file (minus drive) is depo\\late.mpg"));
    EXPECT_TRUE(log.HasLine("CVideoCollection: List now has 4 members"));
    EXPECT_TRUE(
        log.HasLine("CVideoCollection: CVideoCollection::GetNextStat Map lookup for "
                    "'C:\\depo\\first.mpg' succeeded"));
}

TEST(CVideoCollection, OverwriteMovesTheVideoAndKeepsOneRecord)
{
    RecordingLogger log;
    CVideoCollection videos(&log);
    videos.SetVideoStats("a.mpg", 0, 100, 0, 5, true);
    videos.SetVideoStats("b.mpg", 1000, 2000, 5, 5, true);

    // The same path with the overwrite flag false returns null and leaves the record and its place
    // unchanged.
    EXPECT_EQ(videos.SetVideoStats("a.mpg", 3000, 4000, 9, 1, false), nullptr);
    EXPECT_EQ(FileNamesInOrder(videos), (std::vector<std::string>{"a.mpg", "b.mpg"}));
    EXPECT_TRUE(log.HasLine("CVideoCollection: a.mpg already exists in map"));

    // With overwrite true the record is taken out of the list and added again by its new start. At
    // 3000 ms it follows b's 1000 ms, so it goes to the end, and the count stays 2.
    CVideoStat* moved = videos.SetVideoStats("a.mpg", 3000, 4000, 9, 1, true);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->m_iStartMs, 3000);
    EXPECT_EQ(moved->m_iStartLine, 9);
    EXPECT_EQ(videos.GetVideoCount(), 2);
    EXPECT_EQ(FileNamesInOrder(videos), (std::vector<std::string>{"b.mpg", "a.mpg"}));
    EXPECT_TRUE(log.HasLine("CVideoCollection: Removing video a.mpg from list"));
    EXPECT_TRUE(log.HasLine("CVideoCollection: Add video a.mpg into end of list"));
}

TEST(CVideoCollection, IteratorStartsOnlyWhenReset)
{
    // A null logger is accepted.
    CVideoCollection videos(nullptr);
    videos.SetVideoStats("a.mpg", 0, 100, 0, 5, true);
    // Adding a video does not start the iterator; it yields nothing until reset.
    EXPECT_EQ(videos.GetNextStat(), nullptr);
    videos.ResetStatIterator();
    EXPECT_NE(videos.GetNextStat(), nullptr);
    EXPECT_EQ(videos.GetNextStat(), nullptr);
}

TEST(CVideoStat, PathsAreSplitAsWindowsPaths)
{
    struct SCase {
        const char* path;
        const char* fileName;
        const char* withoutDrive;
    };
    // Backslash and slash both separate. A drive is dropped only when a separator follows it
    // ("C:day4.mpg" keeps it), and the leading slash of a POSIX path stays.
    const SCase cases[] = {
        {"C:\\videos\\day1.mpg", "day1.mpg", "videos\\day1.mpg"},
        {"d:/videos/day2.mpg", "day2.mpg", "videos/day2.mpg"},
        {"videos\\day3.mpg", "day3.mpg", "videos\\day3.mpg"},
        {"C:day4.mpg", "day4.mpg", "C:day4.mpg"},
        {"/srv/media/day5.mpg", "day5.mpg", "/srv/media/day5.mpg"},
        {"day6.mpg", "day6.mpg", "day6.mpg"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path);
        CVideoStat stat;
        stat.SetPath(c.path);
        EXPECT_STREQ(stat.m_szFullPath, c.path);
        EXPECT_STREQ(stat.m_szFileName, c.fileName);
        EXPECT_STREQ(stat.m_szPathNoDrive, c.withoutDrive);
    }

    CVideoStat longPath;
    // The 303-character path is cut to 260 characters, and its 300-character file name to 255.
    longPath.SetPath("C:\\" + std::string(300, 'x'));
    EXPECT_EQ(std::string(longPath.m_szFullPath).size(), 260u);
    EXPECT_EQ(std::string(longPath.m_szFileName).size(), 255u);
}

TEST(CVideoStat, SequenceIndexesCycleThroughEight)
{
    CVideoStat first;
    for (int i = 1; i < 8; ++i) {
        CVideoStat between;
        // Each new CVideoStat takes the next sequence number modulo 8, so the ninth one matches
        // the first.
        EXPECT_EQ(between.m_iSequence, (first.m_iSequence + i) % 8);
    }
    CVideoStat ninth;
    EXPECT_EQ(ninth.m_iSequence, first.m_iSequence);
}

}  // namespace
