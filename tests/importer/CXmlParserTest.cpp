/*
 * Tests CXmlParser::ParseFile, which loads a file into a DOM document or fails with result code 13
 * and the message "An error occured during parsing". Parse writes the XML to a temporary file and
 * returns the root element's text. The cases cover well-formed files, malformed or missing ones,
 * nested entity expansion, and an external entity naming a file beside the input. The
 * CXercesSession member is declared first, so it is constructed before the state and log and
 * destroyed after them.
 */
#include "importer/CXmlParser.h"

#include "importer/CImportLog.h"
#include "importer/CXercesSession.h"
#include "importer/SImportState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <string>

namespace {

class CXmlParserTest : public ::testing::Test {
protected:
    // The document's root text content, or "" when the parse failed.
    std::string Parse(const std::string& xml)
    {
        kaptest::WriteFile(m_dir / "in.xml", xml);
        xercesc::DOMDocument* document = CXmlParser::ParseFile(m_dir / "in.xml", m_state, m_log);
        if (!document) {
            return "";
        }
        // Each UTF-16 unit is narrowed to one char below, so the é (U+00E9) of the first test
        // comes back as the single byte 0xE9.
        std::u16string text = document->getDocumentElement()->getTextContent();
        document->release();
        return std::string(text.begin(), text.end());
    }

    CXercesSession m_xerces;
    kaptest::TempDir m_dir;
    SImportState m_state;
    CImportLog m_log;
};

TEST_F(CXmlParserTest, ParsesWellFormedFiles)
{
    EXPECT_EQ(
        Parse(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Transcript a=\"1\"><Line>caf\xc3\xa9 &amp; co</Line></Transcript>\r\n"),
        "caf\xe9 & co");
    EXPECT_EQ(m_state.iResultCode, 0);
    // The DTD named by the DOCTYPE does not exist, yet the file parses.
    EXPECT_EQ(Parse("<!DOCTYPE Transcript SYSTEM \"missing.dtd\">\n<Transcript>x</Transcript>"), "x");
    EXPECT_EQ(m_state.iResultCode, 0);
}

TEST_F(CXmlParserTest, MalformedFileFailsWithParseError)
{
    struct Case {
        const char* name;
        std::string xml;
    };
    const Case cases[] = {
        {"unclosed element", "<Transcript><Line>x</Transcript>"},
        {"empty file", ""},
        {"bare ampersand", "<TRN>Roe & Doe</TRN>"},
        {"undeclared entity", "<TRN>&nbsp;</TRN>"},
    };
    for (const Case& c : cases) {
        // Clears the result before each case, so each case's 13 is its own.
        m_state.SetResult(0, "%s", "");
        EXPECT_EQ(Parse(c.xml), "") << c.name;
        EXPECT_EQ(m_state.iResultCode, 13) << c.name;
        EXPECT_EQ(m_state.szErrorText, "An error occured during parsing") << c.name;
    }
}

TEST_F(CXmlParserTest, MissingFileFailsWithParseError)
{
    EXPECT_EQ(CXmlParser::ParseFile(m_dir / "none.xml", m_state, m_log), nullptr);
    EXPECT_EQ(m_state.iResultCode, 13);
}

TEST_F(CXmlParserTest, EntityExpansionIsLimited)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    // Nine levels of ten references each would expand &lol9; to 10^9 copies of "lol"; the parse
    // must fail instead.
    for (int level = 1; level <= 9; ++level) {
        xml += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            xml += level == 1 ? "&lol;" : "&lol" + std::to_string(level - 1) + ";";
        }
        xml += "\">\n";
    }
    xml += "]>\n<lolz>&lol9;</lolz>\n";
    EXPECT_EQ(Parse(xml), "");
    EXPECT_EQ(m_state.iResultCode, 13);
}

TEST_F(CXmlParserTest, ExternalEntitiesAreNeverRead)
{
    kaptest::WriteFile(m_dir / "secret.txt", "SECRET");
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE t [<!ENTITY x SYSTEM \"" + (m_dir / "secret.txt") +
                      "\">]>\n<t>&x;</t>\n";
    // The check passes if the parse fails or if the entity expands to nothing; either way the
    // file's text must not appear.
    std::string text = Parse(xml);
    EXPECT_EQ(text.find("SECRET"), std::string::npos);
}

}  // namespace
