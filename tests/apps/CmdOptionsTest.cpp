/*
 * Tests the `options` command, which lists, sets and resets the stored import settings, and checks
 * that `import` follows them. Each test runs the built program in a fresh folder that holds its
 * settings hive and TEMP, so every test starts as a new user. ShownOptions splits the printed list
 * into lines, so whole lists can be compared in order.
 */
#include "apps/KapmakerRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using kaptest::ReadFile;
using testing::HasSubstr;

namespace {

// Runs kapmaker with its settings and TEMP in a folder of the test.
class OptionsCommandTest : public testing::Test {
protected:
    // The result of one run; iExit stays -1 when the program did not exit normally.
    struct SRun {
        int iExit = -1;
        std::string szOut;
        std::string szErr;
    };

    SRun Run(const std::vector<std::string>& arguments) const
    {
        kaptest::SKapmakerRunSetup setup;
        // Leaves out the -q that the shared runner otherwise puts before the arguments.
        setup.bQuiet = false;
        kaptest::SKapmakerRun run = kaptest::RunKapmaker(m_dir.Path(), arguments, setup);
        return {run.iStatus, run.out, run.err};
    }
    std::vector<std::string> ShownOptions() const
    {
        SRun shown = Run({"options"});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failed listing the caller still gets whatever lines were printed.
        EXPECT_EQ(shown.iExit, 0) << shown.szErr;
        std::vector<std::string> lines;
        std::istringstream in(shown.szOut);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    kaptest::TempDir m_dir;
};

// The listing for a new user: one name=value line per option, in the order the command prints
// them.
const std::vector<std::string> DEFAULTS = {"NumberPagesAutomatically=1",
                                           "NumberPagesFrom=1",
                                           "StripBlankLines=1",
                                           "ShowThisDialogWhenImporting=0",
                                           "LookHarderForPageNumbers=0",
                                           "BreakPagesMethod=0",
                                           "BreakPagesEvery=25",
                                           "BreakPagesAfter=1",
                                           "BreakPagesAfterPattern=",
                                           "BreakPagesBefore=1",
                                           "BreakPagesBeforePattern=",
                                           "LimitHeaders=0",
                                           "MaxHeaders=10",
                                           "LimitFooters=0",
                                           "MaxFooters=10"};

TEST_F(OptionsCommandTest, ShowsTheDefaultsOfANewUser)
{
    EXPECT_EQ(ShownOptions(), DEFAULTS);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "hives/HKCU.reg"));
}

TEST_F(OptionsCommandTest, EveryOptionRoundTrips)
{
    // Every value differs from its default and includes a negative, a zero and patterns with outer
    // and inner spaces, quotes, a backslash and a byte above 127. A round trip therefore shows
    // each is stored and read back byte for byte.
    const std::vector<std::string> changed = {"NumberPagesAutomatically=0",
                                              "NumberPagesFrom=-99",
                                              "StripBlankLines=0",
                                              "ShowThisDialogWhenImporting=1",
                                              "LookHarderForPageNumbers=1",
                                              "BreakPagesMethod=2",
                                              "BreakPagesEvery=200",
                                              "BreakPagesAfter=10",
                                              "BreakPagesAfterPattern= Page = 'x' \\ \"y\" ",
                                              "BreakPagesBefore=3",
                                              "BreakPagesBeforePattern=caf\xE9",
                                              "LimitHeaders=1",
                                              "MaxHeaders=0",
                                              "LimitFooters=1",
                                              "MaxFooters=7"};
    std::vector<std::string> arguments = {"options"};
    for (const std::string& assignment : changed) {
        // Each assignment needs its own --set.
        arguments.insert(arguments.end(), {"--set", assignment});
    }
    SRun set = Run(arguments);
    ASSERT_EQ(set.iExit, 0) << set.szErr;
    EXPECT_EQ(ShownOptions(), changed);

    ASSERT_EQ(Run({"options", "--reset"}).iExit, 0);
    EXPECT_EQ(ShownOptions(), DEFAULTS);
}

