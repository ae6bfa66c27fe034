/*
 * Runs CImporter end to end on small transcripts written into a temporary folder. It checks the
 * stages the importer reports, the log and DOM files it writes, and what happens when an import is
 * cancelled or fails. The fixture keeps one importer and one CRecordingProgress for the whole
 * test, so options and recorded stages carry over between imports, and the stage list is cleared
 * by hand before a second import. The ImporterOptions tests use a bare importer to check what the
 * setters store, clamp and return, and which names the type numbers get.
 */
#include "importer/ImporterTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using importertest::CRecordingProgress;
using Stages = std::vector<std::string>;

// Four numbered question-and-answer lines, the input most tests here share.
const char* const kShortTranscript =
    "  1  Q. Good morning.\n  2  A. Good morning.\n  3  Q. Please state your name.\n  4  A. Jane Roe.\n";

class ImporterPipelineTest : public ::testing::Test {
protected:
    // Writes the content under the given name, whose extension can steer the detected type. It
    // then imports it with the DOM path always set, and with the log path set unless withLog is
    // false.
    int Import(const std::string& content, const std::string& name = "t.txt", bool withLog = true)
    {
        kaptest::WriteFile(m_dir / name, content);
        return m_importer.Import((m_dir / name).c_str(), (m_dir / "dom.xml").c_str(),
                                 withLog ? (m_dir / "log.html").c_str() : "", "", nullptr, &m_progress);
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(m_dir / name); }
    std::string Log() { return kaptest::ReadFile(m_dir / "log.html"); }

    kaptest::TempDir m_dir;
    CImporter m_importer;
    CRecordingProgress m_progress;
};

TEST_F(ImporterPipelineTest, PlainTextRunsEveryStageInOrder)
{
    ASSERT_EQ(Import(kShortTranscript), 0) << m_importer.GetErrorText();
    // Each entry is the last percentage set followed by the status text, as CRecordingProgress
    // records it, so the list fixes both the order and the percentages.
    EXPECT_EQ(
        m_progress.stages,
        (Stages{
            "0 Preparing for new import", "2 Assessing transcript type", "6 Building transcript from file",
            "8 Looking for line numbers and timestamps", "10 Processing line numbers and timestamps",
            "15 Looking for page breaks", "20 Extracting headers and footers", "25 Looking for page numbers",
            "30 Estimating the most likely page length", "35 Adjusting page lengths",
            "40 Filling in missing page numbers", "50 Looking for witnesses, examiners, and exhibits",
            "55 Grouping lines into paragraphs", "60 Adjusting left margin", "65 Checking for bad characters",
            "85 Writing DOM to disk", "100 Finished processing transcript"}));
    EXPECT_STREQ(m_importer.GetTypeName(), "ASCII");
    std::string log = Log();
    // The log opens with its HTML header inside a paragraph, then names the file being read.
    EXPECT_EQ(
        log.rfind("<p><html><head><title>Log file for Parser 2.1</title></head><body><h4>Log file for Parser "
                  "2.1</h4></p>\n<p>Reading transcript from file '",
                  0),
        0u);
    for (const std::string& stage : m_progress.stages) {
        if (stage[0] != '0' || stage[1] != ' ') {  // preparation comes before the log opens
            EXPECT_TRUE(
                std::regex_search(log, std::regex("<font color='blue'>[0-9/: ]+ " +
                                                  stage.substr(stage.find(' ') + 1) + "</font><br>\n")))
                << stage;
        }
    }
    EXPECT_NE(log.find("<h4>Performance summary</h4>"), std::string::npos);
    // With no header or footer options set, both sizes are reported as 12 lines.
    EXPECT_NE(log.find("<p>Largest header has 12 lines</p>\n<p>Largest footer has 12 lines</p>"),
              std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 16), "</body>\n</html>\n");
    EXPECT_NE(kaptest::ReadFile(m_dir / "dom.xml").find("Filename=\"" + (m_dir / "t.txt") + "\""),
              std::string::npos);
}

