/*
 * Parses XML from a file or from memory into a Xerces DOM. Validation, namespaces, schemas,
 * external DTDs and default entity resolution are off, a security manager caps entity expansion,
 * and a parser subclass caps nesting. Both entry points build an input source and share Parse,
 * which sets up a fresh parser on each call. Parse turns every failure into a result code and
 * error text in the import state and returns null. The error handler throws on the first report,
 * so control leaves parser.parse through an exception that Parse catches; only a clean parse hands
 * its document to the caller.
 */
#include "importer/CXmlParser.h"

#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <memory>

using namespace xercesc;

namespace {

// A null text gives an empty string; the results only feed messages.
std::string Utf8(const XMLCh* text)
{
    if (!text) {
        return {};
    }
    TranscodeToStr utf8(text, "UTF-8");
    return reinterpret_cast<const char*>(utf8.str());
}

// Reads the string's bytes as UTF-8 to give the library the path or name it expects.
std::u16string Utf16(const std::string& text)
{
    TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
    return std::u16string(wide.str(), wide.length());
}

// Every warning or error ends the parse: the report becomes the error text and the parse is abandoned.
class CAbandoningErrorHandler : public ErrorHandler {
public:
    explicit CAbandoningErrorHandler(SImportState& state) : m_state(state) {}

    void warning(const SAXParseException& error) override { Abandon("Warning", error); }
    void error(const SAXParseException& error) override { Abandon("Error", error); }
    void fatalError(const SAXParseException& error) override { Abandon("Fatal Error", error); }
    void resetErrors() override {}

private:
    // Records the kind, location and message as the state's error text, then throws. The exception
    // unwinds out of parser.parse into Parse's CException handler, which logs this text before
    // replacing it.
    [[noreturn]] void Abandon(const char* kind, const SAXParseException& error)
    {
        m_state.SetResult(RESULT_XML_ERROR, "%s at (file %s, line %d, col %d): %s", kind,
                          Utf8(error.getSystemId()).c_str(), static_cast<int>(error.getLineNumber()),
                          static_cast<int>(error.getColumnNumber()), Utf8(error.getMessage()).c_str());
        throw IMPORTER::CException(RESULT_XML_ERROR, "Exception cause unknown");
    }

    SImportState& m_state;
};

// A type of its own, so Parse can tell the depth failure apart from every other failure.
struct SNestedTooDeep {};

// Refuses a document as soon as its elements nest deeper than any transcript does: the library would
// build such a tree, and then overflow the stack when it writes or walks it.
class CDepthLimitedParser : public XercesDOMParser {
public:
    void startElement(const XMLElementDecl& element, const unsigned int urlId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attributes, const XMLSize_t attributeCount,
                      const bool isEmpty, const bool isRoot) override
    {
        // Every start is matched by an end: the parser ends an empty element itself.
        if (++m_iDepth > CXmlParser::kMaxElementDepth) {
            // With the limit at 1000, the 1001st nested start throws before the library builds
            // that element.
            throw SNestedTooDeep{};
        }
        XercesDOMParser::startElement(element, urlId, prefix, attributes, attributeCount, isEmpty, isRoot);
    }
    void endElement(const XMLElementDecl& element, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const prefix) override
    {
        --m_iDepth;
        XercesDOMParser::endElement(element, urlId, isRoot, prefix);
    }

private:
    unsigned m_iDepth = 0;
};

DOMDocument* Parse(const InputSource& source, const std::string& name, SImportState& state, CImportLog& log)
{
    // The manager lives on the stack and is handed to the parser by pointer, so it must outlive
    // the parse, which ends within this function.
    SecurityManager security;
    security.setEntityExpansionLimit(CXmlParser::kEntityExpansionLimit);
    CAbandoningErrorHandler handler(state);
    CDepthLimitedParser parser;
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    parser.setLoadSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setCreateEntityReferenceNodes(false);
    parser.setSecurityManager(&security);
    parser.setErrorHandler(&handler);
    try {
        parser.parse(source);
        // Any error the parser counted refuses the document.
        if (parser.getErrorCount() > 0) {
            state.SetResult(RESULT_XML_PARSE, "Xerces parser failed to parse Verbatix XML document");
            return nullptr;
        }
        // Adopting takes ownership away from the parser; otherwise the parser's destructor would
        // free the tree when Parse returns.
        return parser.adoptDocument();
    } catch (const XMLException& error) {
        state.SetResult(RESULT_XML_PARSE, "Xerces threw an XMLException in file %s at line %d:%s",
                        error.getSrcFile() ? error.getSrcFile() : "", static_cast<int>(error.getSrcLine()),
                        Utf8(error.getMessage()).c_str());
    } catch (const DOMException& error) {
        state.SetResult(RESULT_XML_DOM, "A DOM error occuring during parsing: %d",
                        static_cast<int>(error.code));
    } catch (const SNestedTooDeep&) {
        state.SetResult(RESULT_XML_PARSE,
                        "The XML file '%s' nests its elements more than %u levels deep; no transcript does",
                        name.c_str(), CXmlParser::kMaxElementDepth);
        // This failure produces no earlier report, so its text is logged here.
        log.Paragraph(state.szErrorText);
    } catch (const IMPORTER::CException&) {
        log.Paragraph(state.szErrorText);  // the parser's own report, before the general text replaces it
        state.SetResult(RESULT_XML_PARSE, "An error occured during parsing");
    } catch (const std::exception& error) {
        log.ParagraphF("XML parsing stopped: %s", error.what());
        state.SetResult(RESULT_XML_PARSE, "An error occured during parsing");
    }
    return nullptr;
}

}  // namespace

DOMDocument* CXmlParser::ParseFile(const std::string& path, SImportState& state, CImportLog& log)
{
    try {
        // The input source is built outside Parse, so an XMLException thrown while opening the
        // path is caught here.
        LocalFileInputSource source(Utf16(path).c_str());
        return Parse(source, path, state, log);
    } catch (const XMLException& error) {
        state.SetResult(RESULT_XML_PARSE, "Xerces threw an XMLException in file %s at line %d:%s",
                        error.getSrcFile() ? error.getSrcFile() : "", static_cast<int>(error.getSrcLine()),
                        Utf8(error.getMessage()).c_str());
        return nullptr;
    }
}

DOMDocument* CXmlParser::ParseText(std::string_view xml, const std::string& name, SImportState& state,
                                   CImportLog& log)
{
    // The source reads the caller's bytes in place, and name becomes the system id that error
    // messages show as the file.
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), Utf16(name).c_str());
    return Parse(source, name, state, log);
}
