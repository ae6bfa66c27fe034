/*
 * Tests the page-sequence checks. CheckPageSequence gets lists of SPageFacts built from page
 * numbers or line counts. Texts flattens its warnings into "kind: text" strings, so each table
 * case compares one vector. The tables cover numbering (missing, jump, backwards, repeat, roman
 * front matter) and page length against the usual length. Two more tests run a real import through
 * MakeTranscriptImporter and CheckImportedPages: a generated deposition must yield a jump and a
 * cut-lines warning, and the bundled samples must yield none.
 */
#include "workspace/PageWarnings.h"

#include "control/ITranscriptImporter.h"
#include "importer/TranscriptImporterFactory.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

// Pages of 25 lines numbered as given ("" for a page without a number).
std::vector<SPageFacts> Numbered(const std::vector<std::string>& numbers)
{
    std::vector<SPageFacts> pages;
    // Every page gets the same 25 lines, so the length checks have nothing to flag and only the
    // numbering can raise a warning, as the empty expectations for in-order lists confirm.
    for (const std::string& number : numbers) pages.push_back({number, 25});
    return pages;
}

// Puts the kind name before each text so one comparison checks both kind and wording; the order is
// the order CheckPageSequence returned them in.
std::vector<std::string> Texts(const std::vector<SPageWarning>& warnings)
{
    std::vector<std::string> texts;
    for (const SPageWarning& warning : warnings)
        texts.push_back(std::string(PageWarningKindName(warning.eKind)) + ": " + warning.szText);
    return texts;
}

TEST(PageWarnings, PageNumbers)
{
    // Positions in the expected texts are 1-based ordinals within the list: for 1, 2, 4, 5 the
    // jump lands on the 3rd page. At most three cases are spelled out. The list 1, 3, 5, 7, 9, 11
    // has five jumps, so three are named and "2 more" covers the rest. Thirteen unnumbered pages
    // read "the 1st, 2nd, 3rd and 10 more".
    struct Case {
        const char* name;
        std::vector<std::string> numbers;
        std::vector<std::string> warnings;
    } cases[] = {
        {"in order", {"1", "2", "3", "4"}, {}},
        {"roman front matter, then arabic", {"i", "ii", "iii", "1", "2", "3"}, {}},
        {"a missing number takes the place of the number between",
         {"1", "", "3", "4"},
         {"missing: pages without a page number: the 2nd"}},
        {"a number that is no number is not compared", {"1", "2", "2A", "3", "4"}, {}},
        {"jump",
         {"97", "98", "16610", "16611"},
         {"jump: page numbers jump: from 98 to 16610 at the 3rd page"}},
        {"a page left out is a jump too",
         {"1", "2", "4", "5"},
         {"jump: page numbers jump: from 2 to 4 at the 3rd page"}},
        {"backwards and a repeat",
         {"10", "11", "3", "4", "4"},
         {"backwards: page numbers go backwards: from 11 to 3 at the 3rd page",
          "repeat: page numbers repeat: 4 at the 5th page"}},
        {"roman numbers out of order",
         {"i", "iii", "ii", "1"},
         {"jump: page numbers jump: from i to iii at the 2nd page",
          "backwards: page numbers go backwards: from iii to ii at the 3rd page"}},
        {"the first cases and how many more",
         {"1", "3", "5", "7", "9", "11"},
         {"jump: page numbers jump: from 1 to 3 at the 2nd page, from 3 to 5 at the 3rd page, from 5 to 7 at the "
          "4th page and 2 more"}},
        {"11th, 12th and 13th",
         {"", "", "", "", "", "", "", "", "", "", "", "", "", "14"},
         {"missing: pages without a page number: the 1st, 2nd, 3rd and 10 more"}},
    };
    // The case name is streamed into the failure message so a mismatch says which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(Texts(CheckPageSequence(Numbered(c.numbers))), c.warnings) << c.name;
}

