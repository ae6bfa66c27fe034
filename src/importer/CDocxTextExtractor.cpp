/*
 * Opens a .docx file as a ZIP archive with libzip, reads its word/document.xml entry whole into
 * memory and streams it through a Xerces SAX2 parser whose handler gathers the body's text as
 * UTF-16. Extract chains OpenZip, ReadEntry and ExtractFromXml, and a failure at any step leaves
 * bRead false with the reason in szDetail. The handler keeps all its state in fields: a skip depth
 * that mutes whole subtrees, a table depth that changes what ends a paragraph, and flags that
 * decide whether a page break is written. ClassifyZip judges an archive only by which entry names
 * it holds.
 */
#include "importer/CDocxTextExtractor.h"

#include "formats/IImportLog.h"

#include <zip.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <memory>
#include <string_view>

using namespace xercesc;

namespace {

// The entry both Extract and ClassifyZip look for; its presence alone makes ClassifyZip call an
// archive a Word document.
constexpr const char* kDocumentPart = "word/document.xml";
// Transitional and strict documents are both read; an element in neither namespace is passed over,
// though its children are still walked.
constexpr std::u16string_view kWordNamespace =
    u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::u16string_view kStrictWordNamespace = u"http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr std::u16string_view kCompatibilityNamespace =
    u"http://schemas.openxmlformats.org/markup-compatibility/2006";
// Handed to the parser's security manager, so a document whose entities expand more often than
// this fails to parse.
constexpr unsigned kEntityExpansionLimit = 10000;

using ZipPtr = std::unique_ptr<zip_t, void (*)(zip_t*)>;

// A null message gives an empty string; the transcoded bytes are copied out before the transcoder
// that owns them is destroyed.
std::string Utf8(const XMLCh* text)
{
    if (!text) {
        return {};
    }
    TranscodeToStr utf8(text, "UTF-8");
    return reinterpret_cast<const char*>(utf8.str());
}

// On failure the returned pointer is null and error holds libzip's text for its code; zip_discard
// closes without writing, which suits an archive opened read-only.
ZipPtr OpenZip(const std::string& path, std::string& error)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
    }
    return ZipPtr(archive, zip_discard);
}

// zip_name_locate gives the entry's index, or -1 when no entry has exactly this name.
bool HasEntry(zip_t* archive, const char* name)
{
    return zip_name_locate(archive, name, 0) >= 0;
}

// The whole of one entry, or false with the reason.
bool ReadEntry(zip_t* archive, const char* name, std::string& data, std::string& error)
{
    // The size comes from the archive's directory; an entry without a known size is reported as
    // absent. The size is checked before anything is allocated, so no more than 256 MB is ever
    // reserved.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = std::string("it has no ") + name;
        return false;
    }
    if (stat.size > static_cast<zip_uint64_t>(CDocxTextExtractor::kLargestDocumentPart)) {
        error = "its text part is larger than 256 MB";
        return false;
    }
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive, name, 0), zip_fclose);
    if (!file) {
        error = zip_strerror(archive);
        return false;
    }
    // The read must fill the buffer exactly and a further one-byte read must yield nothing, so an
    // entry whose data is shorter or longer than its recorded size is refused rather than cut.
    data.resize(static_cast<std::size_t>(stat.size));
    zip_int64_t read = zip_fread(file.get(), data.data(), data.size());
    char extra;
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size || zip_fread(file.get(), &extra, 1) != 0) {
        error = std::string("its part ") + name + " cannot be read: " + zip_file_strerror(file.get());
        return false;
    }
    return true;
}

// An on/off property: an absent val counts as on, and only "0", "false" and "off" count as off, so
// <w:pageBreakBefore/> alone turns the break on.
bool IsOn(const Attributes& attributes, const XMLCh* name)
{
    const XMLCh* value = attributes.getValue(kWordNamespace.data(), name);
    if (!value) {
        value = attributes.getValue(kStrictWordNamespace.data(), name);
    }
    std::u16string_view text = value ? std::u16string_view(value) : std::u16string_view(u"true");
    return text != u"0" && text != u"false" && text != u"off";
}

// The transitional namespace is tried first; null when the attribute is in neither.
const XMLCh* WordAttribute(const Attributes& attributes, const XMLCh* name)
{
    const XMLCh* value = attributes.getValue(kWordNamespace.data(), name);
    return value ? value : attributes.getValue(kStrictWordNamespace.data(), name);
}

