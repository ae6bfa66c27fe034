/*
 * Runs the paragraph stages on fixture transcripts. GroupParagraphs decides the columns and groups
 * lines into Para elements under the speech, AdjustLeftMargins removes shared indentation, and
 * RemoveBadCharacters cleans lines and page furniture. Paragraphs flattens the grouped DOM so
 * whole paragraphs can be compared, with page breaks in place.
 */
#include "importer/stages/StageFixture.h"

namespace {

class ParagraphStagesTest : public StageFixture {
protected:
    // The body as paragraphs: each Para's line texts joined by "|", page breaks as "P".
    std::vector<std::string> Paragraphs()
    {
        std::vector<std::string> paragraphs;
        for (auto* para = m_dom.Speech()->getFirstElementChild(); para;
             para = para->getNextElementSibling()) {
            std::string joined;
            for (auto* e = para->getFirstElementChild(); e; e = e->getNextElementSibling()) {
                joined +=
                    (joined.empty() ? "" : "|") + (IsPageBreak(e) ? std::string("P") : m_dom.GetText(e));
            }
            paragraphs.push_back(joined);
        }
        return paragraphs;
    }
    int Group() { return GroupParagraphs(m_dom, m_state, m_log); }
};

TEST_F(ParagraphStagesTest, QuestionsAndAnswersStartParagraphsAtTheirColumn)
{
    for (int i = 0; i < 15; ++i) {
        AddLines({"      Q. Where were you", "           on the night of", "      A. At home",
                  "           all evening."});
    }
    AddPageBreak();
    // Sixty lines, the fixture's opening break and the added break make 62.
    EXPECT_EQ(Group(), 62);  // the lines and both page breaks
    EXPECT_EQ(m_state.iLeftMarginColumn, 12);
    EXPECT_TRUE(m_state.bQuestionsAndAnswers);
    std::vector<std::string> paragraphs = Paragraphs();
    // The opening break stands alone, each of the 30 Q. and A. lines opens a paragraph with its
    // continuation, and the closing break joins the last paragraph.
    ASSERT_EQ(paragraphs.size(), 31u);
    EXPECT_EQ(paragraphs[0], "P");  // the opening page break
    EXPECT_EQ(paragraphs[1], "      Q. Where were you|           on the night of");
    EXPECT_EQ(paragraphs[30], "      A. At home|           all evening.|P");
    // The Q. and A. text starts at column 7, the body margin; each of the 60 lines gets a time and
    // an AbsNum counted from 0.
    EXPECT_EQ(m_state.iBodyMargin, 7);
    EXPECT_EQ(m_state.lineTimes.size(), 60u);
    EXPECT_EQ(Attribute(Elements(EDomFilter::Lines)[59], DOMNAME::AbsNum), "59");
}

TEST_F(ParagraphStagesTest, FewSamplesMeanCapitalsStartParagraphsAndPagesAreNumberedAgain)
{
    AddLines(
        {"   THE COURT: Good morning.", "   (Recess.)", "   MR. SMITH: Thank you.", "   continued text"});
    AddPageBreak();
    AddLines({"   MR. JONES: Yes.", "   -- and more"});
    AddPageBreak();
    Group();
    EXPECT_EQ(m_state.iLeftMarginColumn, 0);
    // Too few samples leave the margin at 0, so capitalised lines and the parenthesis start
    // paragraphs. The lower-case line and the dash line continue the paragraph before them.
    EXPECT_EQ(Paragraphs(), (std::vector<std::string>{"P", "   THE COURT: Good morning.", "   (Recess.)",
                                                      "   MR. SMITH: Thank you.|   continued text|P",
                                                      "   MR. JONES: Yes.|   -- and more|P"}));
    // Line numbers restart at 1 after each page break.
    EXPECT_EQ(Items(), (std::vector<std::string>{"P", "1:   THE COURT: Good morning.", "2:   (Recess.)",
                                                 "3:   MR. SMITH: Thank you.", "4:   continued text", "P",
                                                 "1:   MR. JONES: Yes.", "2:   -- and more", "P"}));
    EXPECT_TRUE(LogHas("We didn't find enough lines to sample."));
}

TEST_F(ParagraphStagesTest, MarginsRemoveTheSharedIndentationOnly)
{
    AddLines({"        Text at column nine", "            deeper", "    ", "", "        x"});
    AddPageBreak();
    Group();
    EXPECT_EQ(m_state.iBodyMargin, 9);
    // Text at column 9 loses 8 leading spaces and the deeper line keeps its extra 4. The
    // whitespace-only line ends up empty.
    AdjustLeftMargins(m_dom, m_state, m_log);
    std::vector<std::string> items = Items();
    // The first and last items are the page breaks around the body, so they are left out of the
    // comparison.
    EXPECT_EQ(std::vector<std::string>(items.begin() + 1, items.end() - 1),
              (std::vector<std::string>{"1:Text at column nine", "2:    deeper", "3:", "4:", "5:x"}));
    EXPECT_TRUE(LogHas("<p>Un-indenting transcript by 9 spaces</p>"));
    EXPECT_TRUE(LogHas("<p>Leaving indentation of transcript front matter unchanged</p>"));
}

TEST_F(ParagraphStagesTest, BadCharactersBecomeSpacesInLinesAndFurniture)
{
    AddLines({std::string("a\x01"
                          "b\tc"),
              "plain"});
    xercesc::DOMElement* pageBreak = Elements(EDomFilter::PageBreaks)[0];
    m_dom.Append(pageBreak, m_dom.CreateTextElement(DOMNAME::Header, "\fPage 1\x1b"));
    // Three characters are replaced: \x01 in the line, and the form feed and \x1b in the header;
    // the tab is kept.
    EXPECT_EQ(RemoveBadCharacters(m_dom, m_state, m_log), 3);
    EXPECT_EQ(Items(), (std::vector<std::string>{"P", "H: Page 1 ", "a b\tc", "plain"}));
}

}  // namespace
