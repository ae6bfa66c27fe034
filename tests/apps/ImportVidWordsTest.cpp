/*
 * Checks `import --vid` and `--words` on the sample hearing. The sync file the command writes must
 * equal one written from an importer run in this process, and the word index must list a word that
 * is there and leave out "the". A second test covers a transcript with no video and a word index
 * in a missing folder.
 */
#include "apps/KapmakerRun.h"
#include "control/CLocateVideoDlgIntf.h"
#include "formats/CDotVid.h"
#include "importer/CImporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// kapmaker import --vid and --words on the Timaro sample, whose video lies beside it.
class ImportVidWordsTest : public kaptest::KapmakerTest {
protected:
    int Import(const std::string& sample, std::vector<std::string> options)
    {
        options.insert(options.begin(), {"import", kaptest::SamplePath(sample), "--no-stored-options"});
        return Run(options);
    }
};

class BesideSampleLocator : public CLocateVideoDlgIntf {
public:
    bool LocateVideo(std::string& path) override
    {
        // Answers the importer's request for a video by turning the name it is given into a sample
        // path.
        path = kaptest::SamplePath(path);
        return true;
    }
};

TEST_F(ImportVidWordsTest, TimaroSampleGivesTheVideoSyncFileAndTheWordIndex)
{
    ASSERT_EQ(Import("Hearing of Alex Poe.pts", {"--vid", m_dir / "t.vid", "--words", m_dir / "w.txt"}), 0)
        << err;

    CImporter importer;
    BesideSampleLocator locator;
    ASSERT_EQ(importer.Import(kaptest::SamplePath("Hearing of Alex Poe.pts").c_str(), "", "", "", &locator,
                              nullptr),
              0);
    // The reference file, written from the in-process import, which the command's output must
    // match byte for byte.
    ASSERT_TRUE(CDotVid(nullptr).WriteFromImporter(m_dir / "expected.vid", importer));
    std::string vid = kaptest::ReadFile(m_dir / "t.vid");
    EXPECT_EQ(vid.substr(0, 11), std::string("VIDEOSYNC1\0", 11));
    EXPECT_EQ(vid, kaptest::ReadFile(m_dir / "expected.vid"));

    std::string words = kaptest::ReadFile(m_dir / "w.txt");
    EXPECT_NE(words.find("\nexhibit\t"), std::string::npos);
    // Entries start a line and are followed by a tab.
    EXPECT_EQ(words.find("\nthe\t"), std::string::npos);
}

TEST_F(ImportVidWordsTest, NoVideosNoFileAndAnUnwritableDumpFails)
{
    EXPECT_EQ(Import("Deposition of Jane Roe.txt", {"--vid", m_dir / "t.vid"}), 0) << err;
    // With no video the command still exits 0, writes no file and says why on the error stream.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "t.vid"));
    EXPECT_NE(err.find("the transcript has no videos"), std::string::npos);

    EXPECT_EQ(Import("Deposition of Jane Roe.txt", {"--words", m_dir / "missing/w.txt"}), 1);
    EXPECT_NE(err.find("cannot write the word index '" + m_dir / "missing/w.txt" + "'"), std::string::npos);
}

}  // namespace