TEST(PageWarnings, PageLengths)
{
    // With a usual length of 25, pages of 12 and 38 lines are flagged while 13 and 37 are not. A
    // short last page, a list of only three pages and a usual length of 4 raise nothing.
    struct Case {
        const char* name;
        std::vector<int> lines;
        std::vector<std::string> warnings;
    } cases[] = {
        {"even pages, a short last page", {25, 25, 25, 25, 3}, {}},
        {"a short page and a long one",
         {25, 25, 12, 25, 38, 25},
         {"short: pages much shorter than the usual 25 lines: page 3 (12 lines)",
          "long: pages much longer than the usual 25 lines: page 5 (38 lines)"}},
        {"just within", {25, 25, 13, 37, 25}, {}},
        {"too few pages to know the usual length", {25, 2, 25}, {}},
        {"short usual pages say nothing", {4, 4, 1, 4, 4}, {}},
    };
    for (const Case& c : cases) {
        std::vector<SPageFacts> pages;
        // Pages are numbered 1, 2, 3 in order so only line counts can raise warnings; the expected
        // texts use these 1-based numbers, e.g. page 3 (12 lines).
        for (std::size_t i = 0; i < c.lines.size(); ++i) pages.push_back({std::to_string(i + 1), c.lines[i]});
        EXPECT_EQ(Texts(CheckPageSequence(pages)), c.warnings) << c.name;
    }
}

// A deposition of 25-line pages with the page number at the top right of each page.
std::string Deposition(const std::vector<int>& pageNumbers, const std::string& longLine = "")
{
    // Each page is a number pushed right by 70 spaces, a blank line, 25 numbered lines, then a
    // blank line and a form feed that joins the start of the next page's number line.
    std::string text;
    for (int number : pageNumbers) {
        text += std::string(70, ' ') + std::to_string(number) + "\n\n";
        for (int line = 1; line <= 25; ++line) {
            std::string words =
                line == 3 && !longLine.empty() ? longLine : "     Q.   And what happened then?";
            // Line numbers below 10 get a leading space so every line number fills two columns.
            text += (line < 10 ? " " : "") + std::to_string(line) + words + "\n";
        }
        text += "\n\f";
    }
    return text;
}

TEST(PageWarnings, AnImportWhosePageNumbersJumpAndWhoseLinesWereCut)
{
    kaptest::TempDir dir;
    const std::string path = dir / "jump.txt";
    // Each page takes 28 source lines (number, blank, 25 lines, blank), and the long line is the
    // 5th of them. So the six cut lines sit at 5, 33, 61, 89, 117 and 145; 3 spaces plus 200 x's
    // is well over 130.
    kaptest::WriteFile(path, Deposition({96, 97, 98, 16610, 16611, 16612}, "   " + std::string(200, 'x')));
    std::unique_ptr<ITranscriptImporter> importer = MakeTranscriptImporter();
    importer->SetMaxLineLength(130);
    // Import returns 0 on success; otherwise the importer's own error text is printed with the
    // failure.
    ASSERT_EQ(importer->Import(path.c_str(), "", "", "", nullptr, nullptr), 0) << importer->GetErrorText();
    // The jump is at the 4th page because 96, 97, 98 are in order and 16610 follows 98.
    EXPECT_THAT(
        Texts(CheckImportedPages(*importer)),
        ElementsAre("jump: page numbers jump: from 98 to 16610 at the 4th page",
                    "cut-lines: 6 lines longer than 130 characters cut (source lines 5, 33, 61, 89, 117, "
                    "145)"));
}

TEST(PageWarnings, NoneOnTheSamples)
{
    // Every bundled sample, including roman front matter, timestamps and blank-line pages, must
    // import and raise no warning at all.
    for (const char* sample : {"Deposition of Jane Roe.txt", "Deposition of John Roe (timestamps).txt",
                               "Deposition of Mary Major (blank-line pages).txt",
                               "Deposition of Richard Miles (roman front matter).txt", "NSW hearing.txt"}) {
        std::unique_ptr<ITranscriptImporter> importer = MakeTranscriptImporter();
        // The same 130-character limit as the jump test, so a line cut in any sample would show as
        // a cut-lines warning.
        importer->SetMaxLineLength(130);
        const std::string path = kaptest::SamplePath(sample);
        ASSERT_EQ(importer->Import(path.c_str(), "", "", "", nullptr, nullptr), 0) << sample;
        EXPECT_THAT(Texts(CheckImportedPages(*importer)), ElementsAre()) << sample;
    }
}

}  // namespace
