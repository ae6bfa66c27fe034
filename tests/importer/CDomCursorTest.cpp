/*
 * Checks which nodes each DOM cursor filter yields from one small transcript and in what order. It
 * also checks how the cursor steps backward and how it can be placed on a node. kDocument holds
 * one or two of each kind of thing a filter selects: a video, an exhibit, a comment split by a
 * break, an issue, two annotations, front-matter and speech lines, two page breaks carrying a
 * header and a footer, two people and two exhibit references. Visit turns a walk into a string of
 * names, so each case compares one string.
 */
#include "importer/CDomCursor.h"
#include "importer/ImporterTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace xercesc;

// The line marked Empty is the one NonBlankLines leaves out. The reference to Exh2 names no
// exhibit that is present.
const char* const kDocument =
    "<Transcript><TranscriptInformation><Videos><video Filename='v'/></Videos>"
    "<Exhibits><Exhibit RefID='Exh1'><Name>One</Name></Exhibit></Exhibits><CaseInfo/>"
    "<Comment>first<BR/>second</Comment><Issues><Issue ID='1'/></Issues>"
    "<Annotations><Anno Position='1 0 1 5'/><Quickmark Position='2'/></Annotations></TranscriptInformation>"
    "<TranscriptBody><FrontMatter><pbreak Number='0'><header>H</header></pbreak><Line>f</Line></FrontMatter>"
    "<Proceedings><Speech><Line Empty=''>a<Witness Name='W'/></Line>"
    "<Line>b<ExhibitRef ID='Exh1'/><Examiner Name='E'/></Line><pbreak Number='1'><footer>F</footer></pbreak>"
    "<Line>c<ExhibitRef ID='Exh2'/></Line></Speech></Proceedings></TranscriptBody></Transcript>";

// Names of the nodes a cursor visits, text nodes as "#text".
std::string Visit(CImporter& importer, EDomFilter filter, std::u16string parameter = {})
{
    // The cursor starts on the root and visits nodes below it in document order.
    CDomCursor cursor(importer.Dom().Root(), filter, std::move(parameter));
    std::string names;
    while (DOMNode* node = cursor.Next()) {
        names += (names.empty() ? "" : " ") + importer.Dom().ToNarrow(node->getNodeName());
        // Text is added in parentheses only when an element's first child is a text node. So
        // Line(a) shows "a" even though it also holds a Witness element.
        if (node->getNodeType() == DOMNode::ELEMENT_NODE && node->getFirstChild() &&
            node->getFirstChild()->getNodeType() == DOMNode::TEXT_NODE) {
            names += "(" + importer.Dom().GetText(node) + ")";
        }
    }
    return names;
}

TEST(CDomCursorTest, EveryFilterVisitsItsNodesInDocumentOrder)
{
    CImporter importer;
    importertest::LoadDom(importer, kDocument);
    struct SCase {
        EDomFilter filter;
        std::u16string parameter;
        const char* expected;
    } cases[] = {
        {EDomFilter::Lines, {}, "Line(f) Line(a) Line(b) Line(c)"},
        {EDomFilter::LinesAndBreaks, {}, "pbreak Line(f) Line(a) Line(b) pbreak Line(c)"},
        {EDomFilter::PageBreaks, {}, "pbreak pbreak"},
        {EDomFilter::PageText, {}, "pbreak header(H) Line(f) Line(a) Line(b) pbreak footer(F) Line(c)"},
        {EDomFilter::NonBlankLines, {}, "Line(f) Line(b) Line(c)"},
        {EDomFilter::Annotations, {}, "Anno Quickmark"},
        {EDomFilter::People, {}, "Witness Examiner"},
        {EDomFilter::Videos, {}, "video"},
        {EDomFilter::Issues, {}, "Issue"},
        {EDomFilter::Exhibits, {}, "Exhibit"},
        {EDomFilter::ExhibitRefsOf, u"Exh1", "ExhibitRef"},
        {EDomFilter::ExhibitRefsOf, u"Exh9", ""},
        {EDomFilter::ByName, u"footer", "footer(F)"},
    };
    for (const SCase& c : cases) {
        // The filter's number in the message identifies a failing case.
        EXPECT_EQ(Visit(importer, c.filter, c.parameter), c.expected) << static_cast<int>(c.filter);
    }
}

TEST(CDomCursorTest, NoteTextVisitsTextNodesAndBreaksOfItsRootOnly)
{
    CImporter importer;
    importertest::LoadDom(importer, kDocument);
    // Rooted at the Comment element, the cursor yields its two text nodes and the BR between them,
    // and nothing outside the comment.
    CDomCursor cursor(importer.Dom().Shortcuts().pComment, EDomFilter::NoteText);
    std::string seen;
    while (DOMNode* node = cursor.Next()) {
        seen +=
            node->getNodeType() == DOMNode::TEXT_NODE ? importer.Dom().ToNarrow(node->getNodeValue()) : "|";
    }
    EXPECT_EQ(seen, "first|second");
}

TEST(CDomCursorTest, PreviousAndSetCurrentMoveWithinTheFilter)
{
    CImporter importer;
    importertest::LoadDom(importer, kDocument);
    CTranscriptDom& dom = importer.Dom();
    CDomCursor cursor(dom.Root(), EDomFilter::LinesAndBreaks);
    // Before any move the cursor sits on the root, and nothing comes before it.
    EXPECT_EQ(cursor.Previous(), nullptr);
    EXPECT_EQ(cursor.Current(), dom.Root());
    // The Witness element inside the first speech line. The filter does not select it, yet Next
    // and Previous still step from it to the matching lines after and before it.
    DOMElement* witness = dom.Speech()->getFirstElementChild()->getFirstElementChild();
    cursor.SetCurrent(witness);
    EXPECT_EQ(dom.GetText(cursor.NextElement()), "b");
    EXPECT_EQ(dom.GetText(cursor.PreviousElement()), "a");
    // Runs the cursor past its last match. The cursor then stays on the last node it found.
    while (cursor.Next()) {
    }
    EXPECT_EQ(dom.GetText(cursor.Current()), "c");  // the cursor stays on the last node found

    // A cursor with a null root finds nothing.
    CDomCursor empty(nullptr, EDomFilter::Lines);
    EXPECT_EQ(empty.Next(), nullptr);
}

}  // namespace
