/*
 * Exercises the logger against a real file in a per-test temporary folder, with a scripted
 * presenter that records message boxes instead of showing them. Each fixture test builds a logger
 * that writes "Run.log" there and drives LogF, SetLoggingOn and the message-box methods. It then
 * reads the file back as lines and matches them against timestamped marker patterns. Together the
 * tests pin down the line layout, the line limit, write versus append restarts, the open-failure
 * alert, refusal to follow a symbolic link, and that lines from concurrent threads stay whole.
 */
#include "ServicesFixture.h"
#include "control/CLogger.h"
#include "control/CScriptedPresenter.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <thread>

using kaptest::ReadFile;
using kaptest::TempDir;
using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

// gtest's MatchesRegex takes POSIX extended expressions.
const char* const ON_MARKER =
    R"([0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \*\*\* Logging ON \*\*\*)";
// Both markers start with a date and a time whose fields are exactly two digits each, and
// MatchesRegex must match the whole line.
const char* const OFF_MARKER =
    R"([0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \*\*\* Logging OFF \*\*\*)";

// Splits on '\n' with getline, so a final newline adds no empty element while a blank line inside
// the text yields "", which the append-mode test relies on.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class LoggerTest : public testing::Test {
protected:
    // The defaults give the built-in line limit, write mode and an immediate open in the fixture's
    // temporary folder; an empty directory argument selects that folder, so a test can point
    // elsewhere, even at a folder that does not exist.
    std::unique_ptr<CLogger> MakeLogger(int limit = 0, bool append = false, bool openNow = true,
                                        const std::string& directory = "")
    {
        return std::make_unique<CLogger>(directory.empty() ? m_dir.Path().string() : directory, "Caption",
                                         "Run", nullptr, limit, append, openNow, &m_presenter);
    }
    // The file name is the "Run" name passed in MakeLogger with ".log" added.
    std::string Path() const { return m_dir / "Run.log"; }
    std::vector<std::string> FileLines() const { return Lines(ReadFile(Path())); }

    TempDir m_dir;
    CScriptedPresenter m_presenter;
};

TEST_F(LoggerTest, WritesNothingUntilSwitchedOnAndOpensOnce)
{
    // openNow is false, so the first LogF has no file and is dropped; the second
    // SetLoggingOn(true) must not reopen or add a second ON marker, which the two-line expectation
    // checks.
    auto logger = MakeLogger(0, false, false);
    logger->LogF("CTest", "lost");
    EXPECT_FALSE(logger->IsLoggingOn());
    EXPECT_FALSE(std::filesystem::exists(Path()));

    logger->SetLoggingOn(true);
    logger->SetLoggingOn(true);
    logger->LogF("CTest", "kept %d", 1);
    EXPECT_TRUE(logger->IsLoggingOn());
    EXPECT_THAT(FileLines(),
                ElementsAre(MatchesRegex(ON_MARKER), MatchesRegex(R"([0-9:]{8} CTest       kept 1)")));
}

TEST_F(LoggerTest, SourceColumnIsElevenCharacters)
{
    auto logger = MakeLogger();
    // Source widths 0, 11 and 18 cover padding, an exact fit and truncation.
    for (const char* source : {"", "CExhibitWnd", "CActiveKapMakerApp"}) {
        logger->LogF(source, "message");
    }
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    // substr(8) drops the HH:MM:SS stamp. What remains is a space, the source padded or cut to 11
    // characters, a space and the message, so an empty source gives 13 spaces and
    // "CActiveKapMakerApp" becomes "CActiveKapM".
    EXPECT_EQ(lines[1].substr(8), "             message");
    EXPECT_EQ(lines[2].substr(8), " CExhibitWnd message");
    EXPECT_EQ(lines[3].substr(8), " CActiveKapM message");
}

TEST_F(LoggerTest, LineLimitClosesTheFileAfterTheBreakingLine)
{
    auto logger = MakeLogger(2);
    for (int i = 1; i <= 4; ++i) {
        logger->LogF("CTest", "line %d", i);
    }
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_THAT(lines[3], testing::EndsWith("line 3"));
    EXPECT_EQ(lines[4], "...log max-ed out!");
    EXPECT_TRUE(logger->IsLoggingOn());
}

TEST_F(LoggerTest, ZeroOrNegativeLimitMeansThreeThousand)
{
    for (int limit : {0, -1}) {
        auto logger = MakeLogger(limit);
        // Of 3002 calls, the 3001st is written as the breaking line and the 3002nd is dropped, so
        // the marker, 3001 lines and the notice make 3003.
        for (int i = 0; i < 3002; ++i) {
            logger->LogF("CTest", "x");
        }
        auto lines = FileLines();
        ASSERT_EQ(lines.size(), 3003u) << limit;  // ON marker, 3001 lines, max-ed out
        EXPECT_EQ(lines.back(), "...log max-ed out!");
    }
}

TEST_F(LoggerTest, RestartingInWriteModeStartsANewFile)
{
    auto logger = MakeLogger();
    logger->LogF("CTest", "first run");
    // Switching off and on again in write mode truncates the file, so "first run" is gone and only
    // the new ON marker remains; the LogF made while off is dropped.
    logger->SetLoggingOn(false);
    logger->LogF("CTest", "while off");
    logger->SetLoggingOn(true);
    EXPECT_THAT(FileLines(), ElementsAre(MatchesRegex(ON_MARKER)));
}

