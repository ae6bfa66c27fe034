/*
 * Tests the paragraph-column heuristic. Lines are sampled into SParagraphColumns,
 * DecideParagraphColumns settles the margin and whether questions and answers are present, and
 * StartsParagraph judges single lines against those values.
 */
#include "importer/heuristics/ParagraphColumns.h"

#include <gtest/gtest.h>

#include <string>

using namespace IMPORTER;

TEST(ParagraphColumns, QuestionsAnswersAndContinuationColumn)
{
    SParagraphColumns columns;
    for (int i = 0; i < 30; ++i) {
        // Q. and A. lines are counted apart (60), so the 30 continuation lines are the samples,
        // and their text column, 12, becomes the margin.
        SampleParagraphLine(columns, "      Q.  Where were you on the night");
        SampleParagraphLine(columns, "           of the twelfth of March?");
        SampleParagraphLine(columns, "      A.  At home.");
    }
    ASSERT_TRUE(DecideParagraphColumns(columns));
    EXPECT_EQ(columns.iSamples, 30);
    EXPECT_EQ(columns.iQuestionAnswerLines, 60);
    EXPECT_EQ(columns.iLeftMargin, 12);
    EXPECT_TRUE(columns.bQuestionsAndAnswers);

    EXPECT_TRUE(StartsParagraph(" 5    Q.  And then?", columns));
    EXPECT_FALSE(StartsParagraph("           of the night", columns));
    EXPECT_TRUE(StartsParagraph("    MR. SMITH: Objection.", columns));
    EXPECT_TRUE(StartsParagraph("      (Exhibit 3 was marked.)", columns));
    EXPECT_FALSE(StartsParagraph("      -- and so on", columns));
    EXPECT_FALSE(StartsParagraph("   ", columns));
}

TEST(ParagraphColumns, TooFewSamplesLeaveMarginZero)
{
    SParagraphColumns columns;
    for (int i = 0; i < 19; ++i) {
        SampleParagraphLine(columns, "   some lower-case text");
        SampleParagraphLine(columns, "   UPPER CASE TEXT");
    }
    // With nineteen lines of each kind the decision fails and the margin stays 0, so an upper-case
    // first letter starts a paragraph and a lower-case one does not.
    EXPECT_FALSE(DecideParagraphColumns(columns));
    EXPECT_EQ(columns.iLeftMargin, 0);
    EXPECT_TRUE(StartsParagraph("   UPPER", columns));
    EXPECT_FALSE(StartsParagraph("   lower", columns));
}

TEST(ParagraphColumns, TieGoesToTheLowestColumnAndFarColumnsAreSamplesOnly)
{
    SParagraphColumns columns;
    for (int i = 0; i < 10; ++i) {
        SampleParagraphLine(columns, "     abc");
        SampleParagraphLine(columns, "   abc");
        // Columns 6 and 4 get ten lines each and the tie goes to 4; the lines at column 41 add to
        // iSamples only.
        SampleParagraphLine(columns, std::string(40, ' ') + "far");
    }
    ASSERT_TRUE(DecideParagraphColumns(columns));
    EXPECT_EQ(columns.iSamples, 30);
    EXPECT_EQ(columns.iLeftMargin, 4);
    EXPECT_FALSE(columns.bQuestionsAndAnswers);
}

TEST(ParagraphColumns, FirstNonSpaceColumn)
{
    // Columns are 1-based and a digit counts as the first non-space; blank or empty text gives 0.
    EXPECT_EQ(FirstNonSpaceColumn("   x"), 4);
    EXPECT_EQ(FirstNonSpaceColumn("12 x"), 1);
    EXPECT_EQ(FirstNonSpaceColumn("    "), 0);
    EXPECT_EQ(FirstNonSpaceColumn(""), 0);
}
