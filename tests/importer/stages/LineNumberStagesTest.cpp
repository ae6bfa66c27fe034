/*
 * Runs the line-number stages over small synthetic transcripts through StageFixture and checks the
 * import state, the per-line DOM attributes, the rendered items and the log. Each test adds lines,
 * sets options or the transcript type on m_state, calls RunLineNumberStages, then reads results
 * through Items, Line and LogHas. Tests that loop over variants reset m_state and start a fresh
 * document skeleton for each pass, so nothing carries from one pass to the next. The page test
 * then runs FindPageBreaks and NumberPages, which use the page numbers the line stages stored.
 */
#include "importer/stages/StageFixture.h"

namespace {

class LineNumberStagesTest : public StageFixture {
protected:
    // Numbers run 1 to 25 and then wrap, as on 25-line pages, so the 26th line reads 1 again. The
    // format gets that number as its only int argument.
    std::vector<std::string> NumberedLines(int count, const char* format = "%2d  Q. Text of the line.")
    {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) {
            char text[80];
            std::snprintf(text, sizeof text, format, i % 25 + 1);
            lines.push_back(text);
        }
        return lines;
    }
    // Indexes count Line elements only, so page breaks do not shift them.
    std::string Line(std::size_t index, const XMLCh* attribute)
    {
        return Attribute(Elements(EDomFilter::Lines)[index], attribute);
    }
};

// Items shows the opening page break as P. Each line then appears as its number, a colon and the
// text, with the number field blanked. Without a timestamp column the TimeStamp attribute holds
// the 1-based ordinal, so the third line gets 3.
TEST_F(LineNumberStagesTest, RightAlignedNumbersAtColumnZero)
{
    AddLines(NumberedLines(60));
    RunLineNumberStages();
    EXPECT_TRUE(m_state.bHasLineNumbers);
    EXPECT_EQ(m_state.iLineNumberColumn, 0);
    EXPECT_FALSE(m_state.bSeparatorMode);
    EXPECT_EQ(m_state.iTimestampColumn, -1);
    EXPECT_EQ(Items()[0], "P");
    EXPECT_EQ(Items()[1], "1:    Q. Text of the line.");
    EXPECT_EQ(Items()[26], "1:    Q. Text of the line.");
    EXPECT_EQ(Line(2, DOMNAME::TimeStamp), "3");  // without a timestamp column, the ordinal
    EXPECT_TRUE(LogHas("<p>Found line numbers at column 0 (leftmost column is column 0)</p>"));
    EXPECT_TRUE(LogHas("<pre>ll...."));
}

TEST_F(LineNumberStagesTest, TimestampsCarryForwardByOneMillisecond)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        char text[80];
        std::snprintf(text, sizeof text, "10:%02d:07 %2d  Q. Text.", 15 + i / 10, i % 25 + 1);
        lines.push_back(text);
    }
    lines[3] = "10:10:00  4  A. Earlier than the line before.";
    lines[4] = "          5  A. No time at all.";
    AddLines(lines);
    RunLineNumberStages();
    ASSERT_EQ(m_state.iTimestampColumn, 0);
    EXPECT_EQ(m_state.iTimestampWidth, 8);
    EXPECT_EQ(Line(0, DOMNAME::TimeStamp), "10:15:07:000");
    EXPECT_EQ(Line(0, DOMNAME::Ms), "36907000");
    EXPECT_EQ(Line(1, DOMNAME::TimeStamp), "10:15:07:001");  // the same time again
    EXPECT_EQ(Line(3, DOMNAME::TimeStamp), "10:15:07:003");  // running backwards
    EXPECT_FALSE(CTranscriptDom::HasAttribute(Elements(EDomFilter::Lines)[3], DOMNAME::FakeTime));
    EXPECT_EQ(Line(4, DOMNAME::TimeStamp), "10:15:07:004");
    EXPECT_TRUE(CTranscriptDom::HasAttribute(Elements(EDomFilter::Lines)[4], DOMNAME::FakeTime));
    // The timestamp columns are blanked as well as the number, so the text keeps its column.
    EXPECT_EQ(Items()[1], "1:             Q. Text.");
}

