/*
 * Writes a transcript DOM to disk as an XML file, and writes the text of its lines to a plain text
 * file; both files use CR LF line ends. WriteDomFile writes the XML declaration itself, followed
 * by either a DOCTYPE line or namespace attributes on the root. SerialiseChildren then tries the
 * quick serialiser, replaces the characters XML cannot hold and tries again, and finally falls
 * back to the library's serialiser, rewinding the file before each retry. Every byte passes
 * through CCrLfFileTarget, and exceptions from the library become CException with the DOM failure
 * code.
 */
#include "importer/DomWriter.h"

#include "importer/CDomCursor.h"
#include "importer/CDomSerialiser.h"
#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"

#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace xercesc;

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Hands the serialiser's bytes to a file, turning each line feed into CR LF as a text-mode stream would.
class CCrLfFileTarget : public XMLFormatTarget {
public:
    // The file is not owned; WriteDomFile's FilePtr closes it.
    explicit CCrLfFileTarget(std::FILE* file) : m_pFile(file) {}

    void writeChars(const XMLByte* const bytes, const XMLSize_t count, XMLFormatter* const) override
    {
        Write(reinterpret_cast<const char*>(bytes), count);
    }

    // Writes runs between line feeds in one call each: "a\nb" becomes "a", then "\r\n", then "b".
    void Write(const char* bytes, std::size_t count)
    {
        std::size_t start = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (bytes[i] == '\n') {
                std::fwrite(bytes + start, 1, i - start, m_pFile);
                std::fwrite("\r\n", 1, 2, m_pFile);
                start = i + 1;
            }
        }
        std::fwrite(bytes + start, 1, count - start, m_pFile);
    }
    void Write(std::string_view text) { Write(text.data(), text.size()); }

private:
    std::FILE* m_pFile;
};

// True for the C0 control characters other than tab, line feed and carriage return, such as 0x0B.
bool XmlCannotHold(XMLCh c)
{
    return c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D;
}

// Counts first so that the copy is made only when something needs replacing; replaced is left
// untouched when the count is zero.
int ReplaceInValue(const XMLCh* value, std::u16string& replaced)
{
    int count = 0;
    for (const XMLCh* p = value; *p; ++p) {
        if (XmlCannotHold(*p)) {
            ++count;
        }
    }
    if (count > 0) {
        replaced.assign(value);
        for (char16_t& c : replaced) {
            if (XmlCannotHold(c)) {
                c = u' ';
            }
        }
    }
    return count;
}

int ReplaceInNode(DOMNode* node)
{
    std::u16string replaced;
    int count = 0;
    // Text nodes and the attribute values of nodes that have attributes are the only places
    // mended; CDATA sections and comments are not visited here.
    if (node->getNodeType() == DOMNode::TEXT_NODE) {
        auto* text = static_cast<DOMText*>(node);
        if (int found = ReplaceInValue(text->getData(), replaced)) {
            text->setData(replaced.c_str());
            count += found;
        }
    } else if (DOMNamedNodeMap* attributes = node->getAttributes()) {
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            DOMNode* attribute = attributes->item(i);
            // The value is read through its text node when it has exactly one, and written back
            // through the attribute.
            DOMText* text = CTranscriptDom::ValueText(static_cast<DOMAttr*>(attribute));
            const XMLCh* value = text ? text->getData() : attribute->getNodeValue();
            if (int found = ReplaceInValue(value, replaced)) {
                attribute->setNodeValue(replaced.c_str());
                count += found;
            }
        }
    }
    return count;
}

void SetNamespaceAttributes(CTranscriptDom& dom, const std::string& schemaName)
{
    DOMElement* root = dom.Root();
    dom.SetAttribute(root, u"xmlns", kTranscriptNamespace);
    dom.SetAttribute(root, u"xmlns:xsi", kSchemaInstanceNamespace);
    // The schema location pairs the namespace with the schema name, separated by a space. These
    // attributes stay in the DOM after writing.
    dom.SetAttribute(root, u"xsi:schemaLocation", std::string(kTranscriptNamespace) + " " + schemaName);
}

std::string Narrow(const XMLCh* message)
{
    // Transcodes to the local code page; the library's buffer is released once it has been copied.
    char* text = XMLString::transcode(message);
    std::string result = text ? text : "";
    XMLString::release(&text);
    return result;
}

void SerialiseWithLibrary(DOMDocument* document, CCrLfFileTarget& target)
{
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
    std::unique_ptr<DOMLSSerializer, void (*)(DOMLSSerializer*)> serializer(
        implementation->createLSSerializer(), [](DOMLSSerializer* s) { s->release(); });
    std::unique_ptr<DOMLSOutput, void (*)(DOMLSOutput*)> output(implementation->createLSOutput(),
                                                                [](DOMLSOutput* o) { o->release(); });
    // The XML declaration and the DOCTYPE are written by WriteDomFile, so the serialiser omits the
    // declaration and the loop skips the doctype node.
    serializer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    for (DOMNode* child = document->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::DOCUMENT_TYPE_NODE) {
            continue;
        }
        serializer->write(child, output.get());
        target.Write("\n");
    }
}