TEST_F(OptionsCommandTest, BadValuesChangeNothing)
{
    // Three ways to fail: a value out of range, an unknown name after a valid assignment, and an
    // assignment with no '='.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"options", "--set", "BreakPagesMethod=4"},
          {"options", "--set", "MaxHeaders=1", "--set", "NoSuchOption=1"},
          {"options", "--set", "LimitHeaders"}}) {
        SRun run = Run(arguments);
        EXPECT_EQ(run.iExit, 2) << arguments.back();
        EXPECT_THAT(run.szErr, HasSubstr("kapmaker options: ")) << arguments.back();
    }
    // No settings file exists afterwards, so even the valid MaxHeaders=1 in the second case was
    // not applied.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "hives/HKCU.reg"));
    EXPECT_EQ(Run({"options", "--set", "BreakPagesMethod=4"}).szErr,
              "kapmaker options: BreakPagesMethod is a number from 0 to 3, not '4'\n");
}

TEST_F(OptionsCommandTest, ConcurrentProcessesKeepBothValues)
{
    // Each round uses new values (round 3 sets 103 and 3), so a value left over from an earlier
    // round cannot satisfy the check.
    for (int round = 0; round < 10; ++round) {
        std::string every = "BreakPagesEvery=" + std::to_string(100 + round);
        std::string from = "NumberPagesFrom=" + std::to_string(round);
        SRun first, second;
        // One run goes on a thread while the other runs here, so two processes set different
        // options at about the same time. Both values must appear afterwards, so neither write may
        // overwrite the other.
        std::thread other([&] { first = Run({"options", "--set", every}); });
        second = Run({"options", "--set", from});
        other.join();
        ASSERT_EQ(first.iExit, 0) << first.szErr;
        ASSERT_EQ(second.iExit, 0) << second.szErr;
        std::vector<std::string> shown = ShownOptions();
        EXPECT_THAT(shown, testing::Contains(every)) << round;
        EXPECT_THAT(shown, testing::Contains(from)) << round;
    }
}

TEST_F(OptionsCommandTest, WritesTheRunLogWhenLoggingIsOn)
{
    std::filesystem::create_directories(m_dir / "hives");
    // Stores LoggingOn in the hive file before the program starts, in the same registry-export
    // form that SetSetting writes.
    kaptest::WriteFile(m_dir / "hives/HKCU.reg",
                       "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Verbatix\\ActiveKAPMaker\\Settings]\n"
                       "\"LoggingOn\"=\"0\"\n");
    ASSERT_EQ(Run({"options"}).iExit, 0);
    // The runner points TEMP at the test's tmp folder, which is where the run log is expected.
    std::string log = ReadFile(m_dir / "tmp/ActiveKAPMaker.log");
    EXPECT_THAT(log, HasSubstr("*** Logging ON ***"));
    EXPECT_THAT(log, HasSubstr("CActiveKapM CActiveKapMakerApp::InitInstance() has completed"));
    // The closing marker must be the last line, so nothing is logged after logging stops.
    EXPECT_THAT(log, testing::EndsWith("*** Logging OFF ***\n"));
}

// The HTML import log names the page-length stage that ran, which shows the options the importer got.
TEST_F(OptionsCommandTest, ImportAppliesStoredOptionsAndItsOwnOptionsWin)
{
    std::string sample = kaptest::SamplePath("Deposition of Jane Roe.txt");
    std::string log = m_dir / "import-log.html";
    // Runs an import that writes its HTML log to one fixed file and returns that file's text after
    // the run.
    auto importLog = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"import", sample, "--log", log};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        SRun run = Run(arguments);
        EXPECT_EQ(run.iExit, 0) << run.szErr;
        return ReadFile(log);
    };
    const std::string estimating = "Estimating the most likely page length";
    const std::string told = "we've been told that all pages are ";

    // With the stored options ignored, the importer estimates the page length.
    EXPECT_THAT(importLog({"--no-stored-options"}), HasSubstr(estimating));
    EXPECT_THAT(importLog({}), testing::Not(HasSubstr(estimating)));  // stored default: automatic page breaks

    ASSERT_EQ(Run({"options", "--set", "BreakPagesMethod=1", "--set", "BreakPagesEvery=30"}).iExit, 0);
    // Stored method 1 with 30 lines: the log reports the fixed page length instead of estimating
    // one.
    EXPECT_THAT(importLog({}), HasSubstr(told + "30 lines long"));
    // A --page-length on the command line wins over the stored 30.
    EXPECT_THAT(importLog({"--page-length", "40"}), HasSubstr(told + "40 lines long"));
    // Even with stored method 1, --no-page-length-estimate keeps the fixed-length message out of
    // the log.
    EXPECT_THAT(importLog({"--no-page-length-estimate"}), testing::Not(HasSubstr(told)));
}

}  // namespace