TEST_F(LineNumberStagesTest, AJumpIsANumberOnlyWhenTheNextLinesContinueIt)
{
    std::vector<std::string> lines = NumberedLines(60);
    lines[3] = " 7  Q. Seven after three, then eight.";
    lines[4] = " 8  Q. Eight.";
    lines[30] = "17  Q. Seventeen after five, then seven.";
    AddLines(lines);
    RunLineNumberStages();
    std::vector<std::string> items = Items();
    EXPECT_EQ(items[4], "7:    Q. Seven after three, then eight.");
    EXPECT_EQ(items[5], "8:    Q. Eight.");
    EXPECT_EQ(items[31], "17  Q. Seventeen after five, then seven.");
    EXPECT_EQ(items[32], "7:    Q. Text of the line.");
    EXPECT_TRUE(
        LogHas("Line 31 has the number 17 in the line number column, but it is not 1 and it is not 1 more"));
}

// The excerpt opens with 12, but the next line reads 14, not 13. So 12 is kept only when
// bAcceptAnyFirstLineNumber is set. The option is set after m_state is reset, so it reaches the
// run.
TEST_F(LineNumberStagesTest, ExcerptStartingAtTwelve)
{
    for (bool acceptAny : {false, true}) {
        SCOPED_TRACE(acceptAny);
        m_state = SImportState{};
        std::vector<std::string> lines = NumberedLines(60);
        lines[0] = "12  Q. First line of the excerpt.";
        lines[1] = "14  Q. Not thirteen.";
        AddLines(lines);
        m_state.options.bAcceptAnyFirstLineNumber = acceptAny;
        RunLineNumberStages();
        EXPECT_EQ(Items()[1].substr(0, 3), acceptAny ? "12:" : "12 ");
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
    }
}

// In separator mode the number sits between colons at column 4. The line with 6 but no colons is
// not accepted, and with bInheritLineNumbers it takes 5, the number of the line before.
TEST_F(LineNumberStagesTest, SeparatedNumbersNeedTheirSeparators)
{
    std::vector<std::string> lines = NumberedLines(60, "   :%2d: Q. Text of the line.");
    lines[5] = "    6  Q. Without separators.";
    AddLines(lines);
    m_state.options.bInheritLineNumbers = true;
    RunLineNumberStages();
    ASSERT_TRUE(m_state.bSeparatorMode);
    EXPECT_EQ(m_state.iLineNumberColumn, 4);
    EXPECT_EQ(Items()[1], "1:        Q. Text of the line.");
    EXPECT_EQ(Items()[6], "5:    6  Q. Without separators.");  // inherits the number before it
    EXPECT_TRUE(
        LogHas("Line 6 has the number 6 in the line number column, but it is missing its separators"));
}

// As PTF the blank lines get no Empty mark. After resetting to the default type and running the
// two stages directly, the empty and whitespace-only lines are marked. Three lines are too few for
// a result, and the digit profile is logged once, from the second run only.
TEST_F(LineNumberStagesTest, BlankLinesAreMarkedAndPtfIsNotProfiled)
{
    AddLines({"   ", "", "text"});
    m_state.iType = TYPE_PTF;
    RunLineNumberStages();
    EXPECT_FALSE(CTranscriptDom::HasAttribute(Elements(EDomFilter::Lines)[0], DOMNAME::Empty));
    EXPECT_EQ(Line(2, DOMNAME::TimeStamp), "3");

    m_state = SImportState{};
    ProfileLineNumbers(m_dom, m_state, m_log);
    ProcessLineNumbers(m_dom, m_state, m_log);
    EXPECT_TRUE(CTranscriptDom::HasAttribute(Elements(EDomFilter::Lines)[0], DOMNAME::Empty));
    EXPECT_TRUE(CTranscriptDom::HasAttribute(Elements(EDomFilter::Lines)[1], DOMNAME::Empty));
    EXPECT_FALSE(CTranscriptDom::HasAttribute(Elements(EDomFilter::Lines)[2], DOMNAME::Empty));
    const std::string log = Log();
    EXPECT_NE(log.find("too few lines to get a meaningful result"), std::string::npos);
    EXPECT_EQ(log.find("Digit profile"), log.rfind("Digit profile"));  // profiled once: not as PTF
}

