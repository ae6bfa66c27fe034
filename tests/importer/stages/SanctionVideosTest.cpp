/*
 * Tests the stage that gives each video element in the Videos list a start and end line number,
 * worked out from its start and end times and the line times in the reader state. The stage also
 * logs each pairing. AddVideo builds the videos the stage reads, and Lines reads back the two
 * attributes it writes.
 */
#include "importer/ReaderFixture.h"
#include "importer/stages/Stages.h"

namespace {

class SanctionVideosTest : public ReaderFixture {
protected:
    // A negative endMs leaves EndMs unset, which gives a video without an end.
    xercesc::DOMElement* AddVideo(int startMs, int endMs)
    {
        xercesc::DOMElement* video = m_dom.CreateElement(DOMNAME::Video);
        m_dom.SetIntAttribute(video, DOMNAME::StartMs, startMs);
        if (endMs >= 0) {
            m_dom.SetIntAttribute(video, DOMNAME::EndMs, endMs);
        }
        m_dom.Append(m_dom.Shortcuts().pVideos, video);
        return video;
    }
    // An attribute that was never written reads back empty, so a video the stage skipped shows as
    // "-".
    std::string Lines(xercesc::DOMElement* video)
    {
        return Attribute(video, DOMNAME::StartLineNum) + "-" + Attribute(video, DOMNAME::EndLineNum);
    }
};

TEST_F(SanctionVideosTest, EachVideoGetsTheLinesItsTimesCover)
{
    m_state.lineTimes = {1, 10000, 10001, 10002, 12500, 12600, 3725500, 3726000, 3727000};
    xercesc::DOMElement* first = AddVideo(12500, 72500);
    xercesc::DOMElement* second = AddVideo(72500, 132500);
    xercesc::DOMElement* early = AddVideo(0, 10001);
    xercesc::DOMElement* late = AddVideo(5000000, 5060000);
    xercesc::DOMElement* withoutEnd = AddVideo(0, -1);
    IdentifySanctionVideos(m_dom, m_state, m_log);
    EXPECT_EQ(Lines(first), "3-5");
    EXPECT_EQ(Lines(second), "5-5");
    EXPECT_EQ(Lines(early), "0-1");
    EXPECT_EQ(Lines(late), "6-6");  // the search stops at the third-last line
    // A video without EndMs gets neither line number.
    EXPECT_EQ(Lines(withoutEnd), "-");
    EXPECT_NE(Log().find(
                  "<p>Collating Sanction video: start time=12500ms, start line number=3, end time = 72500ms, "
                  "end line number = 5</p>"),
              std::string::npos);
}

TEST_F(SanctionVideosTest, WithoutLineTimesEveryVideoStartsAndEndsAtTheFirstLine)
{
    xercesc::DOMElement* video = AddVideo(12500, 72500);
    IdentifySanctionVideos(m_dom, m_state, m_log);
    EXPECT_EQ(Lines(video), "0-0");
    m_state.lineTimes = {5, 20000};
    IdentifySanctionVideos(m_dom, m_state, m_log);
    EXPECT_EQ(Lines(video), "0-0");
}

}  // namespace
