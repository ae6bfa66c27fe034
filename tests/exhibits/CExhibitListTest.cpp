/*
 * Checks the exhibit list and the natural name comparison that its sort uses. Fill builds lettered
 * exhibits and Order reads their primary names back in list order, so most tests state the list as
 * a string such as "ABCD". The tests cover naming and identifier assignment on add,
 * case-insensitive lookups by path and name, the iteration cursor, reordering through a table of
 * move cases, and the log lines that moves, removals and sorting write. CompareNatural is checked
 * in both argument orders.
 */
#include "exhibits/CExhibitList.h"
#include "exhibits/CompareNatural.h"
#include "exhibits/ExhibitTestSupport.h"

#include <gtest/gtest.h>

using exhibit_test::CRecordingLogger;

namespace {

// A list of exhibits a.pdf, b.pdf, ... with primary names A, B, ...; returns their identifiers.
std::vector<std::int32_t> Fill(CExhibitList& list, int count)
{
    std::vector<std::int32_t> ids;
    for (int i = 0; i < count; ++i) {
        std::string letter(1, static_cast<char>('A' + i));
        // Each letter names both the file and the primary name, so position i holds letter 'A'+i
        // until a move; four calls give A.pdf to D.pdf.
        ids.push_back(list.AddExhibitFile("/docs/" + letter + ".pdf", letter, false)->GetId());
    }
    return ids;
}

// Because Fill's names are one letter each, every position is one character and a result like
// "BCAD" reads directly as the order.
std::string Order(const CExhibitList& list)
{
    std::string order;
    for (const CExhibit& exhibit : list.GetExhibits()) {
        order += exhibit.GetPrimaryName();
    }
    return order;
}

}  // namespace

TEST(CExhibitList, AddExhibitNamesTheExhibitAndTakesIncreasingIdentifiers)
{
    CExhibitList list(nullptr);
    // Spaces are trimmed from the directory, file name and alias, and the directory loses its
    // trailing slash, as the checks below expect.
    CExhibit* byFile = list.AddExhibit(" /docs/ ", " Ex12.pdf", {}, "  alias ", true);
    EXPECT_EQ(byFile->GetPrimaryName(), "Ex12.pdf");
    EXPECT_EQ(byFile->GetDirectory(), "/docs");
    EXPECT_EQ(byFile->GetAlias(), "alias");
    EXPECT_TRUE(byFile->IsScanned());
    std::int32_t first = byFile->GetId();

    // The empty name and "exhibit 2", a case-only duplicate of the first name, are dropped,
    // leaving two names.
    CExhibit* named = list.AddExhibit("/docs", "b.pdf", {"Exhibit 2", "", "exhibit 2", "Ex 2"}, "", false);
    EXPECT_EQ(named->GetNameList(), (std::vector<std::string>{"Exhibit 2", "Ex 2"}));
    EXPECT_EQ(named->GetId(), first + 1);

    // Clear empties the list but does not restart identifiers: the next exhibit still gets a
    // number above first + 1.
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_GT(list.AddExhibitFile("/docs/c.pdf", "C", false)->GetId(), first + 1);
}

TEST(CExhibitList, LookupsIgnoreCaseAndSkipTheGivenExhibit)
{
    CExhibitList list(nullptr);
    CExhibit* a = list.AddExhibitFile("/Docs/A.pdf", "Exhibit A", false);
    std::int32_t aId = a->GetId();
    list.AddExhibitFile("/docs/b.pdf", "Exhibit B", false);
    // This path differs from A's only in case, so the lookups below treat it as the same file.
    CExhibit* again = list.AddExhibitFile("/docs/a.PDF", "Exhibit A2", false);
    std::int32_t againId = again->GetId();

    // FindEarlierSameFile only looks before the given exhibit, so the first of the pair finds
    // nothing.
    EXPECT_EQ(list.FindEarlierSameFile(*list.FindById(againId))->GetId(), aId);
    EXPECT_EQ(list.FindEarlierSameFile(*list.FindById(aId)), nullptr);
    EXPECT_EQ(list.FindByFilePath("/DOCS/a.pdf")->GetId(), aId);
    EXPECT_EQ(list.FindByFilePath("/docs/c.pdf"), nullptr);

    CExhibit* found = nullptr;
    // The exhibit passed in is skipped, so searching with A's path lands on the later case-variant
    // entry.
    EXPECT_TRUE(list.FindOtherByPath("/docs/A.pdf", list.FindById(aId), found));
    EXPECT_EQ(found->GetId(), againId);
    // Searching from the later entry must not report that entry itself: either nothing is found or
    // a different exhibit is.
    EXPECT_FALSE(list.FindOtherByPath("/docs/A.pdf", list.FindById(againId), found) &&
                 found->GetId() == againId);

    // A null exhibit skips nothing, so every exhibit's names count; passing A makes A's own name
    // not count.
    EXPECT_TRUE(list.IsNameUsedByOther("exhibit b", nullptr));
    EXPECT_FALSE(list.IsNameUsedByOther("EXHIBIT A", list.FindById(aId)));
    EXPECT_EQ(list.CountWithoutFile(), 0);
    // An exhibit with an empty directory counts as one without a file.
    list.AddExhibit("", "scan.tif", {"S"}, "", true);
    EXPECT_EQ(list.CountWithoutFile(), 1);
}

