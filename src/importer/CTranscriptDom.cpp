/*
 * Holds one Xerces DOM document per object, builds the transcript's empty skeleton, and gives
 * callers 8-bit Windows-1252 access to attributes and text by transcoding through the member
 * transcoder. A document comes from NewDocument or AdoptDocument, and both call Release first;
 * Release also resets every shortcut so that none points into freed nodes. BuildSkeleton needs a
 * document with a root and fills the information shortcuts, while Body, FrontMatter, Proceedings
 * and Speech are found again by walking from the root on each call. Every insert goes through
 * InsertAt, which logs a DOM failure and returns null, whereas Remove turns any failure into an
 * exception.
 */
#include "importer/CTranscriptDom.h"

#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/Windows1252Text.h"

#include <xercesc/util/XMLString.hpp>

#include <charconv>
#include <ctime>
#include <random>

using namespace xercesc;

namespace {

// Draws a number in 0..999999 from a generator seeded once per process with the current time, and
// pads it to six digits after a T, so a draw of 4217 gives T004217.
std::string NewTranscriptId()
{
    static std::mt19937 generator(static_cast<unsigned>(std::time(nullptr)));
    std::uniform_int_distribution<int> draw(0, 999999);
    return FormatText("T%06d", draw(generator));
}

}  // namespace

// Only leading zeros are dropped, and no character is checked for being a digit: "0070" gives "70"
// and "0a" gives "a".
std::string WithoutLeadingZeros(std::string_view digits)
{
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return digits.empty() ? std::string() : std::string("0");
    }
    return std::string(digits.substr(first));
}

// Leading blanks and tabs and one plus sign are skipped first, because from_chars accepts neither.
// It then reads the longest number at the front, so "  +42" gives 42 and "12px" gives 12, while
// "", "-", "x" or a value beyond int's range give fallback.
int ParseIntOr(std::string_view text, int fallback)
{
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return fallback;
    }
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (error == std::errc() && end != text.data()) ? value : fallback;
}

CTranscriptDom::CTranscriptDom(CImportLog& log) : m_log(log) {}

CTranscriptDom::~CTranscriptDom()
{
    // Freeing the document frees every node obtained from it, so no element pointer may outlive
    // this object.
    Release();
}

void CTranscriptDom::Release()
{
    if (m_pDocument) {
        m_pDocument->release();
        m_pDocument = nullptr;
    }
    // Shortcuts are cleared even when there was no document, so Root() and Shortcuts() return null
    // rather than pointers into a freed tree.
    m_shortcuts = SDomShortcuts{};
}

void CTranscriptDom::NewDocument()
{
    Release();
    // The new document has no namespace and no doctype, and only the root shortcut is set until
    // BuildSkeleton fills the rest.
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    m_pDocument = implementation->createDocument(nullptr, DOMNAME::Transcript, nullptr);
    m_shortcuts.pRoot = m_pDocument->getDocumentElement();
}

void CTranscriptDom::AdoptDocument(DOMDocument* document)
{
    Release();
    // Ownership moves here, and Release or the destructor frees the document. A null document
    // leaves the object empty, with HasDocument false.
    m_pDocument = document;
    m_shortcuts.pRoot = document ? document->getDocumentElement() : nullptr;
}

void CTranscriptDom::BuildSkeleton(int lineCount)
{
    namespace N = DOMNAME;
    // The result is Transcript(Date, ID) holding TranscriptInformation(NumberOfLines) with six
    // empty children, then TranscriptBody with FrontMatter and Proceedings/Speech/pbreak.
    DOMElement* root = Root();
    SetAttribute(root, N::Date, FormatLocalTime("%Y/%m/%d"));
    SetAttribute(root, N::ID, NewTranscriptId());
    DOMElement* information = CreateElement(N::TranscriptInformation);
    SetIntAttribute(information, N::NumberOfLines, lineCount);
    Append(root, information);
    m_shortcuts.pInformation = information;
    // Each pair names a child and the shortcut it fills, so each shortcut points at the element
    // appended under TranscriptInformation, in the listed order.
    for (auto [name, shortcut] : {std::pair{N::Videos, &m_shortcuts.pVideos},
                                  {N::Exhibits, &m_shortcuts.pExhibits},
                                  {N::CaseInfo, &m_shortcuts.pCaseInfo},
                                  {N::Comment, &m_shortcuts.pComment},
                                  {N::Issues, &m_shortcuts.pIssues},
                                  {N::Annotations, &m_shortcuts.pAnnotations}}) {
        *shortcut = CreateElement(name);
        Append(information, *shortcut);
    }
    // The body elements get no shortcuts; the accessors below find them by name whenever they are
    // needed.
    DOMElement* body = CreateElement(N::TranscriptBody);
    Append(root, body);
    Append(body, CreateElement(N::FrontMatter));
    DOMElement* proceedings = CreateElement(N::Proceedings);
    Append(body, proceedings);
    DOMElement* speech = CreateElement(N::Speech);
    Append(proceedings, speech);
    Append(speech, CreateElement(N::PageBreak));
}

