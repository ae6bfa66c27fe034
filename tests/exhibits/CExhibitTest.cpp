/*
 * Checks a single CExhibit: its name list of one primary name and alternates, the hits recorded
 * against it, and the file information read from disk. MakeExhibit builds exhibit 1 for
 * /docs/a.pdf with the given names, the first becoming primary. HitFor makes a hit that carries
 * only a pattern. Adding names trims them and rejects duplicates ignoring case, while deleting,
 * renaming and marking names as expanded look names up exactly.
 */
#include "exhibits/CExhibit.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using exhibit_test::CRecordingLogger;

namespace {

CExhibit MakeExhibit(ILogger* logger, std::initializer_list<const char*> names)
{
    CExhibit exhibit(logger, 1, "/docs", "a.pdf");
    for (const char* name : names) {
        exhibit.AddName(name);
    }
    return exhibit;
}

CExhibitHit HitFor(const char* pattern)
{
    CExhibitHit hit;
    // The patterns used here are at most 255 characters long.
    std::strcpy(hit.pat, pattern);
    return hit;
}

}  // namespace

TEST(CExhibit, AddNameTrimsRejectsDuplicatesIgnoringCaseAndLogs)
{
    CRecordingLogger log;
    CExhibit exhibit = MakeExhibit(&log, {"  Exhibit 5 \t"});
    EXPECT_EQ(exhibit.GetPrimaryName(), "Exhibit 5");
    // Case-only duplicates and blank names are refused without a log line; only the two accepted
    // names are logged.
    EXPECT_FALSE(exhibit.AddName("EXHIBIT 5"));
    EXPECT_FALSE(exhibit.AddName("   "));
    EXPECT_TRUE(exhibit.AddName("Ex 5"));
    EXPECT_TRUE(exhibit.HasName("ex 5"));
    EXPECT_TRUE(exhibit.HasAlternateName("EX 5"));
    EXPECT_FALSE(exhibit.HasAlternateName("exhibit 5"));
    EXPECT_EQ(log.m_lines, (std::vector<std::string>{"CExhibit: Add primary name 'Exhibit 5'",
                                                     "CExhibit: Add alternate name 'Ex 5'"}));
}

TEST(CExhibit, DeletingThePrimaryNamePromotesTheNextAndTheLastLeavesNone)
{
    CRecordingLogger log;
    CExhibit exhibit = MakeExhibit(&log, {"A", "B", "C"});
    // Deleting the primary name promotes the next name in order.
    EXPECT_TRUE(exhibit.DeleteName("A"));
    EXPECT_EQ(exhibit.GetPrimaryName(), "B");
    EXPECT_EQ(exhibit.GetNameList(), (std::vector<std::string>{"B", "C"}));
    EXPECT_TRUE(log.Has("CExhibit: Deleted primary name 'A'"));

    EXPECT_TRUE(exhibit.DeleteName("C"));
    EXPECT_TRUE(log.Has("CExhibit: Deleted alternate name 'C'"));
    EXPECT_TRUE(exhibit.DeleteName("B"));
    EXPECT_EQ(exhibit.GetPrimaryName(), "");
    EXPECT_EQ(exhibit.GetNameCount(), 0);
}

TEST(CExhibit, LookupsOfExistingEntriesCompareExactly)
{
    CRecordingLogger log;
    CExhibit exhibit = MakeExhibit(&log, {"Exhibit 1", "Ex 1"});
    // Each name differs from a stored one only in case, so all four calls fail.
    EXPECT_FALSE(exhibit.DeleteName("exhibit 1"));
    EXPECT_FALSE(exhibit.RenameName("EX 1", "Ex. 1"));
    EXPECT_FALSE(exhibit.SetNameExpanded("ex 1", true));
    EXPECT_FALSE(exhibit.IsNameExpanded("ex 1"));
    EXPECT_TRUE(log.Has("CExhibit: Can't delete exhibit name 'exhibit 1' - not in list"));
    EXPECT_TRUE(log.Has("CExhibit: Failed to update exhibit name from 'EX 1' to 'Ex. 1'"));
    EXPECT_TRUE(log.Has("CExhibit: Failed to record name 'ex 1' as expanded"));
    EXPECT_TRUE(log.Has("CExhibit: Name 'ex 1' was not found"));

    EXPECT_TRUE(exhibit.SetNameExpanded("Ex 1", true));
    EXPECT_TRUE(exhibit.IsNameExpanded("Ex 1"));
    EXPECT_TRUE(log.Has("CExhibit: Successfully recorded name 'Ex 1' as expanded"));
    EXPECT_TRUE(exhibit.RenameName("Exhibit 1", " Exhibit One"));
    EXPECT_EQ(exhibit.GetPrimaryName(), " Exhibit One");  // kept as given: the dialogs check names first
    EXPECT_TRUE(log.Has("CExhibit: Updated exhibit name from 'Exhibit 1' to ' Exhibit One'"));
}

