#include "importer/CDomSerialiser.h"
#include "importer/DomWriter.h"
#include "importer/ImporterTestSupport.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>

namespace {

using namespace xercesc;
using importertest::SDomFixture;

// What the XML library's own serialiser writes for the node, as the DOM writer configures it.
std::string LibraryText(const DOMNode* node)
{
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    DOMLSSerializer* serializer = implementation->createLSSerializer();
    DOMLSOutput* output = implementation->createLSOutput();
    serializer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    MemBufFormatTarget target;
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    serializer->write(node, output);
    output->release();
    serializer->release();
    return {reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen()};
}

std::pair<bool, std::string> QuickText(const DOMNode* node)
{
    std::string text;
    CDomSerialiser serialiser([&text](const char* bytes, std::size_t count) { text.append(bytes, count); });
    bool written = serialiser.Write(node);
    return {written, text};
}

// Every character XML can hold, surrogate pairs included.
std::u16string EveryCharacter()
{
    std::u16string all = u"\t\n\r";
    for (char32_t c = 0x20; c < 0xFFFE; ++c) {
        if (c < 0xD800 || c >= 0xE000) {
            all += char16_t(c);
        }
    }
    return all + u"\U0001F600\U0010FFFD";
}

}  // namespace

TEST(CDomSerialiser, WritesWhatTheLibraryWritesByteForByte)
{
    SDomFixture f;
    DOMDocument* document = f.dom.Document();
    DOMElement* root = f.dom.Root();
    const std::u16string all = EveryCharacter();
    root->setAttribute(u"zeta", u"last");
    root->setAttribute(u"all", all.c_str());
    root->setAttribute(u"empty", u"");
    DOMElement* line = document->createElement(u"Line");
    line->appendChild(document->createTextNode(all.c_str()));
    line->appendChild(document->createElement(u"ExhibitRef"));
    line->appendChild(document->createTextNode(u"a < b && c > d \"quoted\" 'single'"));
    f.dom.Speech()->appendChild(line);
    f.dom.Speech()->appendChild(document->createElement(u"pbreak"));

    auto [written, text] = QuickText(root);
    ASSERT_TRUE(written);
    EXPECT_EQ(text, LibraryText(root));
}

TEST(CDomSerialiser, LeavesToTheLibraryWhatATranscriptDoesNotHold)
{
    SDomFixture f;
    DOMDocument* document = f.dom.Document();
    struct SCase {
        const char* name;
        DOMNode* node;
    } cases[] = {
        {"comment", document->createComment(u"note")},
        {"CDATA section", document->createCDATASection(u"<raw>")},
        {"processing instruction", document->createProcessingInstruction(u"target", u"data")},
        {"lone surrogate", document->createTextNode(u"a\xD800z")},
        {"non-character", document->createTextNode(u"a\xFFFEz")},
    };
    for (const SCase& c : cases) {
        SDomFixture g;
        DOMNode* node = g.dom.Document()->importNode(c.node, true);
        g.dom.Speech()->appendChild(node);
        EXPECT_FALSE(QuickText(g.dom.Root()).first) << c.name;
    }

    // The DOM file of such a document is the library's.
    kaptest::TempDir dir;
    f.dom.Speech()->appendChild(document->createComment(u" kept "));
    f.dom.Speech()->appendChild(f.dom.CreateLine("after"));
    WriteDomFile(f.dom, dir / "out.xml", "transcript.dtd");
    std::string expected = LibraryText(f.dom.Root());
    std::string crlf;
    for (char c : expected) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(
        kaptest::ReadFile(dir / "out.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE Transcript SYSTEM \"transcript.dtd\">\r\n" +
            crlf + "\r\n\r\n");
}