DOMElement* CTranscriptDom::Body() const
{
    // Each accessor walks from the root by name, so it also works on an adopted document, and it
    // returns null as soon as one level is missing.
    return FirstChildElement(Root(), DOMNAME::TranscriptBody);
}

DOMElement* CTranscriptDom::FrontMatter() const
{
    return FirstChildElement(Body(), DOMNAME::FrontMatter);
}

DOMElement* CTranscriptDom::Proceedings() const
{
    return FirstChildElement(Body(), DOMNAME::Proceedings);
}

DOMElement* CTranscriptDom::Speech() const
{
    return FirstChildElement(Proceedings(), DOMNAME::Speech);
}

DOMElement* CTranscriptDom::CreateElement(const XMLCh* name)
{
    return m_pDocument ? m_pDocument->createElement(name) : nullptr;
}

DOMText* CTranscriptDom::CreateText(std::string_view text)
{
    // The Windows-1252 text is transcoded to UTF-16 before the node is made.
    return m_pDocument ? m_pDocument->createTextNode(ToWide(text).c_str()) : nullptr;
}

DOMText* CTranscriptDom::CreateText(std::u16string_view text)
{
    // The view is copied into a string because a view need not end with the terminator the library
    // reads up to.
    return m_pDocument ? m_pDocument->createTextNode(std::u16string(text).c_str()) : nullptr;
}

DOMElement* CTranscriptDom::CreateLine(std::u16string_view text)
{
    DOMElement* element = CreateElement(DOMNAME::Line);
    if (element) {
        element->appendChild(CreateText(text));
    }
    return element;
}

DOMElement* CTranscriptDom::AppendLine(DOMNode* parent, std::u16string_view text)
{
    DOMElement* line = CreateElement(DOMNAME::Line);
    // Returns null when Append fails, for example on a null parent; no text node is made then.
    if (!Append(parent, line)) {
        return nullptr;
    }
    line->appendChild(CreateText(text));
    return line;
}

DOMElement* CTranscriptDom::CreateTextElement(const XMLCh* name, std::string_view text)
{
    DOMElement* element = CreateElement(name);
    if (element) {
        element->appendChild(CreateText(text));
    }
    return element;
}

void CTranscriptDom::SetAttribute(DOMElement* element, const XMLCh* name, std::string_view value)
{
    if (element) {
        SetWideAttribute(element, name, ToWide(value));
    }
}

// An attribute already set changes in place, or not at all when it holds the value already. An identifier
// or an attribute left at its default goes through the library, which keeps their books.
void CTranscriptDom::SetWideAttribute(DOMElement* element, const XMLCh* name, const std::u16string& value)
{
    DOMAttr* attribute = element->getAttributeNode(name);
    DOMText* text =
        attribute && attribute->getSpecified() && !attribute->isId() ? ValueText(attribute) : nullptr;
    if (!text) {
        element->setAttribute(name, value.c_str());
    } else if (value != text->getData()) {
        text->setData(value.c_str());
    }
}

// Digits are the same characters in every form of the text, so a number needs no transcoding.
void CTranscriptDom::SetIntAttribute(DOMElement* element, const XMLCh* name, int value)
{
    if (!element) {
        return;
    }
    // Sixteen chars hold any 32-bit int, the longest being the eleven of -2147483648.
    char digits[16];
    char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    SetWideAttribute(element, name, std::u16string(digits, end));
}

void CTranscriptDom::SetNumberAttribute(DOMElement* element, const XMLCh* name, std::string_view digits)
{
    SetAttribute(element, name, WithoutLeadingZeros(digits));
}

std::string CTranscriptDom::GetAttribute(const DOMElement* element, const XMLCh* name) const
{
    // A missing attribute and one with an empty value both give an empty string.
    const DOMAttr* attribute = element ? element->getAttributeNode(name) : nullptr;
    if (!attribute) {
        return {};
    }
    const DOMText* text = ValueText(attribute);
    // ValueText is the quick path; a value held in no node or in several nodes is read through
    // getValue.
    return ToNarrow(text ? text->getData() : attribute->getValue());
}

int CTranscriptDom::GetIntAttribute(const DOMElement* element, const XMLCh* name, int fallback) const
{
    const DOMAttr* attribute = element ? element->getAttributeNode(name) : nullptr;
    if (!attribute) {
        return fallback;
    }
    const DOMText* text = ValueText(attribute);
    const std::u16string_view value(text ? text->getData() : attribute->getValue());
    char digits[32];
    // A value of 32 characters or more is transcoded whole. Shorter ones are copied into the stack
    // buffer without allocating.
    if (value.size() >= sizeof digits) {
        return ParseIntOr(ToNarrow(value.data()), fallback);
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        digits[i] = value[i] < 0x80 ? char(value[i]) : '?';  // no number has other characters
    }
    // A character above 0x7F becomes '?', which stops from_chars there, so "12" followed by such a
    // character still gives 12.
    return ParseIntOr(std::string_view(digits, value.size()), fallback);
}

