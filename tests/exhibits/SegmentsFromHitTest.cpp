/*
 * Checks SegmentsFromHit, which turns one matcher hit (importer line, offset and length) into
 * column segments on pane lines for one exhibit. It also checks StepOverNonSpace, which steps
 * across non-blank characters. The fake pane maps importer line n to pane line n+1 and serves text
 * from its list. This lets a test give pane text whose spacing differs from the matcher's, or a
 * mention that wraps onto the next line, and see which pane lines get redrawn.
 */
#include "exhibits/CTranscriptLineToSegmentMap.h"
#include "exhibits/ISegmentPane.h"
#include "exhibits/SegmentsFromHit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A pane whose lines are importer lines shifted down by a header line.
class CFakePane : public ISegmentPane {
public:
    explicit CFakePane(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    // Importer lines outside the list map to -1, which the "LineWithoutPaneLineAddsNothing" case
    // relies on.
    int MapLine(int importerLine) override
    {
        return importerLine >= 0 && importerLine < static_cast<int>(m_lines.size()) ? importerLine + 1 : -1;
    }
    bool GetPaneLineText(int paneLine, std::string& text) override
    {
        if (paneLine < 1 || paneLine > static_cast<int>(m_lines.size())) {
            return false;
        }
        text = m_lines[paneLine - 1];
        return true;
    }
    void RedrawPaneLine(int paneLine) override { m_redrawn.push_back(paneLine); }

    std::vector<std::string> m_lines;
    std::vector<int> m_redrawn;
};

CExhibitHit Hit(int line, int off, int len)
{
    CExhibitHit hit;
    hit.line = line;
    hit.off = off;
    hit.len = len;
    return hit;
}

// Segments of pane lines 1.. as "line:[start,end)".
std::string Segments(CTranscriptLineToSegmentMap& map, int lines)
{
    std::string text;
    for (int line = 1; line <= lines; ++line) {
        CTranscriptLineToSegmentMap::Segments segments;
        // Passes true, as Describe in the map's own test does.
        map.FindSegments(line, segments, true);
        for (const CTranscriptLineSegment& segment : segments) {
            text += std::to_string(line) + ":[" + std::to_string(segment.GetStart()) + "," +
                    std::to_string(segment.GetEnd()) + ")" + std::to_string(segment.GetExhibit()) + " ";
        }
    }
    return text;
}

struct SSegmentCase {
    const char* name;
    std::vector<std::string> lines;
    CExhibitHit hit;
    const char* expected;
};

class CSegmentsFromHit : public testing::TestWithParam<SSegmentCase> {};

// Every case adds segments for exhibit 4 and then prints the segments of every pane line.
TEST_P(CSegmentsFromHit, CoversTheMention)
{
    CFakePane pane(GetParam().lines);
    CTranscriptLineToSegmentMap map(nullptr, &pane);
    SegmentsFromHit(GetParam().hit, 4, pane, map);
    EXPECT_EQ(Segments(map, static_cast<int>(pane.m_lines.size())), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CSegmentsFromHit,
    testing::Values(SSegmentCase{"PaneSpacingDiffersFromTheMatcher",
                                 {"  Q.   Did you see   Exhibit  12 ?"},
                                 Hit(0, 11, 9),
                                 "1:[21,32)4 "},
                    SSegmentCase{"WrapsOntoTheNextLine",
                                 {"   the witness saw Exhibit", "     12 today"},
                                 Hit(0, 13, 9),
                                 "1:[19,26)4 2:[0,7)4 "},
                    SSegmentCase{"TrailingBlanksBeforeTheWrapAreLeftOut",
                                 {"see Exhibit   ", "12"},
                                 Hit(0, 3, 9),
                                 "1:[4,11)4 2:[0,2)4 "},
                    SSegmentCase{"MentionAtTheEndOfTheTranscriptStopsAtItsLastLine",
                                 {"see Exhibit"},
                                 Hit(0, 3, 9),
                                 "1:[4,11)4 "},
                    SSegmentCase{"HitBeyondTheLineAddsNothing", {"short"}, Hit(0, 20, 3), ""},
                    SSegmentCase{"LineWithoutPaneLineAddsNothing", {"exhibit 1"}, Hit(5, 0, 8), ""}),
    [](const testing::TestParamInfo<SSegmentCase>& info) { return info.param.name; });

// A mention wrapped over two lines asks for both pane lines to be redrawn, in order.
TEST(SegmentsFromHit, RedrawsEveryLineItTouches)
{
    CFakePane pane({"x Exhibit", "12 y"});
    CTranscriptLineToSegmentMap map(nullptr, &pane);
    SegmentsFromHit(Hit(0, 1, 9), 1, pane, map);
    EXPECT_EQ(pane.m_redrawn, (std::vector<int>{1, 2}));
}

// count is the number of non-blank characters to pass, and blanks are crossed without being
// counted. From 5, the three characters a, b and c use 3, the text ends at 8 and 2 remain. From 2,
// the walk stops right after "ab" at 4 with 0 left.
TEST(SegmentsFromHit, StepOverNonSpaceReportsWhatIsLeft)
{
    int count = 5;
    EXPECT_EQ(StepOverNonSpace("  ab  c ", 0, count), 8u);
    EXPECT_EQ(count, 2);
    count = 2;
    EXPECT_EQ(StepOverNonSpace("  ab  c ", 0, count), 4u);
    EXPECT_EQ(count, 0);
}

}  // namespace
