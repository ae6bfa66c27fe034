/*
 * Checks that the transcript's own serialiser writes the same bytes as the Xerces LS serialiser.
 * The inputs are a hand-built document holding every XML character, 200 random trees and imported
 * sample transcripts. For nodes the serialiser does not handle, such as comments, CDATA,
 * processing instructions and text XML cannot hold, Write must return false. The DOM file for such
 * a document is then the library's output with CRLF line ends. LibraryText gives the reference
 * bytes, QuickText collects the serialiser's output through its byte callback, and CRandomTree
 * grows repeatable trees from a seed.
 */
#include "importer/CDomSerialiser.h"
#include "importer/DomWriter.h"
#include "importer/ImporterTestSupport.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>

#include <random>

namespace {

using namespace xercesc;
using importertest::SDomFixture;

// What the XML library's own serialiser writes for the node, as the DOM writer configures it.
std::string LibraryText(const DOMNode* node)
{
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    DOMLSSerializer* serializer = implementation->createLSSerializer();
    DOMLSOutput* output = implementation->createLSOutput();
    // The XML declaration is left out, because the serialiser under test writes only the node.
    serializer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    MemBufFormatTarget target;
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    serializer->write(node, output);
    output->release();
    serializer->release();
    // The buffer holds the UTF-8 bytes written, and its length is the byte count.
    return {reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen()};
}

std::pair<bool, std::string> QuickText(const DOMNode* node)
{
    std::string text;
    // The callback may be called many times. Each chunk is appended in order.
    CDomSerialiser serialiser([&text](const char* bytes, std::size_t count) { text.append(bytes, count); });
    bool written = serialiser.Write(node);
    return {written, text};
}

// Every character XML can hold, surrogate pairs included.
std::u16string EveryCharacter()
{
    // Tab, newline and carriage return, then every BMP character from space up to U+FFFD except
    // the surrogate range, then two characters that need surrogate pairs.
    std::u16string all = u"\t\n\r";
    for (char32_t c = 0x20; c < 0xFFFE; ++c) {
        if (c < 0xD800 || c >= 0xE000) {
            all += char16_t(c);
        }
    }
    return all + u"\U0001F600\U0010FFFD";
}

// A random tree below the node: elements with attributes (some set twice, some removed), adjacent and
// empty text nodes, empty elements, and text drawn from characters that need escaping or more than one
// byte.
class CRandomTree {
public:
    // The same seed always grows the same tree, so a failing seed can be rerun.
    CRandomTree(CTranscriptDom& dom, unsigned seed) : m_dom(dom), m_random(seed) {}

    void Grow(DOMElement* parent, int depth)
    {
        // Zero to four children each. At depth 0, or one time in three, a child is text, so the
        // recursion ends after depth levels.
        int children = Pick(5);
        for (int i = 0; i < children; ++i) {
            if (depth > 0 && Pick(3) != 0) {
                DOMElement* element = m_dom.Document()->createElement(Name());
                parent->appendChild(element);
                Decorate(element);
                Grow(element, depth - 1);
            } else {
                // Text() may return an empty string, giving empty text nodes, and consecutive text
                // children sit next to each other.
                parent->appendChild(m_dom.Document()->createTextNode(Text().c_str()));
            }
        }
    }

private:
    void Decorate(DOMElement* element)
    {
        int attributes = Pick(4);
        for (int i = 0; i < attributes; ++i) {
            const XMLCh* name = Name();
            element->setAttribute(name, Text().c_str());
            // One time in four the attribute is set again through the DOM wrapper, from its narrow
            // form. Otherwise it is removed one time in six.
            if (Pick(4) == 0) {
                m_dom.SetAttribute(element, name, m_dom.ToNarrow(Text().c_str()));
            } else if (Pick(6) == 0) {
                element->removeAttribute(name);
            }
        }
    }
    const XMLCh* Name()
    {
        static const XMLCh* const names[] = {u"Line", u"pbreak", u"a",
                                             u"Num",  u"x-y.z",  u"\u00C9l\u00E9ment"};
        // The names include a hyphen, a dot and non-ASCII letters.
        return names[Pick(std::size(names))];
    }
    std::u16string Text()
    {
        static const std::u16string palette[] = {u"a",      u"Z",      u"0",          u" ",      u"&",
                                                 u"<",      u">",      u"\"",         u"'",      u"\t",
                                                 u"\n",     u"\r",     u"\u00E9",     u"\u20AC", u"\u4E2D",
                                                 u"\u2028", u"\uFFFD", u"\U0001F600", u"]]>",    u"&amp;"};
        std::u16string text;
        // Zero to eleven pieces, mixing characters that need escaping, more than one byte or
        // surrogate pairs.
        for (int n = Pick(12); n > 0; --n) {
            text += palette[Pick(std::size(palette))];
        }
        return text;
    }
    int Pick(std::size_t below) { return int(m_random() % below); }

