/*
 * Feeds the NSW reader small transcript files and checks the speech items, counts and log lines it
 * produces. Text before the day line is dropped, each page-marker line becomes a page break
 * followed by footer items up to the next form feed, and input without a day line fails with 15.
 */
#include "importer/ImporterTestSupport.h"
#include "importer/readers/NswReader.h"
#include "importer/readers/Readers.h"

#include <gtest/gtest.h>

namespace {

using importertest::SDomFixture;
using Items = std::vector<std::string>;

TEST(NswReader, PageMarkersBecomeBreaksWithTheirFooters)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(
        dir / "t.txt",
        "preamble\r\n<DAY 1>\r\nHIS HONOUR: Yes.\r\n .12/3/2004\r\nTranscript page 1\r\n"
        "\fMR SMITH: Thank you.\r\nQ. Next\x01line\r\n .12/3/2004\r\n\f \r\nlast\r\n\x1a ignored");
    SDomFixture f;
    f.state.szInputPath = dir / "t.txt";
    ASSERT_TRUE(f.log.Open(dir / "log.html"));
    EXPECT_EQ(ReadNsw(f.dom, f.state, f.log), 0);
    // After the skeleton break comes an empty line where the day line stood; \x01 turns into a
    // space and everything after \x1a is dropped.
    EXPECT_EQ(importertest::SpeechItems(f.dom),
              (Items{"P", "L:", "L:HIS HONOUR: Yes.", "P", "F: .12/3/2004", "F:Transcript page 1",
                     "L:MR SMITH: Thank you.", "L:Q. Next line", "P", "F: .12/3/2004", "L:last"}));
    // Two marker lines give two pages, and the line count matches the five L items.
    EXPECT_EQ(f.state.iPageCount, 2);
    EXPECT_EQ(f.state.iLineCount, 5);
    f.log.Close();
    std::string log = kaptest::ReadFile(dir / "log.html");
    EXPECT_NE(log.find("<p>Building a NSW document (<DAY 1>)</p>"), std::string::npos);
    EXPECT_NE(log.find("<p>Bad chararacter (ASCII 1) on line 5</p>"), std::string::npos);
}

TEST(NswReader, FileWithoutADayLineIsABadTranscript)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "t.txt", "no day here\n<DA\n");
    SDomFixture f;
    f.state.szInputPath = dir / "t.txt";
    EXPECT_EQ(ReadNsw(f.dom, f.state, f.log), 15);
    EXPECT_EQ(f.state.szErrorText, "Bad NSW transcript");
    f.state.szInputPath = dir / "missing.txt";
    // A missing file fails with the same code as a file without a day line.
    EXPECT_EQ(ReadNsw(f.dom, f.state, f.log), 15);
}

TEST(NswReader, PageMarkerPattern)
{
    struct SCase {
        const char* line;
        bool marker;
    } cases[] = {{" .12/3/2004", true}, {".1/2/3", true},  {"  . 1/ 2/ 3 tail", true},
                 {"1/2/3", false},      {" .12/3", false}, {"x.1/2/3", false}};
    // A marker needs a dot before a three-part date, with only spaces before the dot; spaces after
    // the dot and slashes and trailing text are allowed.
    for (const SCase& c : cases) {
        EXPECT_EQ(IsNswPageMarker(c.line), c.marker) << c.line;
    }
}

}  // namespace