TEST(CExhibitList, LookupsLeaveTheIterationCursorAlone)
{
    CExhibitList list(nullptr);
    Fill(list, 3);
    // Reset plus one GetNext leaves the cursor on B; the name lookup in between must neither
    // advance nor rewind it.
    list.Reset();
    list.GetNext();
    list.IsNameUsedByOther("C", nullptr);
    EXPECT_EQ(list.GetNext()->GetPrimaryName(), "B");
    EXPECT_EQ(list.GetNext()->GetPrimaryName(), "C");
    EXPECT_EQ(list.GetNext(), nullptr);
}

// One row of the move table; moved, like target, may be -1 to stand for an identifier no exhibit
// has.
struct SMoveCase {
    const char* name;
    char op;  // b: before, a: after, t: top, m: bottom
    int moved;
    int target;  // index into the identifiers, -1 for an unknown identifier
    const char* expected;
};

class CExhibitListMoves : public testing::TestWithParam<SMoveCase> {};

TEST_P(CExhibitListMoves, Reorders)
{
    const SMoveCase& c = GetParam();
    CExhibitList list(nullptr);
    std::vector<std::int32_t> ids = Fill(list, 4);
    // 9999999 is far beyond any identifier that four adds hand out, so it names no exhibit.
    std::int32_t moved = c.moved < 0 ? 9999999 : ids[c.moved];
    std::int32_t target = c.target < 0 ? 9999999 : ids[c.target];
    switch (c.op) {
        case 'b':
            list.MoveExhibitBefore(moved, target);
            break;
        case 'a':
            list.MoveExhibitAfter(moved, target);
            break;
        case 't':
            list.MoveToTop(moved);
            break;
        default:
            list.MoveToBottom(moved);
            break;
    }
    EXPECT_EQ(Order(list), c.expected);
}

// Worked rows: moving B (1) after D (3) in ABCD gives ACDB, and moving B before itself ends the
// same way, with B last, just as an unknown target appends.
INSTANTIATE_TEST_SUITE_P(Table, CExhibitListMoves,
                         testing::Values(SMoveCase{"FirstAfterThird", 'a', 0, 2, "BCAD"},
                                         SMoveCase{"ThirdBeforeFirst", 'b', 2, 0, "CABD"},
                                         SMoveCase{"AfterLast", 'a', 1, 3, "ACDB"},
                                         SMoveCase{"BeforeItself", 'b', 1, 1, "ACDB"},
                                         SMoveCase{"UnknownTargetAppends", 'b', 0, -1, "BCDA"},
                                         SMoveCase{"UnknownMovedDoesNothing", 'a', -1, 0, "ABCD"},
                                         SMoveCase{"TopOfFirstStays", 't', 0, 0, "ABCD"},
                                         SMoveCase{"TopOfLast", 't', 3, 0, "DABC"},
                                         SMoveCase{"BottomOfLastStays", 'm', 3, 0, "ABCD"},
                                         SMoveCase{"BottomOfFirst", 'm', 0, 0, "BCDA"}),
                         [](const testing::TestParamInfo<SMoveCase>& info) { return info.param.name; });