// Walks document.xml and writes the body's text.
class CBodyTextHandler : public DefaultHandler {
public:
    // Inside a skipped element every start tag, in any namespace, only deepens the skip count, so
    // endElement can undo them one for one. Only w:t turns on the capture of characters.
    void startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh*,
                      const Attributes& attributes) override
    {
        const std::u16string_view name(localName);
        if (m_iSkipDepth > 0 || IsSkipped(uri, name)) {
            ++m_iSkipDepth;
            return;
        }
        if (!IsWord(uri)) {
            return;
        }
        if (name == u"t") {
            m_bInText = true;
        } else if (name == u"tab") {
            Put(u'\t');
        } else if (name == u"br") {
            Break(WordAttribute(attributes, u"type"));
        } else if (name == u"cr") {
            Put(u'\n');
        } else if (name == u"noBreakHyphen") {
            Put(u'-');
        } else if (name == u"lastRenderedPageBreak") {
            PageBreak(false);
        } else if (name == u"pageBreakBefore" && IsOn(attributes, u"val")) {
            PageBreak(false);
        } else if (name == u"sectPr") {
            m_bSectionEnds = true;
        } else if (name == u"type" && m_bSectionEnds) {
            const XMLCh* value = WordAttribute(attributes, u"val");
            m_bSectionEnds = !(value && std::u16string_view(value) == u"continuous");
        } else if (name == u"tbl") {
            ++m_iTableDepth;
        }
    }

    // While skipping, every end tag lowers the count, the skipped element's own included, which
    // brings it back to zero.
    void endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh*) override
    {
        if (m_iSkipDepth > 0) {
            --m_iSkipDepth;
            return;
        }
        if (!IsWord(uri)) {
            return;
        }
        const std::u16string_view name(localName);
        if (name == u"t") {
            m_bInText = false;
        } else if (name == u"p") {
            EndParagraph();
        } else if (name == u"tc") {
            TrimEnd(u" ");
            Put(u'\t');
        } else if (name == u"tr") {
            TrimEnd(u" \t");
            Put(u'\n');
        } else if (name == u"tbl") {
            --m_iTableDepth;
        } else if (name == u"body") {
            m_bSectionEnds = false;
        }
    }

    // The parser may hand one w:t's text over in several calls; each piece is appended in turn.
    void characters(const XMLCh* chars, const XMLSize_t length) override
    {
        if (m_bInText && m_iSkipDepth == 0) {
            for (XMLSize_t k = 0; k < length; ++k) {
                Put(chars[k]);
            }
        }
    }

    // Rethrown so that parsing stops and ExtractFromXml can report the line and message.
    void fatalError(const SAXParseException& error) override { throw error; }

    // A reference, so ExtractFromXml can move the text out instead of copying it.
    std::u16string& Text() { return m_text; }
    int PageBreaks() const { return m_iPageBreaks; }

