/*
 * Checks how the line-to-segment map orders and filters the column ranges added to a transcript
 * line, which columns FindExhibitAt counts as inside a segment, that SetLineSegments stores only
 * lines not yet present, what AddSegment and Clear log, and that Lock keeps other threads out
 * while letting the same thread in again. Describe turns one line's segments into
 * "[start,end)exhibit" text, so each test compares a single string.
 */
#include "exhibits/CTranscriptLineToSegmentMap.h"
#include "exhibits/ExhibitTestSupport.h"

#include "control/IEXEApp.h"

#include <gtest/gtest.h>

#include <thread>

using exhibit_test::CRecordingLogger;

namespace {

// App stub whose only working service is a recording logger, so a test can read what the map logs.
// Every other getter returns null, empty or false.
class CLoggingApp : public IEXEApp {
public:
    CFileUtils* GetFileUtils() override { return nullptr; }
    ILogger* GetLogger() override { return &m_log; }
    CRegistry* GetRegistry() override { return nullptr; }
    CFileChooser* GetFileChooser() override { return nullptr; }
    std::string GetAppDirectory() override { return ""; }
    ITranscriptViewer* GetTranscriptViewer() override { return nullptr; }
    bool RegisterTranscriptViewer(ITranscriptViewer*) override { return false; }

    CRecordingLogger m_log;
};

// Passes true as the third FindSegments argument. The lock test passes false while it holds the
// lock itself.
std::string Describe(CTranscriptLineToSegmentMap& map, std::int32_t line)
{
    CTranscriptLineToSegmentMap::Segments segments;
    map.FindSegments(line, segments, true);
    std::string text;
    for (const CTranscriptLineSegment& segment : segments) {
        text += "[" + std::to_string(segment.GetStart()) + "," + std::to_string(segment.GetEnd()) + ")" +
                std::to_string(segment.GetExhibit());
    }
    return text;
}

struct SAddCase {
    const char* name;
    std::vector<std::array<int, 2>> added;  // in order, exhibits numbered from 1
    const char* expected;
};

class CSegmentOverlaps : public testing::TestWithParam<SAddCase> {};

TEST_P(CSegmentOverlaps, KeepsTheLineOrderedAndDropsSegmentsThatStartInsideAnother)
{
    CTranscriptLineToSegmentMap map(nullptr);
    int exhibit = 1;
    for (const auto& range : GetParam().added) {
        map.AddSegment(7, range[0], range[1], exhibit++);
    }
    EXPECT_EQ(Describe(map, 7), GetParam().expected);
}

// An empty [5,5) still blocks a later [5,9) because the starts are equal. A range starting exactly
// at another's end, [10,12) after [5,10), is kept, so the start check treats the end as outside.
INSTANTIATE_TEST_SUITE_P(
    Table, CSegmentOverlaps,
    testing::Values(SAddCase{"StartsInsideIsDropped", {{5, 10}, {7, 12}}, "[5,10)1"},
                    SAddCase{
                        "StartsBeforeIsKeptEvenWhenItReachesIn", {{5, 10}, {7, 12}, {3, 6}}, "[3,6)3[5,10)1"},
                    SAddCase{"SameStartIsDropped", {{5, 10}, {5, 6}}, "[5,10)1"},
                    SAddCase{"SameStartAfterAnEmptySegmentIsDropped", {{5, 5}, {5, 9}}, "[5,5)1"},
                    SAddCase{"StartAtTheEndOfAnotherIsKept", {{5, 10}, {10, 12}}, "[5,10)1[10,12)2"},
                    SAddCase{"InsertedBetween", {{1, 2}, {20, 25}, {8, 9}}, "[1,2)1[8,9)3[20,25)2"}),
    [](const testing::TestParamInfo<SAddCase>& info) { return info.param.name; });

// The end column counts as inside. For [5,10), columns 5 and 10 answer 42 and columns 4 and 11
// answer -1. A line with no segments also answers -1.
TEST(CTranscriptLineToSegmentMap, FindExhibitAtIncludesTheEndColumn)
{
    CTranscriptLineToSegmentMap map(nullptr);
    map.AddSegment(3, 5, 10, 42);
    EXPECT_EQ(map.FindExhibitAt(3, 4), -1);
    EXPECT_EQ(map.FindExhibitAt(3, 5), 42);
    EXPECT_EQ(map.FindExhibitAt(3, 10), 42);
    EXPECT_EQ(map.FindExhibitAt(3, 11), -1);
    EXPECT_EQ(map.FindExhibitAt(4, 7), -1);
}

TEST(CTranscriptLineToSegmentMap, SetLineSegmentsOnlyStoresNewLinesAndClearLogs)
{
    CLoggingApp app;
    CTranscriptLineToSegmentMap map(&app);
    EXPECT_TRUE(map.SetLineSegments(1, {CTranscriptLineSegment(0, 4, 9)}));
    EXPECT_FALSE(map.SetLineSegments(1, {CTranscriptLineSegment(6, 8, 9)}));
    map.AddSegment(1, 6, 8, 9);
    EXPECT_EQ(Describe(map, 1), "[0,4)9[6,8)9");
    map.Clear();
    EXPECT_EQ(Describe(map, 1), "");
    EXPECT_EQ(app.m_log.m_lines,
              (std::vector<std::string>{"CTranscriptLineToSegmentMap: Insert segment 6->8 for line 1 at end",
                                        "CTranscriptLineToSegmentMap: Need to get Lock for Clear()",
                                        "CTranscriptLineToSegmentMap: Got Lock for Clear()"}));
}

TEST(CTranscriptLineToSegmentMap, TheLockIsReentrantAndKeepsOtherThreadsOut)
{
    CTranscriptLineToSegmentMap map(nullptr);
    map.AddSegment(0, 1, 2, 5);
    map.Lock();
    CTranscriptLineToSegmentMap::Segments segments;
    EXPECT_TRUE(map.FindSegments(0, segments, false));
    EXPECT_EQ(map.FindExhibitAt(0, 1), 5);  // takes the lock again on the same thread
    std::thread writer([&] { map.AddSegment(0, 4, 6, 7); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(map.FindSegments(0, segments, false));
    EXPECT_EQ(segments.size(), 1u);  // the writer waits for the lock
    map.Unlock();
    writer.join();
    EXPECT_EQ(Describe(map, 0), "[1,2)5[4,6)7");
}

}  // namespace