TEST_F(LineNumberStagesTest, AtfConfidenceAndTimestamps)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        char text[80];
        std::snprintf(text, sizeof text, "0:00:%02d.250   %02d%c Spoken words here", i, 50 + i % 40,
                      i % 2 ? '*' : ' ');
        lines.push_back(text);
    }
    lines[5] = "0:00:05.250   --    ";
    AddLines(lines);
    m_state.iType = TYPE_ATF;
    RunLineNumberStages();
    ASSERT_EQ(m_state.iTimestampColumn, 0);
    EXPECT_EQ(m_state.iConfidenceColumn, 12);
    EXPECT_EQ(Line(0, DOMNAME::Conf), "51");
    EXPECT_EQ(Line(1, DOMNAME::Conf), "51");  // a starred confidence is not raised
    EXPECT_EQ(Line(0, DOMNAME::Ms), "250");
    EXPECT_TRUE(CTranscriptDom::HasAttribute(Elements(EDomFilter::Lines)[5], DOMNAME::Empty));
    EXPECT_EQ(Items()[1], std::string(18, ' ') + "Spoken words here");
    EXPECT_TRUE(LogHas("We've got ATF timestamps and confidence levels"));
}

// Timed lines put their numbers at column 12. The untimed first page writes two-digit numbers
// starting at 11, one column left, yet every caption line still keeps its own number.
TEST_F(LineNumberStagesTest, NumbersOneColumnOffOnAnUntimedFirstPageKeepTheirNumbers)
{
    // The first page has no times and its numbers sit one column further left than on the timed pages.
    std::vector<std::string> lines = NumberedLines(25, "           %2d   CAPTION LINE");
    for (int i = 0; i < 75; ++i) {
        char text[80];
        std::snprintf(text, sizeof text, "09:%02d:%02d    %2d   Q. Text.", 15 + i / 60, i % 60, i % 25 + 1);
        lines.push_back(text);
    }
    AddLines(lines);
    RunLineNumberStages();
    ASSERT_EQ(m_state.iLineNumberColumn, 12);
    for (std::size_t k : {0u, 8u, 9u, 24u}) {
        EXPECT_EQ(Line(k, DOMNAME::Number), std::to_string(k + 1)) << k;
    }
    EXPECT_EQ(Items()[10], "10:                CAPTION LINE");
}

TEST_F(LineNumberStagesTest, PageAndLineNumbersGiveTheLinesAndThePagesTheirNumbers)
{
    // "00101 01": page 1, line 1 in the first field, the line again in the second; and the page alone.
    for (bool pageAndLine : {true, false}) {
        SCOPED_TRACE(pageAndLine);
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
        m_state = SImportState{};
        for (int page = 12; page <= 15; ++page) {
            for (int line = 1; line <= 25; ++line) {
                char text[64];
                std::snprintf(text, sizeof text, "%05d %02d  Q. Text.",
                              pageAndLine ? page * 100 + line : page, line);
                AddLines({text});
            }
        }
        RunLineNumberStages();
        FindPageBreaks(m_dom, m_state, m_log);
        NumberPages(m_dom, m_state, m_log);
        EXPECT_EQ(Line(30, DOMNAME::Number), "6");
        const std::vector<std::string> items = Items();
        EXPECT_EQ(items[1], "1:          Q. Text.");
        EXPECT_EQ(items[26], "P=12");
        EXPECT_EQ(items[52], "P=13");
        EXPECT_EQ(items.back(), "P=15");
        EXPECT_EQ(m_state.iPageBreakSource, SOURCE_PRINTED_NUMBERS);
    }
    EXPECT_TRUE(LogHas("It looks like page and line numbers (some weird transcripts do this)"));
    EXPECT_TRUE(LogHas("Found 3 changes of the page printed beside the line numbers"));
}

}  // namespace