TEST_F(ImporterPipelineTest, StageConditionsFollowTheTypeAndOptions)
{
    // A fixed page length skips the estimation stage, and SetFooterLines(-1) is reported as a
    // largest footer of 0 lines.
    m_importer.SetPageLength(25);
    m_importer.SetHeaderLines(2);
    m_importer.SetFooterLines(-1);
    ASSERT_EQ(Import(kShortTranscript), 0);
    EXPECT_EQ(std::count(m_progress.stages.begin(), m_progress.stages.end(),
                         "30 Estimating the most likely page length"),
              0);
    EXPECT_NE(
        Log().find("<p>Not guessing page length - we've been told that all pages are 25 lines long</p>"),
        std::string::npos);
    EXPECT_NE(Log().find("<p>All page headers are 2 lines long</p>\n<p>Largest footer has 0 lines</p>"),
              std::string::npos);

    m_progress.stages.clear();
    // With estimation off and a .pts file, the stage that adjusts page lengths does not run.
    m_importer.SetEstimatePageLength(false);
    m_importer.SetMaxLineLength(1000);  // room for a deep path in the video tag
    ASSERT_EQ(Import("[" + kaptest::SamplePath("Hearing video.mpg") + "]\nQ. Yes?\n", "t.pts"), 0)
        << m_importer.GetErrorText();
    Stages timaro = m_progress.stages;
    EXPECT_EQ(std::count(timaro.begin(), timaro.end(), "35 Adjusting page lengths"), 0);
    // Video identification runs third from the end, just before the DOM-writing and finishing
    // stages seen in the full list above.
    EXPECT_EQ(timaro.at(timaro.size() - 3), "75 Identifying video files");

    m_progress.stages.clear();
    // This content, though in a .txt file, gets the New South Wales stages; its pre-processing
    // comes right after assessment and before the build at 6.
    ASSERT_EQ(Import("<DAY 1>\nHIS HONOUR: Yes.\n .1/2/2024\n\fQ. Next\n"), 0) << m_importer.GetErrorText();
    EXPECT_EQ(m_progress.stages.at(2), "4 Pre-processing tokens for New South Wales");
    EXPECT_EQ(
        std::count(m_progress.stages.begin(), m_progress.stages.end(), "45 Doing New South Wales tokens"), 1);
    EXPECT_NE(Log().find("<p>CImporter::nsw() not implemented yet</p>"), std::string::npos);
}

TEST_F(ImporterPipelineTest, CancelTakesEffectAtTheNextStage)
{
    // The sink cancels as soon as the last recorded status contains this text, so the stage just
    // announced is the last one seen.
    m_progress.cancelAt = "Looking for page breaks";
    // 38 is the result of a cancelled import. No DOM file is written, and the log ends with the
    // exception right after that stage, without the performance summary.
    EXPECT_EQ(Import(kShortTranscript), 38);
    EXPECT_STREQ(m_importer.GetErrorText(), "Exception: Import was cancelled by user");
    EXPECT_EQ(m_progress.stages.back(), "15 Looking for page breaks");
    EXPECT_FALSE(Exists("dom.xml"));
    std::string log = Log();
    EXPECT_TRUE(
        std::regex_search(log, std::regex("Looking for page breaks</font><br>\n<p>Exception: Import was "
                                          "cancelled by user</p>\n</body>\n</html>\n$")))
        << log;
    EXPECT_EQ(log.find("Performance summary"), std::string::npos);

    // Cancelling at preparation stops the import after its very first status.
    m_progress.cancelAt = "Preparing";
    m_progress.stages.clear();
    EXPECT_EQ(Import(kShortTranscript), 38);
    EXPECT_EQ(m_progress.stages.size(), 1u);
}

TEST_F(ImporterPipelineTest, BuildFailureSkipsTheStagesAndWritesNoDom)
{
    // Plain text under a .doc name fails to build. The stages stop at building, no DOM is written
    // and the log closes after the failure message.
    EXPECT_NE(Import("not a word document", "t.doc"), 0);
    EXPECT_EQ(m_progress.stages.back(), "6 Building transcript from file");
    EXPECT_FALSE(Exists("dom.xml"));
    std::string log = Log();
    EXPECT_NE(log.find("<p>Build DOM document failed.</p>\n</body>\n</html>\n"), std::string::npos) << log;
}

TEST_F(ImporterPipelineTest, EmptyLogPathWritesNoLog)
{
    ASSERT_EQ(Import(kShortTranscript, "t.txt", false), 0);
    EXPECT_FALSE(Exists("log.html"));
}