    CTranscriptDom& m_dom;
    std::mt19937 m_random;
};

}  // namespace

TEST(CDomSerialiser, WritesWhatTheLibraryWritesByteForByte)
{
    SDomFixture f;
    DOMDocument* document = f.dom.Document();
    DOMElement* root = f.dom.Root();
    const std::u16string all = EveryCharacter();
    // The attributes are set out of alphabetical order, and one is empty, so attribute order and
    // empty values are compared too.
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

TEST(CDomSerialiser, WritesRandomDocumentsAsTheLibraryDoes)
{
    // ASSERT stops at the first seed that differs and reports it.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SDomFixture f;
        CRandomTree(f.dom, seed).Grow(f.dom.Speech(), 4);
        auto [written, text] = QuickText(f.dom.Root());
        ASSERT_TRUE(written) << "seed " << seed;
        ASSERT_EQ(text, LibraryText(f.dom.Root())) << "seed " << seed;
    }
}

TEST(CDomSerialiser, WritesImportedSampleTranscriptsAsTheLibraryDoes)
{
    for (const char* sample : {"Deposition of Jane Roe.txt", "Deposition of John Roe (timestamps).txt",
                               "Deposition of Mary Major (blank-line pages).txt",
                               "Deposition of Richard Miles (roman front matter).txt", "NSW hearing.txt"}) {
        CImporter importer;
        // Import returns 0 on success. Each sample gives a full transcript DOM to compare.
        ASSERT_EQ(importer.Import(kaptest::SamplePath(sample).c_str(), "", "", "", nullptr, nullptr), 0)
            << sample;
        const DOMNode* root = importer.Dom().Root();
        auto [written, text] = QuickText(root);
        ASSERT_TRUE(written) << sample;
        EXPECT_EQ(text, LibraryText(root)) << sample;
    }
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
    // Each case uses a fresh fixture so one unsupported node cannot affect another case.
    // importNode copies the node from f's document into g's.
    for (const SCase& c : cases) {
        SDomFixture g;
        DOMNode* node = g.dom.Document()->importNode(c.node, true);
        g.dom.Speech()->appendChild(node);
        EXPECT_FALSE(QuickText(g.dom.Root()).first) << c.name;
    }

    // The DOM file of such a document is the library's.
    kaptest::TempDir dir;
    // The comment makes the quick serialiser refuse the tree, so WriteDomFile must use the
    // library's output.
    f.dom.Speech()->appendChild(document->createComment(u" kept "));
    f.dom.Speech()->appendChild(f.dom.CreateLine("after"));
    WriteDomFile(f.dom, dir / "out.xml", "transcript.dtd");
    std::string expected = LibraryText(f.dom.Root());
    std::string crlf;
    // Converts every LF in the library text to CRLF, as the DOM file is expected to have.
    for (char c : expected) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    // The expected file is the declaration, a DOCTYPE naming the given DTD, the body with CRLF
    // line ends, and two closing CRLFs.
    EXPECT_EQ(
        kaptest::ReadFile(dir / "out.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE Transcript SYSTEM \"transcript.dtd\">\r\n" +
            crlf + "\r\n\r\n");
}