bool SerialiseQuickly(DOMDocument* document, CCrLfFileTarget& target)
{
    // Bytes go to the same target, so they get CR LF line ends too.
    CDomSerialiser serialiser(
        [&target](const char* bytes, std::size_t count) { target.Write(bytes, count); });
    for (DOMNode* child = document->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::DOCUMENT_TYPE_NODE) {
            continue;
        }
        if (!serialiser.Write(child)) {
            // Bytes already written for earlier children stay in the file, so the caller rewinds
            // it.
            return false;
        }
        target.Write("\n");
    }
    return true;
}

// Takes the file back to where the document's children began.
void Rewind(std::FILE* file, long start)
{
    // Flushing first pushes the failed attempt's buffered bytes to the file before the seek, and
    // truncating then removes them, so a shorter retry leaves no tail.
    if (std::fflush(file) != 0 || std::fseek(file, start, SEEK_SET) != 0 ||
        ::ftruncate(fileno(file), start) != 0) {
        throw IMPORTER::CException(RESULT_DOM_FAILURE, "Failed writing the DOM file");
    }
}

// The document's children, each followed by a line break, written quickly. The quick writer refuses the
// characters XML cannot hold, which are rare enough that only then is the DOM searched for them and
// mended; a document holding what the quick writer leaves to the library is written by the library's
// serialiser. Each new attempt starts again where the children began.
void SerialiseChildren(CTranscriptDom& dom, CCrLfFileTarget& target, std::FILE* file)
{
    // The position after the declaration and any DOCTYPE line.
    long start = std::ftell(file);
    if (SerialiseQuickly(dom.Document(), target)) {
        return;
    }
    Rewind(file, start);
    // When nothing was replaced, the quick writer refused for another reason, so the library
    // writes the document straight away.
    if (int replaced = ReplaceCharactersXmlCannotHold(dom)) {
        dom.Log().ParagraphF("Replaced %d characters that XML cannot hold with spaces", replaced);
        if (SerialiseQuickly(dom.Document(), target)) {
            return;
        }
        Rewind(file, start);
    }
    SerialiseWithLibrary(dom.Document(), target);
}

}  // namespace

int ReplaceCharactersXmlCannotHold(CTranscriptDom& dom)
{
    int count = 0;
    DOMNode* root = dom.Root();
    // An explicit stack instead of recursion walks the tree in document order; a null root leaves
    // count at 0.
    std::vector<DOMNode*> parents;  // of the current node, below the root
    for (DOMNode* node = root; node;) {
        count += ReplaceInNode(node);
        if (DOMNode* child = node->getFirstChild()) {
            parents.push_back(node);
            node = child;
            continue;
        }
        // Climbs until it reaches a node with a next sibling, or the root.
        while (node != root && !node->getNextSibling()) {
            node = parents.back();
            parents.pop_back();
        }
        // Reaching the root ends the walk, so nodes beside the root, such as comments, are not
        // visited.
        node = node != root ? node->getNextSibling() : nullptr;
    }
    return count;
}

void WriteDomFile(CTranscriptDom& dom, const std::string& path, const std::string& schemaName)
{
    // Binary mode, so CCrLfFileTarget is the only thing that turns line feeds into CR LF.
    FilePtr file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        throw IMPORTER::CException(RESULT_CANNOT_WRITE, "Cannot open .dom file for writing");
    }
    CCrLfFileTarget target(file.get());
    target.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // A schema name containing ".dtd" anywhere gets a DOCTYPE line; any other name gets namespace
    // attributes on the root.
    if (schemaName.find(".dtd") != std::string::npos) {
        target.Write("<!DOCTYPE Transcript SYSTEM \"" + schemaName + "\">\n");
    } else {
        SetNamespaceAttributes(dom, schemaName);
    }
    // A CException from Rewind passes through unchanged; library exceptions are rethrown with
    // their message.
    try {
        SerialiseChildren(dom, target, file.get());
    } catch (const DOMLSException& error) {
        throw IMPORTER::CException(RESULT_DOM_FAILURE, "%s", Narrow(error.getMessage()).c_str());
    } catch (const DOMException& error) {
        throw IMPORTER::CException(RESULT_DOM_FAILURE, "%s", Narrow(error.getMessage()).c_str());
    } catch (const XMLException& error) {
        throw IMPORTER::CException(RESULT_DOM_FAILURE, "%s", Narrow(error.getMessage()).c_str());
    }
    // Each child already ends with a line break, so the file ends with an empty line.
    target.Write("\n");
    // The earlier fwrite results go unchecked; ferror reports any of them that failed.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        throw IMPORTER::CException(RESULT_DOM_FAILURE, "Failed writing the DOM file '%s'", path.c_str());
    }
}

// Returns false when the file cannot be opened or a write fails. Each line node that has a text
// child becomes one Windows-1252 line ending in CR LF, and lines without a text child are skipped.
bool WriteBodyTextFile(CTranscriptDom& dom, const std::string& path)
{
    FilePtr file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        return false;
    }
    CDomCursor lines(dom.Root(), EDomFilter::Lines);
    while (DOMNode* line = lines.Next()) {
        if (!CTranscriptDom::TextChild(line)) {
            continue;
        }
        std::string text = dom.GetText(line);
        text += "\r\n";
        std::fwrite(text.data(), 1, text.size(), file.get());
    }
    return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}