TEST(CExhibit, AlternateNamesAreWalkedInOrderPassingThePrimary)
{
    CExhibit exhibit = MakeExhibit(nullptr, {"P", "A1", "A2"});
    exhibit.DeleteName("P");  // A1 becomes the primary name
    exhibit.AddName("A3");
    // The alternate walk skips the current primary A1, and the copy carries the same names, so its
    // walk also starts at A2.
    EXPECT_EQ(exhibit.GetFirstAlternateName(), "A2");
    EXPECT_EQ(exhibit.GetNextAlternateName(), "A3");
    EXPECT_EQ(exhibit.GetNextAlternateName(), "");
    CExhibit copy = exhibit;
    EXPECT_EQ(copy.GetFirstAlternateName(), "A2");
}

TEST(CExhibit, HitsForANameIgnoreCaseAndLongNamesCompareByTheStoredPart)
{
    CExhibit exhibit = MakeExhibit(nullptr, {"Exhibit 1"});
    std::string longName(300, 'x');
    exhibit.AddHit(HitFor("exhibit 1"));
    exhibit.AddHit(HitFor("ex 1"));
    exhibit.AddHit(HitFor(longName.substr(0, 255).c_str()));
    exhibit.AddHit(HitFor("exhibit 1"));
    std::vector<CExhibitHit> hits{HitFor("stale")};
    // GetHitsForName replaces the vector's contents: the stale entry is gone and the two "exhibit
    // 1" hits match ignoring case.
    exhibit.GetHitsForName("EXHIBIT 1", hits);
    EXPECT_EQ(hits.size(), 2u);
    // The 300-character name matches the hit that holds its first 255 characters.
    exhibit.GetHitsForName(longName, hits);
    EXPECT_EQ(hits.size(), 1u);
    exhibit.ClearHits();
    EXPECT_EQ(exhibit.GetHitCount(), 0);
}

TEST(CExhibit, FileInfoComesFromTheFileAndIsEmptyWithoutOne)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "ex.pdf", "12345");
    // The directory loses surrounding spaces and trailing slashes, and the file name loses its
    // spaces.
    CExhibit exhibit(nullptr, 1, " " + dir.Path().string() + "// ", " ex.pdf ");
    EXPECT_EQ(exhibit.GetDirectory(), dir.Path().string());
    EXPECT_EQ(exhibit.GetFileName(), "ex.pdf");
    EXPECT_TRUE(exhibit.RefreshFileInfo());
    EXPECT_EQ(exhibit.GetFileSize(), 5);
    EXPECT_EQ(exhibit.GetFileTime().size(), 24u);  // "Wed Jun 30 21:49:08 1993"
    EXPECT_TRUE(exhibit.IsReadable());

    // Pointing at a missing file leaves size zero, time empty and the file unreadable.
    exhibit.SetPath(dir / "missing.pdf");
    EXPECT_EQ(exhibit.GetFullPath(), dir / "missing.pdf");
    EXPECT_EQ(exhibit.GetFileSize(), 0);
    EXPECT_EQ(exhibit.GetFileTime(), "");
    EXPECT_FALSE(exhibit.IsReadable());

    // A bare file name with no directory makes RefreshFileInfo fail.
    exhibit.SetPath("nofolder.pdf");
    EXPECT_FALSE(exhibit.RefreshFileInfo());
}
