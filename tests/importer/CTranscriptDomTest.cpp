/*
 * Tests CTranscriptDom through SDomFixture: the skeleton's shortcut elements, the attribute and
 * text helpers that convert between Windows code page bytes and the DOM's UTF-16, tree edits and
 * how they fail, and the number helpers. A failed Append returns null after the DOMException is
 * written to the log, while Remove on a node with no parent throws CException.
 */
#include "importer/CException.h"
#include "importer/DomNames.h"
#include "importer/ImporterTestSupport.h"

#include <gtest/gtest.h>

namespace {

using importertest::SDomFixture;
using namespace xercesc;

TEST(CTranscriptDomTest, SkeletonHasTheMainElementsAndALeadingPageBreak)
{
    SDomFixture f;
    const SDomShortcuts& s = f.dom.Shortcuts();
    for (DOMElement* e : {s.pRoot, s.pInformation, s.pVideos, s.pExhibits, s.pCaseInfo, s.pComment, s.pIssues,
                          s.pAnnotations, f.dom.FrontMatter(), f.dom.Proceedings(), f.dom.Speech()}) {
        EXPECT_NE(e, nullptr);
    }
    // A fresh skeleton's speech holds only the leading page break.
    EXPECT_EQ(importertest::SpeechItems(f.dom), std::vector<std::string>{"P"});
    EXPECT_EQ(f.dom.GetAttribute(s.pInformation, DOMNAME::NumberOfLines), "0");
    // Only the lengths of the generated ID (7) and date (10) are checked.
    EXPECT_EQ(f.dom.GetAttribute(s.pRoot, DOMNAME::ID).size(), 7u);
    EXPECT_EQ(f.dom.GetAttribute(s.pRoot, DOMNAME::Date).size(), 10u);
}

TEST(CTranscriptDomTest, AttributeHelpers)
{
    SDomFixture f;
    DOMElement* line = f.dom.CreateLine("text");
    // Bytes 0xE9 and 0x80 are stored as U+00E9 and U+20AC, and GetAttribute turns them back into
    // the same bytes.
    f.dom.SetAttribute(line, u"S", "caf\xe9 \x80");
    f.dom.SetIntAttribute(line, u"I", -42);
    // SetNumberAttribute strips leading zeros, so "0070" → "70", but keeps one zero for "000".
    f.dom.SetNumberAttribute(line, u"N", "0070");
    f.dom.SetNumberAttribute(line, u"Z", "000");
    f.dom.SetAttribute(line, u"Bad", "12x");
    EXPECT_EQ(std::u16string_view(line->getAttribute(u"S")), u"caf\u00e9 \u20ac");
    EXPECT_EQ(f.dom.GetAttribute(line, u"S"), "caf\xe9 \x80");
    EXPECT_EQ(f.dom.GetIntAttribute(line, u"I", 0), -42);
    EXPECT_EQ(f.dom.GetAttribute(line, u"N"), "70");
    EXPECT_EQ(f.dom.GetAttribute(line, u"Z"), "0");
    // GetIntAttribute reads leading digits, so "12x" gives 12. A missing attribute or a null
    // element gives the default.
    EXPECT_EQ(f.dom.GetIntAttribute(line, u"Bad", 7), 12);
    EXPECT_EQ(f.dom.GetIntAttribute(line, u"Missing", 7), 7);
    EXPECT_EQ(f.dom.GetAttribute(nullptr, u"S"), "");
    EXPECT_EQ(f.dom.GetIntAttribute(nullptr, u"I", 5), 5);
}

TEST(CTranscriptDomTest, WindowsCodePageRoundTripsEveryByte)
{
    SDomFixture f;
    std::string all;
    // Every byte from 1 to 255 must round-trip through CreateLine and GetText. Byte 0 is left out
    // because it would end the C string.
    for (int c = 1; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    DOMElement* line = f.dom.CreateLine(all);
    EXPECT_EQ(f.dom.GetText(line), all);
    EXPECT_EQ(f.dom.ToWide("\x80\x99\x9f"), u"\u20ac\u2122\u0178");
    // A character the code page cannot represent narrows to '?'.
    EXPECT_EQ(f.dom.ToNarrow(u"\u4e00x"), "?x");
}

TEST(CTranscriptDomTest, TextLeavesTheDomWholeAndIsCutOnlyIntoACallersBuffer)
{
    kaptest::TempDir dir;
    SDomFixture f;
    ASSERT_TRUE(f.log.Open(dir / "log.html"));
    // A 3599-character line is stored whole: the log must show no truncation warning for it.
    DOMElement* line = f.dom.CreateLine(std::string(3599, 'a'));
    EXPECT_EQ(f.dom.GetText(line), std::string(3599, 'a'));
    char small[5];
    // The 5-byte buffer takes four characters plus the terminator, and the cut is logged as
    // "8->5".
    f.dom.CopyOut("abcdefgh", small, sizeof small);
    EXPECT_STREQ(small, "abcd");
    f.log.Close();
    std::string log = kaptest::ReadFile(dir / "log.html");
    EXPECT_EQ(log.find("(3599->"), std::string::npos);
    EXPECT_NE(log.find("Warning: transcode is truncating string (8->5)</p>"), std::string::npos);
}

TEST(CTranscriptDomTest, TreeEditsAndTheirFailures)
{
    kaptest::TempDir dir;
    SDomFixture f;
    ASSERT_TRUE(f.log.Open(dir / "log.html"));
    DOMElement* speech = f.dom.Speech();
    DOMElement* b = f.dom.CreateLine("b");
    f.dom.Append(speech, b);
    f.dom.InsertBefore(f.dom.CreateLine("a"), b);
    f.dom.InsertAfter(f.dom.CreateLine("c"), b);
    f.dom.Remove(speech->getFirstElementChild());
    EXPECT_EQ(importertest::SpeechItems(f.dom), (std::vector<std::string>{"L:a", "L:b", "L:c"}));

    SDomFixture other;
    // A node from another document cannot be appended. Append returns null and logs the "different
    // DOMs" DOMException.
    EXPECT_EQ(f.dom.Append(speech, other.dom.CreateLine("foreign")), nullptr);
    // A text node cannot take children, so this Append also returns null.
    EXPECT_EQ(f.dom.Append(b->getFirstChild(), f.dom.CreateLine("x")), nullptr);  // no children under text
    DOMElement* loose = f.dom.CreateLine("loose");
    try {
        // Remove on a node with no parent throws CException code 20 with a generic message.
        f.dom.Remove(loose);
        FAIL() << "removing a node without a parent must throw";
    } catch (const IMPORTER::CException& error) {
        EXPECT_EQ(error.Code(), 20);
        EXPECT_STREQ(error.Message(), "Exception cause unknown");
    }
    f.log.Close();
    std::string log = kaptest::ReadFile(dir / "log.html");
    EXPECT_NE(log.find("<p>xercesc::DOMException: Parent and new child are from different DOMs</p>"),
              std::string::npos);
    EXPECT_NE(log.find("<p>xercesc::DOMException:</p>"), std::string::npos);
}

TEST(CTranscriptDomTest, SetTextReplacesOrAddsTheFirstTextChild)
{
    SDomFixture f;
    DOMElement* line = f.dom.CreateLine("old");
    f.dom.SetText(line, "new");
    EXPECT_EQ(f.dom.GetText(line), "new");
    DOMElement* bare = f.dom.CreateElement(DOMNAME::Line);
    // The only child is an element, so GetText finds no text and returns empty, and SetText then
    // adds a text child.
    f.dom.Append(bare, f.dom.CreateElement(DOMNAME::Witness));
    EXPECT_EQ(f.dom.GetText(bare), "");
    f.dom.SetText(bare, "added");
    EXPECT_EQ(f.dom.GetText(bare), "added");
}

TEST(CTranscriptDomTest, NumberHelpers)
{
    struct SCase {
        const char* input;
        const char* withoutZeros;
        int value;
    } cases[] = {{"007", "7", 7},  {"000", "0", 0}, {"", "", -1},
                 {"12", "12", 12}, {" 5", " 5", 5}, {"x1", "x1", -1}};
    for (const SCase& c : cases) {
        EXPECT_EQ(WithoutLeadingZeros(c.input), c.withoutZeros) << c.input;
        EXPECT_EQ(ParseIntOr(c.input, -1), c.value) << c.input;
    }
}

}  // namespace