private:
    static bool IsWord(const XMLCh* uri)
    {
        const std::u16string_view space(uri);
        return space == kWordNamespace || space == kStrictWordNamespace;
    }

    // Parts of the body whose text is not the document's running text.
    static bool IsSkipped(const XMLCh* uri, std::u16string_view name)
    {
        // In the markup-compatibility namespace only Fallback is skipped, so the text of an
        // AlternateContent is read once, from its Choice.
        if (std::u16string_view(uri) == kCompatibilityNamespace) {
            return name == u"Fallback";
        }
        return IsWord(uri) && (name == u"txbxContent" || name == u"delText" || name == u"instrText" ||
                               name == u"footnoteReference" || name == u"endnoteReference" ||
                               name == u"del" || name == u"pict" || name == u"object");
    }

    // The flag is set only by a visible character; spaces, tabs, newlines and form feeds leave it
    // as it is.
    void Put(char16_t c)
    {
        m_text.push_back(c);
        if (c != u'\f') {
            m_bTextSinceBreak = m_bTextSinceBreak || (c != u'\n' && c != u'\t' && c != u' ');
        }
    }

    void Break(const XMLCh* type)
    {
        const std::u16string_view kind = type ? std::u16string_view(type) : std::u16string_view();
        if (kind == u"page") {
            PageBreak(true);
        } else {
            Put(u'\n');
        }
    }

    // A manual break always starts a page; a recorded or implied one only when the page so far has text.
    void PageBreak(bool manual)
    {
        // After a form feed the flag is false, so a rendered break straight after a manual one
        // adds nothing; two manual breaks still give two form feeds.
        if (!manual && !m_bTextSinceBreak) {
            return;
        }
        m_text.push_back(u'\f');
        m_bTextSinceBreak = false;
        ++m_iPageBreaks;
    }

    // A paragraph ends its line, but inside a table the row is the line and a cell's paragraphs are apart by
    // a space.
    void EndParagraph()
    {
        // The line ends before any section break, so the form feed follows the paragraph's
        // newline.
        Put(m_iTableDepth > 0 ? u' ' : u'\n');
        if (m_bSectionEnds) {
            m_bSectionEnds = false;
            PageBreak(false);
        }
    }

    void TrimEnd(std::u16string_view characters)
    {
        while (!m_text.empty() && characters.find(m_text.back()) != std::u16string_view::npos) {
            m_text.pop_back();
        }
    }

    std::u16string m_text;
    // Counts open elements inside a skipped subtree; while it is above zero nothing is written.
    int m_iSkipDepth = 0;
    int m_iTableDepth = 0;
    int m_iPageBreaks = 0;
    bool m_bInText = false;
    // Set by sectPr, cleared by a continuous type, by the paragraph it ends, or at the end of the
    // body.
    bool m_bSectionEnds = false;
    bool m_bTextSinceBreak = false;
};

}  // namespace

// Namespaces are on so that the handler gets URIs and local names; validation, external DTDs and
// default entity resolution are off, so nothing outside the buffer is read. The security manager
// lives on the stack until parsing is done. On either exception the result keeps bRead false and
// empty text.
SDocxText CDocxTextExtractor::ExtractFromXml(const std::string& xml)
{
    SDocxText result;
    std::unique_ptr<SAX2XMLReader> parser(XMLReaderFactory::createXMLReader());
    parser->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    parser->setFeature(XMLUni::fgSAX2CoreValidation, false);
    parser->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    parser->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    parser->setProperty(XMLUni::fgXercesSecurityManager, &security);
    CBodyTextHandler handler;
    parser->setContentHandler(&handler);
    parser->setErrorHandler(&handler);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "document.xml");
    try {
        parser->parse(source);
    } catch (const SAXParseException& error) {
        result.szDetail = "its text is not well-formed XML (line " + std::to_string(error.getLineNumber()) +
                          ": " + Utf8(error.getMessage()) + ")";
        return result;
    } catch (const XMLException& error) {
        result.szDetail = "its text cannot be read: " + Utf8(error.getMessage());
        return result;
    }
    result.bRead = true;
    result.text = std::move(handler.Text());
    result.iPageBreaks = handler.PageBreaks();
    return result;
}

SDocxText CDocxTextExtractor::Extract(const std::string& path) const
{
    SDocxText result;
    std::string error, xml;
    ZipPtr archive = OpenZip(path, error);
    if (!archive) {
        result.szDetail = "it cannot be opened as a ZIP archive: " + error;
    } else if (!ReadEntry(archive.get(), kDocumentPart, xml, error)) {
        result.szDetail = error;
    } else {
        result = ExtractFromXml(xml);
    }
    // Only a successful read is logged; a failure's reason goes back in szDetail alone.
    if (m_pLog && result.bRead) {
        m_pLog->ParagraphF("Read %d characters and %d page breaks from the body of the Word document",
                           static_cast<int>(result.text.size()), result.iPageBreaks);
    }
    return result;
}

// The order matters: a Word document also holds [Content_Types].xml, so document.xml is checked
// first; an OpenDocument file needs both mimetype and content.xml.
EZipContent CDocxTextExtractor::ClassifyZip(const std::string& path)
{
    std::string error;
    ZipPtr archive = OpenZip(path, error);
    if (!archive) {
        return EZipContent::Unreadable;
    }
    if (HasEntry(archive.get(), kDocumentPart)) {
        return EZipContent::WordDocument;
    }
    if (HasEntry(archive.get(), "[Content_Types].xml")) {
        return EZipContent::OtherOfficeFile;
    }
    if (HasEntry(archive.get(), "mimetype") && HasEntry(archive.get(), "content.xml")) {
        return EZipContent::OpenDocument;
    }
    return EZipContent::Archive;
}