DOMText* CTranscriptDom::ValueText(const DOMAttr* attribute)
{
    // Only a value held in exactly one text node qualifies; an empty value has no child and gives
    // null.
    DOMNode* text = attribute->getFirstChild();
    return text && text->getNodeType() == DOMNode::TEXT_NODE && !text->getNextSibling()
               ? static_cast<DOMText*>(text)
               : nullptr;
}

bool CTranscriptDom::HasAttribute(const DOMElement* element, const XMLCh* name)
{
    return element && element->hasAttribute(name);
}

DOMText* CTranscriptDom::TextChild(const DOMNode* element)
{
    // Only the first child counts, so text after an element child, or a CDATA section, is not
    // treated as the element's text.
    DOMNode* first = element ? element->getFirstChild() : nullptr;
    return (first && first->getNodeType() == DOMNode::TEXT_NODE) ? static_cast<DOMText*>(first) : nullptr;
}

std::string CTranscriptDom::GetText(const DOMNode* element) const
{
    DOMText* text = TextChild(element);
    // Only that node's data is returned, not the text of any later children.
    return text ? ToNarrow(text->getData()) : std::string();
}

void CTranscriptDom::SetText(DOMElement* element, std::string_view text)
{
    if (!element) {
        return;
    }
    if (DOMText* child = TextChild(element)) {
        std::u16string wide = ToWide(text);
        const std::u16string_view before(child->getData());
        // The merge runs only when the old text holds characters outside Windows-1252. It receives
        // the old text, the old text's 8-bit form, and both forms of the new text.
        if (CountWithoutWindows1252Form(before) > 0) {
            wide = KeepCharactersOutsideWindows1252(before, m_transcoder.ToNarrow(before), text, wide);
        }
        child->setData(wide.c_str());
    } else {
        // The new text node goes in front of any children so that TextChild finds it afterwards.
        element->insertBefore(CreateText(text), element->getFirstChild());
    }
}

std::string CTranscriptDom::ToNarrow(const XMLCh* wide) const
{
    return wide ? m_transcoder.ToNarrow(wide) : std::string();
}

void CTranscriptDom::CopyOut(const std::string& value, char* buffer, int length) const
{
    if (!buffer || length <= 0) {
        return;
    }
    // With length 5 and value "abcdef", room is 4: "abcd" is copied, buffer[4] gets the
    // terminator, and the log reads 6->5.
    std::size_t room = static_cast<std::size_t>(length) - 1;
    std::size_t count = std::min(value.size(), room);
    if (value.size() > room) {
        m_log.ParagraphF("Warning: transcode is truncating string (%d->%d)", static_cast<int>(value.size()),
                         length);
    }
    value.copy(buffer, count);
    buffer[count] = '\0';
}

DOMElement* CTranscriptDom::FirstChildElement(const DOMNode* parent, const XMLCh* name)
{
    // Searches direct children only and returns the first match by exact node name; a null parent
    // gives null.
    for (DOMNode* child = parent ? parent->getFirstChild() : nullptr; child;
         child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::ELEMENT_NODE && XMLString::equals(child->getNodeName(), name)) {
            return static_cast<DOMElement*>(child);
        }
    }
    return nullptr;
}

void CTranscriptDom::LogDomException(const DOMException& error) const
{
    if (error.code == DOMException::WRONG_DOCUMENT_ERR) {
        m_log.Paragraph("xercesc::DOMException: Parent and new child are from different DOMs");
    } else {
        m_log.Paragraph("xercesc::DOMException:");
    }
}

DOMNode* CTranscriptDom::Append(DOMNode* parent, DOMNode* child)
{
    // A null before makes insertBefore append node after the last child.
    return InsertAt(child, parent, nullptr);
}

DOMNode* CTranscriptDom::InsertBefore(DOMNode* node, DOMNode* reference)
{
    // A reference without a parent yields a null parent, so nothing is inserted and nothing is
    // logged.
    return InsertAt(node, reference ? reference->getParentNode() : nullptr, reference);
}

DOMNode* CTranscriptDom::InsertAfter(DOMNode* node, DOMNode* reference)
{
    // When reference is the last child, its next sibling is null and node is appended at the end.
    return InsertAt(node, reference ? reference->getParentNode() : nullptr,
                    reference ? reference->getNextSibling() : nullptr);
}

DOMNode* CTranscriptDom::InsertAt(DOMNode* node, DOMNode* parent, DOMNode* before)
{
    // A null node or parent returns null without writing to the log.
    if (!node || !parent) {
        return nullptr;
    }
    try {
        return parent->insertBefore(node, before);
    } catch (const DOMException& error) {
        LogDomException(error);
        return nullptr;
    }
}

void CTranscriptDom::Remove(DOMNode* node)
{
    DOMNode* parent = node ? node->getParentNode() : nullptr;
    try {
        // A null or detached node throws here, and that CException passes the catch below. Only
        // DOM failures are caught, logged, and then rethrown as the same code.
        if (!parent) {
            throw IMPORTER::CException(RESULT_NODE_REMOVAL, "Exception cause unknown");
        }
        parent->removeChild(node);
    } catch (const DOMException& error) {
        LogDomException(error);
        throw IMPORTER::CException(RESULT_NODE_REMOVAL, "Exception cause unknown");
    }
}
