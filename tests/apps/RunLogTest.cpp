/*
 * With the LoggingOn setting on, runs six commands one after another and reads the run log under
 * Tmp() after each. The same file must then hold exactly one ON and one OFF marker and the
 * application's init message. Every line must be either a dated marker or a time-stamped entry, so
 * an interleaved or torn write fails the test. The OFF marker must be the last thing written.
 */
#include "apps/KapmakerRun.h"

#include <gmock/gmock.h>

#include <regex>
#include <sstream>

using kaptest::SamplePath;
using testing::HasSubstr;

namespace {

class RunLogTest : public kaptest::KapmakerTest {};

// Counts occurrences of what in text, advancing one character past each hit.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

}  // namespace

// One application object per process: with "LoggingOn" every command writes one run log, opened and closed
// once, in whole lines.
TEST_F(RunLogTest, EachCommandWritesOneRunLogOfWholeLines)
{
    SetSetting("LoggingOn", "1");
    const std::string transcript = SamplePath("Deposition of Jane Roe.txt");
    const std::string exhibit = SamplePath("Exhibits/Exhibit 1.pdf");
    // Either a dated ON or OFF marker, or a time followed by any text; regex_match must match the
    // whole line.
    const std::regex line(
        R"((\d\d/\d\d/\d\d \d\d:\d\d:\d\d \*\*\* Logging O(N|FF) \*\*\*)|(\d\d:\d\d:\d\d .*))");
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"create", transcript, "--exhibit", exhibit, "-o", Path("a.kap")},
             {"import", transcript},
             {"match", transcript, "--exhibit", exhibit},
             {"open", Path("a.kap"), "-d", Path("opened")},
             {"info", Path("a.kap")},
             {"options"}}) {
        SCOPED_TRACE(command[0]);
        ASSERT_EQ(Run(command), 0) << err;
        std::string log = kaptest::ReadFile(Tmp() + "/ActiveKAPMaker.log");
        // Since the same file is read after every command, exactly one of each marker means it
        // holds only that run's log.
        EXPECT_EQ(Count(log, "*** Logging ON ***"), 1u);
        EXPECT_EQ(Count(log, "*** Logging OFF ***"), 1u);
        EXPECT_THAT(log, HasSubstr("CActiveKapMakerApp::InitInstance() has completed"));
        std::istringstream lines(log);
        for (std::string text; std::getline(lines, text);)
            EXPECT_TRUE(std::regex_match(text, line)) << "a torn line: " << text;
        // "*** Logging OFF ***" plus its newline is 20 bytes, so the marker must end the file.
        EXPECT_EQ(log.rfind("*** Logging OFF ***\n"), log.size() - 20) << "the logger closes last";
    }
}
