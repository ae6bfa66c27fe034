/*
 * Tests the stage that moves a video element out of its Line into the Videos list, asks a locator
 * for the file it names, and sets the video's start and end times and lines from the media length.
 * The fixture builds ten timed lines with a video in the first one. A scripted locator stands in
 * for the dialog, and Identify turns a thrown importer exception into its code, or 0 when nothing
 * is thrown.
 */
#include "control/CLocateVideoDlgIntf.h"
#include "importer/CException.h"
#include "importer/stages/StageFixture.h"

namespace {

constexpr int kSampleVideoMs = 58640;  // the length of share/Sample/Hearing video.mpg

// Records every path it is asked about and replaces it with the scripted answer. An empty answer
// reports that the user gave up.
class CScriptedLocator : public CLocateVideoDlgIntf {
public:
    bool LocateVideo(std::string& path) override
    {
        asked.push_back(path);
        path = answer;
        return !answer.empty();
    }
    std::vector<std::string> asked;
    std::string answer;
};

class TimaroVideosTest : public StageFixture {
protected:
    TimaroVideosTest()
    {
        m_state.iType = TYPE_TIMARO;
        // The state only points at the locator member, which lives as long as the fixture.
        m_state.pVideoLocator = &m_locator;
        for (int i = 0; i < 10; ++i) {
            xercesc::DOMElement* line = m_dom.CreateLine("text");
            m_dom.SetIntAttribute(line, DOMNAME::Ms, 10000 * (i + 1));
            m_dom.SetIntAttribute(line, DOMNAME::AbsNum, i);
            m_dom.Append(m_dom.Speech(), line);
            m_state.lineTimes.push_back(10000 * (i + 1));
        }
        m_pVideo = m_dom.CreateElement(DOMNAME::Video);
        m_dom.SetAttribute(m_pVideo, DOMNAME::Filename, "C:\\Depo\\Hearing video.mpg");
        m_dom.Append(Elements(EDomFilter::Lines)[0], m_pVideo);
    }
    int Identify()
    {
        try {
            IdentifyTimaroVideos(m_dom, m_state, m_log);
            return 0;
        } catch (const IMPORTER::CException& error) {
            return error.Code();
        }
    }

    CScriptedLocator m_locator;
    xercesc::DOMElement* m_pVideo = nullptr;
};

TEST_F(TimaroVideosTest, VideoCoversTheLinesUntilItsEnd)
{
    m_locator.answer = kaptest::SamplePath("Hearing video.mpg");
    ASSERT_EQ(Identify(), 0);
    EXPECT_EQ(m_locator.asked, (std::vector<std::string>{"C:\\Depo\\Hearing video.mpg"}));
    EXPECT_EQ(m_pVideo->getParentNode(), m_dom.Shortcuts().pVideos);
    EXPECT_EQ(Attribute(m_pVideo, DOMNAME::StartMs), "10000");
    EXPECT_EQ(Attribute(m_pVideo, DOMNAME::EndMs), std::to_string(10000 + kSampleVideoMs));
    EXPECT_EQ(Attribute(m_pVideo, DOMNAME::StartLineNum), "0");
    EXPECT_EQ(Attribute(m_pVideo, DOMNAME::EndLineNum), "6");  // the first line at 70,000 ms or later
    EXPECT_TRUE(LogHas("Media player says file is 58640ms (00:59 mins:secs) long"));
}

TEST_F(TimaroVideosTest, GivingUpAndUnloadableFiles)
{
    // No answer and a path that does not exist both end in code 39. A file that exists but cannot
    // be loaded as media ends in 40.
    EXPECT_EQ(Identify(), 39);
    m_locator.answer = "ab";
    EXPECT_EQ(Identify(), 39);
    m_locator.answer = kaptest::SamplePath("README.md");
    EXPECT_EQ(Identify(), 40);
    EXPECT_TRUE(LogHas("User couldn't/wouldn't find the location of video 'C:\\Depo\\Hearing video.mpg'"));
}

TEST_F(TimaroVideosTest, AVideoOutsideALineStopsTheStage)
{
    // Puts a node straight under Speech, so the stage meets a video whose parent is not a Line.
    // The stage logs this and returns normally, without asking the locator.
    m_dom.Append(m_dom.Speech(), m_dom.Speech()->getFirstChild()->getNextSibling()->getLastChild());
    EXPECT_EQ(Identify(), 0);
    EXPECT_TRUE(m_locator.asked.empty());
    EXPECT_TRUE(LogHas("Yikes!  This video element's parent isn't a Line!"));
}

}  // namespace
