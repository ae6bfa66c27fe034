/*
 * Writes element and text nodes as UTF-8 into a 64 KB buffer that is handed to a sink. Write picks
 * a path by node kind, WriteElement recurses through the children, WriteAttributes writes each
 * specified attribute, and WriteEscaped escapes, checks and encodes every name and value. Write
 * flushes the buffer at the end, after a failure too.
 */
#include "importer/CDomSerialiser.h"

#include "importer/CTranscriptDom.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMText.hpp>

using namespace xercesc;

namespace {

// Null means the character is written as it is. ">" is escaped only in text; quote, newline and
// tab only in attribute values; carriage return in both.
const char* Escape(XMLCh c, bool attribute)
{
    switch (c) {
        case u'&':
            return "&amp;";
        case u'<':
            return "&lt;";
        case u'>':
            return attribute ? nullptr : "&gt;";
        case u'"':
            return attribute ? "&quot;" : nullptr;
        case u'\r':
            return "&#xD;";
        case u'\n':
            return attribute ? "&#xA;" : nullptr;
        case u'\t':
            return attribute ? "&#x9;" : nullptr;
        default:
            return nullptr;
    }
}

// The characters XML 1.0 allows: no control characters below 0x20 but tab, newline and carriage
// return, no surrogates, and neither U+FFFE nor U+FFFF.
bool XmlCanHold(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE) ||
           (c >= 0x10000 && c < 0x110000);
}

}  // namespace

bool CDomSerialiser::Write(const DOMNode* node)
{
    bool written;
    switch (node->getNodeType()) {
        case DOMNode::ELEMENT_NODE:
            written = WriteElement(node);
            break;
        case DOMNode::TEXT_NODE:
            written = WriteEscaped(node->getNodeValue(), EEscapes::Text);
            break;
        default:
            written = false;
    }
    Flush();
    return written;
}

// An element with no children is written as <name/>. The closing name is not checked again, as the
// same name was already written once.
bool CDomSerialiser::WriteElement(const DOMNode* element)
{
    Put('<');
    if (!WriteEscaped(element->getNodeName(), EEscapes::Text) || !WriteAttributes(element))
        return false;
    const DOMNode* child = element->getFirstChild();
    if (!child) {
        Put("/>");
        return true;
    }
    Put('>');
    for (; child; child = child->getNextSibling()) {
        // Any child that is neither an element nor text ends the whole write with false.
        bool written = child->getNodeType() == DOMNode::ELEMENT_NODE ? WriteElement(child)
                       : child->getNodeType() == DOMNode::TEXT_NODE
                           ? WriteEscaped(child->getNodeValue(), EEscapes::Text)
                           : false;
        if (!written)
            return false;
    }
    Put("</");
    WriteEscaped(element->getNodeName(), EEscapes::Text);
    Put('>');
    return true;
}

bool CDomSerialiser::WriteAttributes(const DOMNode* element)
{
    const DOMNamedNodeMap* attributes = element->getAttributes();
    XMLSize_t count = attributes ? attributes->getLength() : 0;
    for (XMLSize_t i = 0; i < count; ++i) {
        const auto* attribute = static_cast<const DOMAttr*>(attributes->item(i));
        if (!attribute->getSpecified())
            continue;  // a default from a DTD, which the library leaves out too
        const DOMText* text = attribute->getFirstChild() ? CTranscriptDom::ValueText(attribute) : nullptr;
        if (attribute->getFirstChild() && !text)
            return false;  // a value made of entity references
        Put(' ');
        WriteEscaped(attribute->getName(), EEscapes::Text);
        Put("=\"");
        if (!WriteEscaped(text ? text->getData() : u"", EEscapes::Attribute))
            return false;
        Put('"');
    }
    return true;
}

// Names and values are UTF-16; a surrogate pair becomes one code point, so D83D DE00 gives
// 0x1F600, and a lone surrogate fails. For a terminal high surrogate, p[1] is the terminator and
// fails the pair test.
bool CDomSerialiser::WriteEscaped(const XMLCh* text, EEscapes escapes)
{
    bool attribute = escapes == EEscapes::Attribute;
    for (const XMLCh* p = text; *p; ++p) {
        char32_t c = *p;
        if (c < 0x80) {
            if (const char* escaped = Escape(*p, attribute))
                Put(escaped);
            else if (XmlCanHold(c))
                Put(char(c));
            else
                return false;
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (*++p - 0xDC00);
        else if ((c >= 0xD800 && c < 0xE000) || !XmlCanHold(c))
            return false;
        // The byte count follows from the range: U+20AC takes three bytes, E2 82 AC, and 0x1F600
        // takes four.
        if (c < 0x800) {
            Put(char(0xC0 | (c >> 6)));
        } else {
            if (c < 0x10000) {
                Put(char(0xE0 | (c >> 12)));
            } else {
                Put(char(0xF0 | (c >> 18)));
                Put(char(0x80 | ((c >> 12) & 0x3F)));
            }
            Put(char(0x80 | ((c >> 6) & 0x3F)));
        }
        Put(char(0x80 | (c & 0x3F)));
    }
    return true;
}

void CDomSerialiser::Put(const char* text)
{
    while (*text) Put(*text++);
}

// Emptied after each hand-over, so the next Write starts with an empty buffer; the sink is not
// called with nothing.
void CDomSerialiser::Flush()
{
    if (!m_buffer.empty())
        m_sink(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}
