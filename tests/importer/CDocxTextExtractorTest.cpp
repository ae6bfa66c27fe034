/*
 * Checks how the DOCX extractor turns WordprocessingML body XML into text. Each paragraph ends in
 * a newline, runs join, and tabs and breaks become control characters. Page breaks from several
 * sources become one form feed without doubling, and a table row becomes one line. Deleted,
 * field-instruction, fallback and text-box content is left out. Damaged or missing input must be
 * refused with a reason. Body, P, R and T wrap text in the least markup, so each case states only
 * what differs.
 */
#include "importer/CDocxTextExtractor.h"
#include "importer/CXercesSession.h"

#include <gtest/gtest.h>

namespace {

// Declares both the w and mc namespaces, so the AlternateContent case parses.
std::string Body(const std::string& inner)
{
    return "<?xml version='1.0' encoding='UTF-8'?><w:document "
           "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
           "xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'><w:body>" +
           inner + "</w:body></w:document>";
}

std::string P(const std::string& runs)
{
    return "<w:p>" + runs + "</w:p>";
}

std::string R(const std::string& content)
{
    return "<w:r>" + content + "</w:r>";
}

std::string T(const std::string& text)
{
    // xml:space='preserve' keeps the leading and doubled spaces the first case expects.
    return "<w:t xml:space='preserve'>" + text + "</w:t>";
}

TEST(CDocxTextExtractor, BodyText)
{
    CXercesSession xerces;
    struct SCase {
        const char* name;
        std::string body;
        std::u16string text;
    } cases[] = {
        {"Paragraphs", P(R(T("  1  Q. Hello"))) + P("") + P(R(T("  2  A. Hi"))),
         u"  1  Q. Hello\n\n  2  A. Hi\n"},
        {"RunsJoin", P(R(T("Exhi")) + R(T("bit 5"))), u"Exhibit 5\n"},
        {"TabsLineBreaksAndHyphens",
         P(R(T("a") + "<w:tab/>" + T("b") + "<w:br/>" + T("c") + "<w:noBreakHyphen/>" + T("d"))),
         u"a\tb\nc-d\n"},
        {"ManualPageBreak", P(R(T("end") + "<w:br w:type='page'/>")) + P(R(T("next"))), u"end\f\nnext\n"},
        {"RenderedBreakAfterAManualOneCountsOnce",
         P(R(T("end") + "<w:br w:type='page'/>")) + P(R("<w:lastRenderedPageBreak/>" + T("next"))),
         u"end\f\nnext\n"},
        {"RenderedBreakAlone", P(R(T("one"))) + P(R("<w:lastRenderedPageBreak/>" + T("two"))),
         u"one\n\ftwo\n"},
        {"PageBreakBefore",
         P(R(T("one"))) + "<w:p><w:pPr><w:pageBreakBefore/></w:pPr>" + R(T("two")) + "</w:p>",
         u"one\n\ftwo\n"},
        {"SectionBreakStartsAPage",
         "<w:p><w:pPr><w:sectPr/></w:pPr>" + R(T("one")) + "</w:p>" + P(R(T("two"))), u"one\n\ftwo\n"},
        {"ContinuousSectionDoesNot",
         "<w:p><w:pPr><w:sectPr><w:type w:val='continuous'/></w:sectPr></w:pPr>" + R(T("one")) + "</w:p>" +
             P(R(T("two"))),
         u"one\ntwo\n"},
        {"TableRowIsALine",
         "<w:tbl><w:tr><w:tc>" + P(R(T("12"))) + "</w:tc><w:tc>" + P(R(T("Q. Yes"))) + P(R(T("more"))) +
             "</w:tc></w:tr></w:tbl>",
         u"12\tQ. Yes more\n"},
        {"LeftOut",
         P(R("<w:delText>gone</w:delText>") + "<w:del>" + R(T("deleted")) + "</w:del>" +
           R("<w:instrText> PAGE </w:instrText>") + R(T("kept")) +
           R("<mc:AlternateContent><mc:Choice/><mc:Fallback>" + P(R(T("twice"))) +
             "</mc:Fallback></mc:AlternateContent>") +
           R("<w:drawing><w:txbxContent>" + P(R(T("box"))) + "</w:txbxContent></w:drawing>")),
         u"kept\n"},
        {"Unicode", P(R(T("caf\xC3\xA9 \xE2\x86\x92 &amp; &lt;"))), u"caf\u00e9 \u2192 & <\n"},
    };
    // Each body is parsed from memory. The detail is printed only to explain a failed read.
    for (const SCase& c : cases) {
        SDocxText result = CDocxTextExtractor::ExtractFromXml(Body(c.body));
        EXPECT_TRUE(result.bRead) << c.name << ": " << result.szDetail;
        EXPECT_EQ(result.text, c.text) << c.name;
    }
}

TEST(CDocxTextExtractor, DamagedDocumentsSayWhy)
{
    CXercesSession xerces;
    // Cutting the document at 150 characters leaves elements unclosed. The reason must start with
    // the not-well-formed phrase and a line number.
    SDocxText broken = CDocxTextExtractor::ExtractFromXml(Body(P(R(T("open")))).substr(0, 150));
    EXPECT_FALSE(broken.bRead);
    EXPECT_EQ(broken.szDetail.rfind("its text is not well-formed XML (line 1: ", 0), 0u) << broken.szDetail;

    // Nested entities expand tenfold at each level, from 10 characters in a to 100000 in e, or
    // 300000 for the three uses. The document must be refused. substr(38) drops the 38-character
    // XML declaration so the DOCTYPE can come first.
    SDocxText entities = CDocxTextExtractor::ExtractFromXml(
        "<!DOCTYPE d [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
        "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'>]>" +
        Body(P(R(T("&e;&e;&e;")))).substr(38));
    EXPECT_FALSE(entities.bRead);

    // Extract reads from a file. A missing path must fail at opening the ZIP archive, and there is
    // no log here.
    CDocxTextExtractor extractor(nullptr);
    SDocxText missing = extractor.Extract("/nonexistent/x.docx");
    EXPECT_FALSE(missing.bRead);
    EXPECT_EQ(missing.szDetail.rfind("it cannot be opened as a ZIP archive: ", 0), 0u) << missing.szDetail;
}

}  // namespace
