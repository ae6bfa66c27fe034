/*
 * Checks the word wheel list built from a transcript. Rebuild gives a heading row for each first
 * character, followed by that character's words. Each word carries references written as page name
 * and line name, with the lines of one page joined by commas. A line without a name borrows one
 * from a line shortly before it, a "-" stands for a missing name, and header or footer lines are
 * not indexed. By default words above a frequency limit are hidden, and FindTyped turns typed text
 * into a row index, or -1. The dump written by WriteWordIndexDump is checked as well.
 */
#include "transcript/LWordWheelList.h"

#include "transcript/BuildWordIndex.h"
#include "transcript/LStopWordTable.h"
#include "transcript/LTrans.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Pages named as the pane names them: a page gets its label when the next page break closes it.
void AddPage(LTransText& text, const char* name,
             const std::vector<std::pair<const char*, const char*>>& lines)
{
    // The page starts with an empty name and is named only after its lines are added.
    int page = text.AppendPage("", 0);
    for (const auto& [number, line] : lines) {
        text.AppendLine(number, line);
    }
    text.SetPageName(page, name);
}

// Heading rows give their text alone, and word rows add a space and their references, so one
// string per row shows the whole list.
std::vector<std::string> Rows(const LWordWheelList& list)
{
    std::vector<std::string> rows;
    for (const SWordWheelItem& item : list.Items()) {
        std::string row = list.ItemText(item);
        if (!item.bHeading) {
            row += " " + list.References(item);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(LWordWheelList, ListsHeadingsWordsAndReferences)
{
    LTrans trans;
    LTransText& text = trans.GetText();
    AddPage(text, "12", {{"4", "intro"}, {"5", "Exhibit marked"}, {"6", ""}, {"7", "the exhibit"}});
    AddPage(text, "13", {{"1", "nothing"}, {"2", "exhibit again"}});
    int header = text.AppendLine("", "Exhibit header");
    // Flagging the line as a header keeps "header" out of the list, but the line still counts when
    // a later unnamed line looks back for a name.
    text.ChangeLineFlags(header, lfHeaderFooter, 0);
    AddPage(text, "", {{"", "exhibit unnamed"}});

    LWordWheelList list;
    // The default stop word table keeps "the" out, and "Exhibit" and "exhibit" merge into one
    // lowercase word.
    list.Rebuild(trans, &LStopWordTable::Default());
    // The unnamed page shows "-"; its unnamed line borrows "2" from two lines up, past the header.
    EXPECT_EQ(Rows(list),
              (std::vector<std::string>{"A", "again 13:2", "E", "exhibit 12:5,7 13:2 -:2", "I", "intro 12:4",
                                        "M", "marked 12:5", "N", "nothing 13:1", "U", "unnamed -:2"}));
}

TEST(LWordWheelList, LineWithoutNameTakesTheNameOfALineBefore)
{
    LTrans trans;
    AddPage(trans.GetText(), "3", {{"8", "first"}, {"", "second"}, {"", "third"}, {"", "fourth"}});
    LWordWheelList list;
    list.Rebuild(trans, nullptr);
    // The second and third lines are one and two lines below the line named 8 and show 8. The
    // fourth is three lines below and shows "-".
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"F", "first 3:8", "fourth 3:-", "S", "second 3:8", "T",
                                                    "third 3:8"}));
}

TEST(LWordWheelList, FrequencyLimitHidesWordsMoreFrequentThanIt)
{
    LTrans trans;
    LTransText& text = trans.GetText();
    text.AppendPage("1", 0);
    // "objection" ends with 301 occurrences and "sustained" with 300, one on each side of the
    // limit.
    for (int i = 0; i < 301; ++i) {
        text.AppendLine("1", i < 300 ? "objection sustained" : "objection");
    }
    LWordWheelList list;
    list.Rebuild(trans, nullptr);
    EXPECT_EQ(trans.GetWordIndex().Find("objection")->m_iCount, 301);
    std::vector<std::string> words;
    for (const SWordWheelItem& item : list.Items()) {
        words.push_back(list.ItemText(item));
    }
    // The O heading stays even though its only word is hidden.
    EXPECT_EQ(words, (std::vector<std::string>{"O", "S", "sustained"}));
    // Typing selects only what is listed: the word of exactly the limit, but not the one above it.
    EXPECT_EQ(list.FindTyped("ob"), 2);
    // Upper-case typing matches the same as lower case. Rows are 0 O, 1 S, 2 sustained.
    EXPECT_EQ(list.FindTyped("SUS"), 2);

    list.SetFrequencyLimit(false);
    // With no limit, "objection" is listed at row 1, so "ob" now finds it.
    list.Rebuild(trans, nullptr);
    EXPECT_EQ(list.Items().size(), 4u);
    EXPECT_EQ(list.FindTyped("ob"), 1);
}

TEST(LWordWheelList, TypingSelectsHeadingsAndWords)
{
    LTrans trans;
    AddPage(trans.GetText(), "1", {{"1", "apple banana berry cherry"}});
    LWordWheelList list;
    list.Rebuild(trans, nullptr);
    // A apple B banana berry C cherry
    EXPECT_EQ(list.FindTyped("b"), 2);
    EXPECT_EQ(list.FindTyped("B"), 2);
    // "bc" falls between banana and berry, so the next word, berry, is chosen.
    EXPECT_EQ(list.FindTyped("bc"), 4);
    // Nothing under B is at or after "bf", so the search goes past the C heading to cherry at row
    // 6 rather than stopping on the heading.
    EXPECT_EQ(list.FindTyped("bf"), 6);
    EXPECT_EQ(list.FindTyped("be"), 4);
    EXPECT_EQ(list.FindTyped("ba"), 3);
    // There is no D heading and no word after "d", so the result is -1, as for "zz" and an empty
    // string.
    EXPECT_EQ(list.FindTyped("d"), -1);
    EXPECT_EQ(list.FindTyped("zz"), -1);
    EXPECT_EQ(list.FindTyped(""), -1);
}

TEST(LWordWheelList, DumpWritesWordLineAndColumn)
{
    LTrans trans;
    AddPage(trans.GetText(), "1", {{"1", "Objection, form."}, {"2", "  form"}});
    BuildWordIndex(trans, nullptr, &LStopWordTable::Default());
    std::ostringstream out;
    WriteWordIndexDump(trans.GetWordIndex(), out);
    // Each dump line is the word, the zero-based line and the column, sorted by word and then
    // line. "form" is at column 11, after the ten characters "Objection," and a space. The comma
    // and full stop are stripped, and "Objection" is lowercased.
    EXPECT_EQ(out.str(), "form\t0\t11\nform\t1\t2\nobjection\t0\t0\n");
}

TEST(LWordWheelList, EmptyTranscriptGivesAnEmptyList)
{
    LTrans trans;
    LWordWheelList list;
    list.Rebuild(trans, &LStopWordTable::Default());
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(list.FindTyped("a"), -1);
}

}  // namespace
