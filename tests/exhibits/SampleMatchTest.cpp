/*
 * Imports the bundled deposition sample, matches three exhibits against its text, and checks each
 * exhibit's hits as "page:line" labels. The order matters: the import must finish before the
 * reader is built on the importer, and LoadTranscriptText must succeed before MatchExhibits
 * records hits into the list's exhibits.
 */
#include "exhibits/CExhibitList.h"
#include "exhibits/CExhibitMatcher.h"
#include "formats/CImporterTextReader.h"
#include "importer/CImporter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Uses the page and line names stored in each hit, so the result reads the way the sample prints
// them.
std::vector<std::string> PageLines(const CExhibit& exhibit)
{
    std::vector<std::string> places;
    for (const CExhibitHit& hit : exhibit.GetHits()) {
        places.push_back(std::string(hit.pageName) + ":" + hit.lineName);
    }
    return places;
}

// The places were read off the sample by hand: the page number at the top of each page, the line number
// at the start of each line.
TEST(SampleMatch, FindsTheMentionsOfTheDepositionByPageAndLine)
{
    CImporter importer;
    ASSERT_EQ(importer.Import(kaptest::SamplePath("Deposition of Jane Roe.txt").c_str(), "", "", "", nullptr,
                              nullptr),
              0)
        << importer.GetErrorText();
    CExhibitList list(nullptr);
    list.AddExhibit("/d", "Exhibit 1.pdf", {"Exhibit 1", "Ex. 1"}, "", false);
    list.AddExhibit("/d", "Exhibit 7.pdf", {"Exhibit 7"}, "", false);
    list.AddExhibit("/d", "Exhibit 7-A.pdf", {"Exhibit 7-A"}, "", false);

    CImporterTextReader reader(&importer, nullptr);
    CExhibitMatcher matcher(nullptr);
    ASSERT_TRUE(matcher.LoadTranscriptText(reader, 1));
    matcher.MatchExhibits(list);

    const std::vector<CExhibit>& exhibits = list.GetExhibits();
    EXPECT_EQ(PageLines(exhibits[0]), (std::vector<std::string>{"3:8", "4:20", "4:21", "5:16", "5:23", "6:3",
                                                                "7:6", "10:6", "18:13", "24:8"}));
    // "Exhibit 7" gets no hits even though "Exhibit 7-A" has several, so the longer name's
    // mentions are not counted for the shorter one.
    EXPECT_EQ(PageLines(exhibits[1]), std::vector<std::string>{});
    EXPECT_EQ(PageLines(exhibits[2]),
              (std::vector<std::string>{"3:14", "11:12", "11:13", "20:22", "25:6", "37:2"}));
}

}  // namespace
