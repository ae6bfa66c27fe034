/*
 * Tests FixUpReferences, which turns each annotation's Position string into start and end line ids
 * and columns according to the transcript type. PTF positions are absolute line numbers, and TRN
 * positions are page and line pairs found through the numbered page breaks; other types get no
 * ids. AddPages and AddAnnotation build the input and Ids reads the four attributes back, so each
 * case compares a position with its ids and any logged warning.
 */
#include "importer/stages/StageFixture.h"

#include <string>
#include <vector>

using namespace xercesc;

namespace {

class ReferenceFixupTest : public StageFixture {
protected:
    // Appends the element under the DOM's annotations element; a null position leaves it without a
    // Position attribute.
    DOMElement* AddAnnotation(const XMLCh* name, const char* position)
    {
        DOMElement* element = m_dom.CreateElement(name);
        if (position) {
            m_dom.SetAttribute(element, DOMNAME::Position, position);
        }
        m_dom.Append(m_dom.Shortcuts().pAnnotations, element);
        return element;
    }

    // "iStartLineId iStartCol iEndLineId iEndCol", or "-" when the element has none of them.
    std::string Ids(DOMElement* element)
    {
        // Only StartLineId is checked; an element that has it is read as having all four.
        if (!CTranscriptDom::HasAttribute(element, DOMNAME::StartLineId)) {
            return "-";
        }
        return Attribute(element, DOMNAME::StartLineId) + " " + Attribute(element, DOMNAME::StartCol) + " " +
               Attribute(element, DOMNAME::EndLineId) + " " + Attribute(element, DOMNAME::EndCol);
    }

    // Pages numbered from 1, each of the given texts; blank texts get Empty; every line its AbsNum.
    void AddPages(const std::vector<std::vector<std::string>>& pages)
    {
        // The speech's first element, the fixture's opening break, is numbered 0, so page p's
        // lines follow the break numbered p - 1. AbsNum runs on from 0 across all pages.
        DOMElement* first = m_dom.Speech()->getFirstElementChild();
        m_dom.SetAttribute(first, DOMNAME::Number, "0");
        int absNum = 0;
        int number = 1;
        for (const std::vector<std::string>& page : pages) {
            for (const std::string& text : page) {
                DOMElement* line = m_dom.CreateLine(text);
                m_dom.SetIntAttribute(line, DOMNAME::AbsNum, absNum++);
                // Whitespace-only lines get Empty, and the TRN lookup skips them when counting
                // lines on a page.
                if (text.find_first_not_of(' ') == std::string::npos) {
                    m_dom.SetAttribute(line, DOMNAME::Empty, "");
                }
                m_dom.Append(m_dom.Speech(), line);
            }
            DOMElement* pageBreak = m_dom.CreateElement(DOMNAME::PageBreak);
            m_dom.SetIntAttribute(pageBreak, DOMNAME::Number, number++);
            m_dom.Append(m_dom.Speech(), pageBreak);
        }
    }
};

TEST_F(ReferenceFixupTest, PtfPositionsAreAbsoluteLines)
{
    m_state.iType = TYPE_PTF;
    struct Case {
        const XMLCh* name;
        const char* position;
        const char* ids;
    };
    // Four numbers are kept as given. With fewer, only the first survives as the start line and
    // the rest become 0. Text with no number, or no Position at all, gets no ids.
    const Case cases[] = {
        {DOMNAME::Anno, "3 4 5 6", "3 4 5 6"},  {DOMNAME::Anno, "3 4 5", "3 0 0 0"},
        {DOMNAME::Quickmark, "12", "12 0 0 0"}, {DOMNAME::Anno, "x", "-"},
        {DOMNAME::Quickmark, nullptr, "-"},
    };
    std::vector<DOMElement*> elements;
    for (const Case& c : cases) {
        elements.push_back(AddAnnotation(c.name, c.position));
    }
    FixUpReferences(m_dom, m_state, m_log);
    for (size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(Ids(elements[i]), cases[i].ids) << i;
    }
    EXPECT_TRUE(
        LogHas("<p>Warning: Failed to parse any line/column numbers from position string 'x': PTF anno "
               "will be discarded</p>"));
}

TEST_F(ReferenceFixupTest, TrnPositionsAreFoundByPageAndLine)
{
    m_state.iType = TYPE_TRN;
    AddPages({{"p1 a", "p1 b"},
              {"p2 a", "   ", "p2 b", "p2 c"},
              {"p3 a", "p3 b", "p3 c", "p3 d", "p3 e", "p3 f", "p3 g", "p3 h"}});
    struct Case {
        const char* position;
        const char* ids;
        const char* warning;
    };
    const Case cases[] = {
        {"3 5 3 7", "11 0 13 4", nullptr},
        {"1 0 2 2", "0 0 5 4", nullptr},
        {"2 1 2 1", "4 0 4 4", nullptr},
        {"1 2", "-",
         "Warning: Failed to parse TRN note/anno page and line numbers from position string '1 2': note will be "
         "discarded"},
        {"9 0 1 0", "-",
         "Warning: TRN note/anno start page number (9) not found in transcript: note will be discarded"},
        {"1 0 9 0", "-",
         "Warning: TRN note/anno end page number (9) not found in transcript: note will be discarded"},
        {"3 8 3 8", "-",
         "Warning: Cannot find TRN note/anno start position [3,8] in the transcript: note will be "
         "discarded"},
        {"1 0 3 -1", "-",
         "Warning: Cannot find TRN note/anno end position [3,-1] in the transcript: note will be "
         "discarded"},
    };
    std::vector<DOMElement*> elements;
    for (const Case& c : cases) {
        elements.push_back(AddAnnotation(DOMNAME::Anno, c.position));
    }
    FixUpReferences(m_dom, m_state, m_log);
    std::string log = Log();
    for (size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(Ids(elements[i]), cases[i].ids) << cases[i].position;
        if (cases[i].warning) {
            EXPECT_NE(log.find(std::string("<p>") + cases[i].warning + "</p>"), std::string::npos)
                << cases[i].warning;
        }
    }
    EXPECT_NE(
        log.find("<p>Warning: Can't get line 8 after the page break - there are just 8 lines after the page "
                 "break</p>"),
        std::string::npos);
}

TEST_F(ReferenceFixupTest, TrnLineAfterTheLastBreakIsNotThere)
{
    m_state.iType = TYPE_TRN;
    AddPages({{"only"}});
    DOMElement* pageBreak = m_dom.CreateElement(DOMNAME::PageBreak);
    m_dom.SetIntAttribute(pageBreak, DOMNAME::Number, 2);
    m_dom.Append(m_dom.Speech(), pageBreak);  // page 2 has no lines
    DOMElement* anno = AddAnnotation(DOMNAME::Anno, "2 0 2 0");
    FixUpReferences(m_dom, m_state, m_log);
    EXPECT_EQ(Ids(anno), "-");
    EXPECT_TRUE(
        LogHas("<p>Warning: Can't get line 0 after the page break because there are no lines after the "
               "page break</p>"));
}

TEST_F(ReferenceFixupTest, OtherTypesAreLeftAlone)
{
    m_state.iType = TYPE_ASCII;
    DOMElement* anno = AddAnnotation(DOMNAME::Anno, "1 2 3 4");
    FixUpReferences(m_dom, m_state, m_log);
    // A position that TRN or PTF would resolve gets no ids in an ASCII transcript.
    EXPECT_EQ(Ids(anno), "-");
}

}  // namespace
