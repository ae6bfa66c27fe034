/*
 * Tests the `match` command from end to end. Each test runs the built program on the sample
 * deposition with one --exhibit group per exhibit file, then checks the printed text or JSON and
 * the exit status. The fixture appends argument groups after the transcript path, so an option
 * such as --json can be passed as a group of its own.
 */
#include "apps/KapmakerRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using kaptest::SamplePath;
using testing::HasSubstr;
using testing::Not;

namespace {

// Runs the built `kapmaker match` on the sample deposition.
class MatchCommandTest : public kaptest::KapmakerTest {
protected:
    using Arguments = std::vector<std::string>;

    static Arguments Exhibit(const std::string& file, const std::string& names = "")
    {
        // Gives "--exhibit <path>" or, with names, "--exhibit <path>=<names>"; the calls below
        // separate names with '|', e.g. "Exhibit 7|Ex. 7".
        return {"--exhibit", SamplePath("Exhibits/" + file) + (names.empty() ? "" : "=" + names)};
    }

    int Match(const std::vector<Arguments>& groups)
    {
        Arguments arguments = {"match", SamplePath("Deposition of Jane Roe.txt")};
        // Groups are appended in the order given, so the command receives the exhibits in the
        // order the test lists them.
        for (const Arguments& group : groups) arguments.insert(arguments.end(), group.begin(), group.end());
        return Run(arguments);
    }
};

TEST_F(MatchCommandTest, ListsEveryExhibitWithItsHitsByPageAndLine)
{
    // The first exhibit takes its name from its file. The second gets two names: the first heads
    // its entry and the rest go on an "also named" line.
    ASSERT_EQ(Match({Exhibit("Exhibit 1.pdf"), Exhibit("Exhibit 6.jpg", "Exhibit 7|Ex. 7")}), 0) << err;
    EXPECT_THAT(out, HasSubstr("Exhibit 1  (" + SamplePath("Exhibits/Exhibit 1.pdf") +
                               ")  [10 matches]\n"
                               "  3:8  Exhibit 1  Document                  5\n"
                               "  4:20  (Exhibit 1 was marked for identification.)\n"
                               "  4:21  Q.   I am handing you what has been marked as Exhibit 1. Do\n"));
    EXPECT_THAT(out, HasSubstr("  24:8  Q.   Looking again at Exhibit 1, before meeting schedule\n"));
    // The deposition mentions only Exhibit 7-A, which is no mention of Exhibit 7.
    EXPECT_THAT(out, HasSubstr("Exhibit 7  (" + SamplePath("Exhibits/Exhibit 6.jpg") +
                               ")  [0 matches]\n  also named: Ex. 7\n"));
    // The total is Exhibit 1's ten hits, because Exhibit 7 has none.
    EXPECT_THAT(out, HasSubstr("Total: 10 matches\n"));
}

TEST_F(MatchCommandTest, PrintsJsonForScripts)
{
    ASSERT_EQ(Match({Exhibit("Exhibit 5.tif", "Exhibit 5|Ex 5"), {"--json"}}), 0) << err;
    EXPECT_THAT(
        out,
        HasSubstr(
            "\"exhibits\": [{\"id\": 1, \"primary\": \"Exhibit 5\", \"names\": [\"Exhibit 5\", "
            "\"Ex 5\"], \"file\": \"" +
            SamplePath("Exhibits/Exhibit 5.tif") +
            "\", \"hits\": [{\"page\": \"3\", \"line\": \"12\", \"citation\": \"3:12\", \"name\": \"exhibit 5\", "
            "\"text\": \"Exhibit 5  Document                  9\"}, "));
    EXPECT_THAT(
        out,
        HasSubstr(
            "{\"page\": \"9\", \"line\": \"15\", \"citation\": \"9:15\", \"name\": \"exhibit 5\", \"text\": \"Q.   I am "
            "handing you what has been marked as Exhibit 5. Do\"}"));
    EXPECT_THAT(out, testing::EndsWith("], \"total\": 4}\n"));
}

TEST_F(MatchCommandTest, RefusesATakenNameAndAMissingFile)
{
    // Names are compared without regard to case, so 'EXHIBIT 1' clashes with the name the first
    // file got. The run exits with status 2 before any match is printed.
    EXPECT_EQ(Match({Exhibit("Exhibit 1.pdf"), Exhibit("Exhibit 2.pdf", "Exhibit 2|EXHIBIT 1")}), 2);
    EXPECT_EQ(err, "kapmaker match: the name 'EXHIBIT 1' of exhibit '" +
                       SamplePath("Exhibits/Exhibit 2.pdf") + "' is already a name of exhibit '" +
                       SamplePath("Exhibits/Exhibit 1.pdf") + "'\n");
    EXPECT_THAT(out, Not(HasSubstr("matches")));

    // An exhibit file that cannot be read also gives status 2.
    EXPECT_EQ(Match({Exhibit("Exhibit 9.pdf")}), 2);
    EXPECT_THAT(err, HasSubstr("cannot read exhibit file '" + SamplePath("Exhibits/Exhibit 9.pdf") + "'"));
}

}  // namespace