TEST(CExhibitList, MovesAndRemovalsLog)
{
    CRecordingLogger log;
    CExhibitList list(&log);
    std::vector<std::int32_t> ids = Fill(list, 2);
    // The add-time log lines are dropped so that only moves and removals are compared.
    log.m_lines.clear();
    list.MoveExhibitAfter(ids[0], ids[1]);
    list.MoveExhibitBefore(12345678, ids[0]);
    EXPECT_TRUE(list.RemoveExhibit(ids[0]));
    // Removing an identifier that is already gone still returns true and logs the same line again;
    // the move lines name exhibits by file name, and the failed move logs its header before the
    // failure.
    EXPECT_TRUE(list.RemoveExhibit(ids[0]));
    EXPECT_EQ(log.m_lines,
              (std::vector<std::string>{
                  "CExhibitList: MoveExhibitAfter",
                  "CExhibitList: Found exhibit 'A.pdf' in list",
                  "CExhibitList: Found exhibit 'B.pdf' in list",
                  "CExhibitList: MoveExhibitBefore",
                  "CExhibitList: Failed to move exhibit",
                  "CExhibitList: Remove exhibit with ID " + std::to_string(ids[0]) + " from list of exhibits",
                  "CExhibitList: Remove exhibit with ID " + std::to_string(ids[0]) + " from list of exhibits",
              }));
    EXPECT_EQ(Order(list), "B");
}

TEST(CExhibitList, IsBeforeScansFromTheStart)
{
    CExhibitList list(nullptr);
    std::vector<std::int32_t> ids = Fill(list, 3);
    // The test expects true when an exhibit is compared with itself and false when the first
    // identifier is unknown.
    EXPECT_TRUE(list.IsBefore(ids[0], ids[2]));
    EXPECT_FALSE(list.IsBefore(ids[2], ids[0]));
    EXPECT_TRUE(list.IsBefore(ids[1], ids[1]));
    EXPECT_FALSE(list.IsBefore(9999999, ids[1]));
}

TEST(CExhibitList, SortIsNaturalAndStable)
{
    CRecordingLogger log;
    CExhibitList list(&log);
    // "exhibit 9" and "Exhibit 9" are equal to CompareNatural, so their logged order, which is
    // insertion order, shows that the sort is stable; "Exhibit 10" sorts after both by number.
    for (const char* name : {"Exhibit 10", "exhibit 9", "Exhibit 9", "Exhibit 1"}) {
        list.AddExhibit("/d", std::string(name) + ".pdf", {name}, "", false);
    }
    log.m_lines.clear();
    list.SortByPrimaryName();
    EXPECT_EQ(log.m_lines, (std::vector<std::string>{
                               "CExhibitList: Sorted exhibits item 1 has primary name 'Exhibit 1'",
                               "CExhibitList: Sorted exhibits item 2 has primary name 'exhibit 9'",
                               "CExhibitList: Sorted exhibits item 3 has primary name 'Exhibit 9'",
                               "CExhibitList: Sorted exhibits item 4 has primary name 'Exhibit 10'",
                           }));
}

struct SCompareCase {
    const char* a;
    const char* b;
    int expected;  // sign
};

TEST(CompareNatural, Orders)
{
    const SCompareCase cases[] = {
        {"exhibit 2", "exhibit 10", -1},
        {"exhibit 9a", "exhibit 10a", -1},
        {"ex 1a", "ex 19", -1},
        {"Exhibit 3", "exhibit 3", 0},
        {"exhibit 10", "exhibit 10", 0},
        {"ex 12", "ex 12a", -1},  // both runs end together: the shorter name first
        {"ex 12b", "ex 12a", 1},
        {"ex 20", "ex 3", 1},    // longer digit run
        {"ex 3", "ex 20a", -1},  // a ends inside a number, b goes on with a digit
        {"ex 9", "ex 8b", 1},    // a ends inside a number: the numbers decide
        {"a", "b", -1},
        {"ab", "a", 1},
        {"", "", 0},
        {"\xe9", "a", -1},        // codes 128..255 sort before the rest
        {"ex 0012", "ex 12", 1},  // leading zeros make the longer run
        {"ex 99999999999999999999998", "ex 99999999999999999999999", -1},  // runs longer than any integer
    };
    for (const SCompareCase& c : cases) {
        int result = CompareNatural(c.a, c.b);
        // Only the sign of CompareNatural is checked, normalised to -1, 0 or 1; the reversed call
        // must give the opposite sign, and equal pairs must stay equal both ways.
        EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.a << " vs " << c.b;
        int reverse = CompareNatural(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.expected) << c.b << " vs " << c.a;
    }
}
