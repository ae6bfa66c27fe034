/*
 * Tests the transcript pane. One table-driven test checks how the line painter splits a
 * 30-character line into plain runs and hyperlink runs. The other test imports the sample
 * deposition and fills its text store on a worker thread, as the import flow does. It then
 * attaches that text to a pane, matches six exhibits and highlights them, and saves a screenshot
 * in each view. Finally it checks that the pixel under the first hit's link is blue.
 */
#include "exhibits/CExhibitList.h"
#include "exhibits/CExhibitMatcher.h"
#include "formats/CImporterTextReader.h"
#include "importer/CImporter.h"
#include "support/QtScreenshot.h"
#include "support/TestSupport.h"
#include "transcript/ui/CTranscriptLinePainter.h"
#include "transcript/ui/PaneFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using kaptest::PaneTest;
using SRun = CTranscriptLinePainter::SRun;

TEST(CTranscriptLinePainter, SplitsALineIntoTextAndHyperlinksAndSkipsWhatItCannotDraw)
{
    CTranscriptLinePainter painter(nullptr);
    struct SCase {
        const char* name;
        std::vector<CTranscriptLineSegment> segments;
        std::vector<SRun> runs;
    };
    // Each case gives segments as three numbers and the runs expected over characters 0 to 30,
    // where a run marked true is drawn as a hyperlink. In "overlapping link skipped", the segment
    // 6..12 starts inside 4..9, so it is dropped and 9..14 stays plain. In "link reaching past the
    // text", 26..40 is cut to 26..30.
    const SCase cases[] = {
        {"two links", {{4, 9, 1}, {12, 20, 2}}, {{0, 4}, {4, 9, true}, {9, 12}, {12, 20, true}, {20, 30}}},
        {"start beyond 256: the rest is plain",
         {{4, 9, 1}, {300, 310, 2}, {20, 25, 3}},
         {{0, 4}, {4, 9, true}, {9, 30}}},
        {"overlapping link skipped",
         {{4, 9, 1}, {6, 12, 2}, {14, 16, 3}},
         {{0, 4}, {4, 9, true}, {9, 14}, {14, 16, true}, {16, 30}}},
        {"link reaching past the text", {{26, 40, 1}}, {{0, 26}, {26, 30, true}}},
        {"no links", {}, {{0, 30}}},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(painter.SplitIntoRuns(0, 30, c.segments), c.runs) << c.name;
    }
}

// The sample deposition filled on a worker thread as the import flow does, attached on this thread, its
// exhibits matched and drawn as hyperlinks.
TEST_F(PaneTest, ScreenshotsOfTheSampleInBothViews)
{
    CImporter importer;
    ASSERT_EQ(importer.Import(kaptest::SamplePath("Deposition of Jane Roe.txt").c_str(), "", "", "", nullptr,
                              nullptr),
              0);
    auto trans = std::make_unique<LTrans>();
    LTransAppender filled;
    // The appender is moved into `filled` inside the thread, and join completes before the pane
    // reads it, so the attach on this thread sees the finished fill.
    std::thread worker([&] {
        LTransAppender appender(trans->GetText());
        CImporterTextReader reader(&importer, nullptr);
        reader.Restart(0);
        appender.AppendTranscript(reader);
        filled = std::move(appender);
    });
    worker.join();

    CTranscriptWnd& pane = MakePane(760, 520);
    ASSERT_TRUE(pane.AttachFilledText(trans.get(), std::move(filled)));
    pane.SetView(false);
    pane.ScrollToLine(0);

    CExhibitList list(nullptr);
    for (int number = 1; number <= 6; ++number) {
        std::string name = "Exhibit " + std::to_string(number);
        list.AddExhibit("/d", name + ".pdf", {name}, "", false);
    }
    CImporterTextReader reader(&importer, nullptr);
    CExhibitMatcher matcher(nullptr);
    ASSERT_TRUE(matcher.LoadTranscriptText(reader, 0));
    matcher.MatchExhibits(list);
    // The first exhibit must have at least one hit, because its first hit supplies the line that
    // is marked and measured below.
    CExhibit& first = const_cast<CExhibit&>(list.GetExhibits()[0]);
    ASSERT_FALSE(first.GetHits().empty());
    for (const CExhibit& exhibit : list.GetExhibits()) {
        pane.HighlightExhibit(const_cast<CExhibit*>(&exhibit));
    }
    const CExhibitHit& hit = first.GetHits()[0];
    pane.MarkLine(hit.line, true);
    // MarkLine takes an importer line, but GetMarkedLine answers in pane lines, so the expectation
    // converts with MapLine.
    EXPECT_EQ(pane.GetMarkedLine(), pane.MapLine(hit.line));
    kaptest::SaveScreenshot(pane, "pane_importer_view");
    pane.SetView(true);
    pane.MarkLine(hit.line, true);
    kaptest::SaveScreenshot(pane, "pane_verbatix_view");

    // The hyperlink of the first hit is blue on screen.
    int paneLine = pane.MapLine(hit.line);
    CTranscriptLineToSegmentMap::Segments segments;
    ASSERT_TRUE(pane.GetSegmentMap().FindSegments(paneLine, segments, true));
    QPoint link = InCharacter(paneLine, segments[0].GetStart(), 0.5);
    QImage picture = Picture();
    // Starting from the middle of the character, subtracting half the line height minus one
    // reaches the line's top, and adding the height minus one reaches its bottom row. With a
    // height of 17 that is y - 8 + 16 = y + 8, where the underline sits.
    int underline = link.y() - (Text().GetLineHeight(paneLine) - 1) / 2 + Text().GetLineHeight(paneLine) - 1;
    EXPECT_EQ(picture.pixelColor(link.x(), underline), QColor(0, 0, 255));
    // The pane is detached from the text here because `trans` is destroyed when the test body
    // ends, while the fixture's pane lives longer.
    pane.SetText(nullptr);
}

}  // namespace