TEST_F(LoggerTest, RestartingInAppendModeAddsBlankLinesAndAMarker)
{
    // Each append-mode opening adds two blank lines before its ON marker, and the expected lines
    // hold no OFF marker between the two runs.
    auto logger = MakeLogger(0, true);
    logger->LogF("CTest", "first run");
    logger->SetLoggingOn(false);
    logger->SetLoggingOn(true);
    EXPECT_THAT(FileLines(), ElementsAre("", "", MatchesRegex(ON_MARKER), testing::EndsWith("first run"), "",
                                         "", MatchesRegex(ON_MARKER)));
}

TEST_F(LoggerTest, DestructorWritesTheOffMarkerLast)
{
    // The temporary logger is destroyed at the end of this statement, so the file already holds
    // the ON marker, the line and the OFF marker when it is read.
    MakeLogger()->LogF("CTest", "only line");
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[2], MatchesRegex(OFF_MARKER));
}

TEST_F(LoggerTest, UnopenableFileRaisesLoggerAlertAndLeavesLoggingOff)
{
    // Both modes must fail alike: the alert text names the mode, while GetLastErrorText says "for
    // writing" in both.
    for (bool append : {false, true}) {
        m_presenter.Clear();
        // This folder is never created, so opening the file inside it fails.
        std::string missing = m_dir / "no/such/folder";
        auto logger = MakeLogger(0, append, true, missing);
        std::string path = missing + "/Run.log";
        EXPECT_FALSE(logger->IsLoggingOn());
        EXPECT_EQ(logger->GetLastErrorText(), "Failed to open log file '" + path + "' for writing");
        auto shown = m_presenter.Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].eKind, EMessageKind::Warning);
        EXPECT_EQ(shown[0].szCaption, "Logger Alert");
        EXPECT_EQ(shown[0].pOwner, nullptr);
        EXPECT_EQ(shown[0].szText,
                  "Cannot open file '" + path + "' for " + (append ? "appending" : "writing"));
    }
}

TEST_F(LoggerTest, NeverWritesThroughASymbolicLink)
{
    std::string victim = m_dir / "victim.txt";
    kaptest::WriteFile(victim, "precious\n");
    // Run.log is made a symbolic link to another file before the logger opens it; logging must
    // stay off and the target's bytes must stay untouched.
    ASSERT_EQ(symlink(victim.c_str(), Path().c_str()), 0);
    auto logger = MakeLogger();
    EXPECT_FALSE(logger->IsLoggingOn());
    EXPECT_EQ(ReadFile(victim), "precious\n");
}

TEST_F(LoggerTest, MessageBoxesCarryCaptionKindAndOwner)
{
    auto logger = MakeLogger();
    int owner = 0;
    logger->SetOwnerWindow(&owner);
    // One Yes is scripted; the second question finds no answer left and the test expects No.
    m_presenter.ScriptAnswer(EMessageResult::Yes);
    EXPECT_EQ(logger->AskYesNo("Sure?"), EMessageResult::Yes);
    EXPECT_EQ(logger->AskYesNo("Again?"), EMessageResult::No);
    logger->ShowWarning("w");
    logger->ShowError("e");
    logger->ShowInformation("i");
    logger->ShowWarningF("%s-%d", "f", 7);
    auto shown = m_presenter.Shown();
    ASSERT_EQ(shown.size(), 6u);
    std::vector<EMessageKind> kinds;
    for (const SShownMessage& message : shown) {
        kinds.push_back(message.eKind);
        EXPECT_EQ(message.szCaption, "Caption");
        EXPECT_EQ(message.pOwner, &owner);
    }
    EXPECT_THAT(kinds, ElementsAre(EMessageKind::Question, EMessageKind::Question, EMessageKind::Warning,
                                   EMessageKind::Error, EMessageKind::Information, EMessageKind::Warning));
    EXPECT_EQ(shown[5].szText, "f-7");
    // Only the marker is in the file, so none of the six boxes reaches the log.
    EXPECT_THAT(FileLines(), ElementsAre(MatchesRegex(ON_MARKER)));  // boxes are not logged
}

TEST_F(LoggerTest, FormattedWarningShowsAtMost299Characters)
{
    auto logger = MakeLogger();
    std::string text(400, 'x');
    logger->ShowWarningF("%s", text.c_str());
    // A 400-character result is cut to 299 characters.
    EXPECT_EQ(m_presenter.Shown().at(0).szText, std::string(299, 'x'));
}

TEST_F(LoggerTest, LinesFromManyThreadsNeverInterleave)
{
    // A limit of 100000 keeps the 2000 lines (4 threads × 500) under the cap, so the file holds
    // the ON marker plus 2000 lines, each of which must match the full pattern and would fail if
    // two lines were mixed.
    auto logger = MakeLogger(100000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < 500; ++i) {
                logger->LogF("CThread", "thread %d line %d of a reasonably long message", t, i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2001u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_THAT(
            lines[i],
            MatchesRegex("[0-9:]{8} CThread     thread [0-3] line [0-9]+ of a reasonably long message"));
    }
}

TEST(LoggerDefaults, NamesAndFolderFallBack)
{
    TempDir dir;
    kaptest::ScopedEnv env;
    env.Set("TEMP", dir.Path());
    // With an empty folder and an empty name, the path falls back to the TEMP variable's folder
    // and "SomeApplication.log"; openNow false keeps the file unopened.
    CLogger logger("", "Caption", "", nullptr, 0, false, false);
    EXPECT_EQ(logger.GetPath(), dir / "SomeApplication.log");
    // Error code 2 maps to the system's text for a missing file.
    EXPECT_EQ(logger.GetSystemErrorText(2), "No such file or directory");
    logger.SetLastErrorText("oops");
    EXPECT_EQ(logger.GetLastErrorText(), "oops");
}

}  // namespace
