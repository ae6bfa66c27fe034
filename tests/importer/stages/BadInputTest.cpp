/*
 * Feeds odd transcripts through a full CImporter run. Each table case is written to a temporary
 * file and imported with an output DOM and log. It is then checked for its result code, for its
 * page count where one is given, and for a log that was closed even after a failure. Two further
 * tests pin the importer's line limit and a missing input file.
 */
#include "importer/ImporterTestSupport.h"

#include <gtest/gtest.h>

// Odd and hostile plain-text transcripts through the whole pipeline: each imports, or fails with the
// importer's own code and text, and never crashes.

namespace {

// One case: its name, the text to import, the expected result code and the expected page count.
struct SBadInputCase {
    const char* szName;
    std::string content;
    int iResult;
    int iPages;  // -1: not checked
};

// Reserves the final size up front; a count of zero gives an empty string.
std::string Repeat(const std::string& line, int times)
{
    std::string text;
    text.reserve(line.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

// Pages of numbered lines, each followed by a form feed (which the reader makes a line of its own).
std::string NumberedPages(int pages, const char* eol, int linesPerPage = 25)
{
    std::string text;
    for (int page = 0; page < pages; ++page) {
        for (int line = 1; line <= linesPerPage; ++line) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%2d  Q. Line %d.%s", line, line, eol);
            text += buffer;
        }
        // A form feed closes every page, the last one included.
        text += "\f";
    }
    return text;
}

class BadInputTest : public ::testing::TestWithParam<SBadInputCase> {};

TEST_P(BadInputTest, ImportsOrFailsWithItsCode)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "t.txt", GetParam().content);
    CImporter importer;
    // The log and DOM go into the temporary folder, the settings string is empty and the last two
    // pointer arguments are left null.
    const int result = importer.Import((dir / "t.txt").c_str(), (dir / "dom.xml").c_str(),
                                       (dir / "log.html").c_str(), "", nullptr, nullptr);
    EXPECT_EQ(result, GetParam().iResult) << importer.GetErrorText();
    if (GetParam().iPages >= 0) {
        EXPECT_EQ(importer.GetPageCount(), GetParam().iPages);
    }
    // The log's closing tags must be written whatever the result.
    EXPECT_NE(kaptest::ReadFile(dir / "log.html").find("</body>\n</html>\n"), std::string::npos);
}

// Case names become test names. An empty file is the only case expected to fail, with code 70, and
// -1 skips the page check.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    testing::Values(
        SBadInputCase{"EmptyIsRefused", "", 70, 0},
        SBadInputCase{"OnePage", Repeat("Just a few words.\n", 10), 0, 1},
        SBadInputCase{"NoLineNumbersNoPageNumbers", Repeat("The witness spoke at some length.\n", 3000), 0,
                      -1},
        SBadInputCase{"EveryLineBlank", Repeat("   \n", 5000), 0, -1},
        SBadInputCase{"OnlyPunctuation", Repeat("--- ... ,,, ;;; ***\n", 2000), 0, -1},
        SBadInputCase{"FormFeedFollowedByText", "page one\n\fpage two\n" + Repeat("more\n", 100), 0, 2},
        SBadInputCase{"EightBitCharacters", Repeat(" 1  Caf\xe9 \x80\xff \x01\x02 text\n", 500), 0, -1},
        SBadInputCase{"MixedLineEnds",
                      NumberedPages(3, "\r\n") + NumberedPages(3, "\n") + NumberedPages(3, "\r"), 0, -1},
        SBadInputCase{"OneLongLine", std::string(100000, 'x'), 0, 1},
        SBadInputCase{"FormFeedsOnly", std::string(500, '\f') + "\n\f\n\f\n", 0, -1},
        SBadInputCase{"LineNumbersOnly", Repeat("12\n13\n 1\n", 700), 0, -1}),
    [](const auto& info) { return info.param.szName; });

// The limit is 200000 lines. 8000 pages of 24 numbered lines and a form-feed line make 200000.
// Dropping the last form feed leaves 199999, and the empty line after the final newline brings it
// back to exactly 200000. Appending "x\ny" fills that empty line and adds one more, giving 200001,
// which fails with code 35.
TEST(BadInputLimits, TwoHundredThousandLinesImportAndOneMoreIsRefused)
{
    kaptest::TempDir dir;
    CImporter importer;
    std::string lines = NumberedPages(8000, "\n", 24);
    lines.pop_back();  // 8000 pages of 24 lines and a form feed, less the last form feed, and the empty last
                       // line
    kaptest::WriteFile(dir / "max.txt", lines);
    ASSERT_EQ(importer.Import((dir / "max.txt").c_str(), "", "", "", nullptr, nullptr), 0)
        << importer.GetErrorText();
    EXPECT_EQ(importer.GetPageCount(), 8000);
    kaptest::WriteFile(dir / "over.txt", lines + "x\ny");
    EXPECT_EQ(importer.Import((dir / "over.txt").c_str(), "", "", "", nullptr, nullptr), 35);
    EXPECT_STREQ(importer.GetErrorText(),
                 "Exception: The importer is configured to reject transcripts longer than 200000 lines");
}

TEST(BadInputLimits, MissingFileFailsCleanly)
{
    CImporter importer;
    // The path does not exist. Either success or code 23 is accepted; the test requires only that
    // the import returns.
    const int result = importer.Import("/nonexistent/transcript.txt", "", "", "", nullptr, nullptr);
    EXPECT_TRUE(result == 0 || result == 23) << importer.GetErrorText();
}

}  // namespace