TEST_F(ImporterPipelineTest, UnwritableDomEndsTheImportWith18)
{
    kaptest::WriteFile(m_dir / "t.txt", kShortTranscript);
    // Through Import an unwritable DOM path gives 18, whereas WriteDom with such a path gives 56.
    EXPECT_EQ(m_importer.Import((m_dir / "t.txt").c_str(), (m_dir / "no/dir/dom.xml").c_str(), "", "",
                                nullptr, nullptr),
              18);
    EXPECT_STREQ(m_importer.GetErrorText(), "Exception: Cannot open .dom file for writing");
}

TEST_F(ImporterPipelineTest, ManualNumberingNumbersEveryPageBreak)
{
    // With a first page number of 5, the four-line transcript's DOM holds page breaks numbered 4
    // and 5. The first page number reads back as "5", with a return of 2.
    m_importer.SetFirstPageNumber(5);
    ASSERT_EQ(Import(kShortTranscript), 0);
    std::string dom = kaptest::ReadFile(m_dir / "dom.xml");
    EXPECT_NE(dom.find("<pbreak Number=\"4\""), std::string::npos);
    EXPECT_NE(dom.find("<pbreak Number=\"5\""), std::string::npos);
    char text[8];
    EXPECT_EQ(m_importer.GetFirstPageNumberText(text, 8), 2);
    EXPECT_STREQ(text, "5");
}

TEST(ImporterOptions, SettersStoreWhatTheyAreGiven)
{
    CImporter importer;
    // SetMaxLineLength clamps into 10 to 1000 and returns the stored value. In each case the line
    // buffer is one longer, so the default buffer of 128 matches the 127-character limit named in
    // the cut-line warning.
    EXPECT_EQ(importer.SetMaxLineLength(5), 10);
    EXPECT_EQ(importer.GetLineBufferLength(), 11);
    EXPECT_EQ(importer.SetMaxLineLength(5000), 1000);
    EXPECT_EQ(importer.GetLineBufferLength(), 1001);
    // A negative header limit is stored as 0.
    importer.LimitHeaderLines(-3);
    EXPECT_EQ(importer.GetMaxHeaderLines(), 0);
    importer.SetFooterLines(4);
    EXPECT_EQ(importer.GetMaxFooterLines(), 4);
    EXPECT_TRUE(importer.State().options.bFooterLinesExact);
    // These setters return the previous setting: false before the first call, true after it has
    // been set.
    EXPECT_FALSE(importer.SetLookHarderForPageNumbers(true));
    EXPECT_TRUE(importer.SetLookHarderForPageNumbers(false));
    EXPECT_FALSE(importer.SetAcceptAnyFirstLineNumber(true));
    importer.SetPageLength(30);
    EXPECT_EQ(importer.GetPageLength(), 30);
    // Turning estimation off reads back as a page length of 0, replacing the 30 set just before.
    importer.SetEstimatePageLength(false);
    EXPECT_EQ(importer.GetPageLength(), 0);
    // A null pattern still stores the offset.
    importer.SetPageBreakPattern(nullptr, -2);
    EXPECT_EQ(importer.State().options.iPageBreakPatternOffset, -2);
    char text[8];
    EXPECT_EQ(importer.GetFirstPageNumberText(text, 8), 3);
    // ResetOptions brings back the defaults: a buffer of 128, 12 footer lines and estimation on.
    importer.ResetOptions();
    EXPECT_EQ(importer.GetLineBufferLength(), 128);
    EXPECT_EQ(importer.GetMaxFooterLines(), 12);
    EXPECT_TRUE(importer.GetEstimatePageLength());
}

TEST(ImporterOptions, TypeNames)
{
    CImporter importer;
    struct SCase {
        int type;
        const char* name;
    } cases[] = {{0, "PTF (Verbatix's Portable Transcript Format"},
                 {1, "ASCII"},
                 {4, "ASCII + NSW tags"},
                 {9, "Timaro .pts format"},
                 {12, "ASCII (of some variety)"},
                 {14, "RealLegal E-Transcript .exe format"},
                 {-1, "ASCII (of some variety)"}};
    // Only iType is changed, and GetTypeName reads it from the state; -1 gives the same name as
    // 12.
    for (const SCase& c : cases) {
        importer.State().iType = c.type;
        EXPECT_STREQ(importer.GetTypeName(), c.name);
    }
}

}  // namespace
