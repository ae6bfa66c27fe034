/*
 * Loads a whole transcript DOM from an XML file and prepares it for import. LoadDocument parses
 * the file and gives the document to the CTranscriptDom. It then looks up the Information element
 * and the six elements under it, stopping at the first one missing. ReadVerbatixXml numbers the
 * lines in one walk, derives the page count and first page number, and moves Anno texts into
 * Comment elements. ReadXmlLegal only reports the transform's failure. Failures go through Fail,
 * which records the code in the state, logs the text and returns the code.
 */
#include "importer/readers/CXmlSourceReader.h"

#include "importer/CDomCursor.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/CXmlParser.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

using namespace xercesc;

namespace {

bool IsBlankText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

}  // namespace

int FirstPageNumberFromBreaks(const std::vector<std::string>& numbers)
{
    // Index 0 is skipped, and text that does not read as an integer counts as 0 and is passed
    // over: {"", "x", "14"} gives 14 - 2 + 1 = 13.
    for (size_t index = 1; index < numbers.size(); ++index) {
        long long number = ParseIntOr(numbers[index], 0);
        if (number != 0) {
            // Clamped so a Number near the int limits cannot overflow.
            return static_cast<int>(
                std::clamp<long long>(number - static_cast<long long>(index) + 1, INT_MIN, INT_MAX));
        }
    }
    return 1;
}

std::string FirstText(const CTranscriptDom& dom, const DOMElement* element)
{
    for (DOMNode* child = element->getFirstChild(); child; child = child->getNextSibling()) {
        // Only a text node directly under the element counts, even a blank one; element children
        // are passed over.
        if (child->getNodeType() == DOMNode::TEXT_NODE) {
            return dom.ToNarrow(child->getNodeValue());
        }
    }
    return {};
}

CXmlSourceReader::CXmlSourceReader(CTranscriptDom& dom, SImportState& state, CImportLog& log)
    : m_dom(dom), m_state(state), m_log(log)
{
}

int CXmlSourceReader::Fail(int code, const std::string& text)
{
    m_state.SetResult(code, "%s", text.c_str());
    m_log.Paragraph(text);
    return code;
}

int CXmlSourceReader::ReadVerbatixXml()
{
    m_log.Paragraph("Transcript appears to be in Verbatix XML format");
    int result = LoadDocument(m_state.szInputPath);
    if (result != 0) {
        return result;
    }
    std::string hasLineNumbers = m_dom.GetAttribute(m_dom.Shortcuts().pInformation, DOMNAME::HasLineNumbers);
    // A case-insensitive prefix test: "Yes" and "YESTERDAY" both count, an empty value does not.
    m_state.bHasLineNumbers = strncasecmp(hasLineNumbers.c_str(), "yes", 3) == 0;
    // The line count is the number of Line elements, whatever NumberOfLines says.
    ReadPagesAndRenumberLines();
    ConvertAnnotationTexts();
    return 0;
}

int CXmlSourceReader::ReadXmlLegal()
{
    m_log.Paragraph("Transcript appears to be in xmlLegal XML format ");
    // This build has no XSLT processor, so the stylesheet is never looked for: the transform reports that,
    // and the import ends here.
    std::string stylesheet = (std::filesystem::path(m_state.szSupportDirectory) / "unBrix.xsl").string();
    int code =
        TransformXmlLegalFile(m_state, m_log, m_state.szInputPath, stylesheet, m_state.szInputPath + ".xml");
    // The transform's reason is read, cut to 255 bytes, before Fail records the new result.
    std::string reason = m_state.szErrorText.substr(0, 255);
    return Fail(code, FormatText("Cannot import xmlLegal file - there is a problem with its format.\n%s",
                                 reason.c_str()));
}

int CXmlSourceReader::LoadDocument(const std::string& path)
{
    // The current document is released before parsing, so it is gone even when the parse fails.
    m_dom.Release();
    DOMDocument* document = CXmlParser::ParseFile(path, m_state, m_log);
    if (!document) {
        // The state's result code is returned as the parse left it.
        return m_state.iResultCode;
    }
    m_dom.AdoptDocument(document);
    return FindMainElements();
}

int CXmlSourceReader::FindMainElements()
{
    using namespace DOMNAME;
    SDomShortcuts& shortcuts = m_dom.Shortcuts();
    if (!shortcuts.pRoot) {
        return Fail(RESULT_XML_MISSING_ELEMENT, "Can't find the root element");
    }
    // Information is looked up first because the other parts are its direct children.
    shortcuts.pInformation = CTranscriptDom::FirstChildElement(shortcuts.pRoot, TranscriptInformation);
    if (!shortcuts.pInformation) {
        return Fail(RESULT_XML_MISSING_ELEMENT, "Can't find the TranscriptInformation element");
    }
    struct SPart {
        const XMLCh* pName;
        DOMElement** ppShortcut;
        const char* szMissing;
    };
    const SPart parts[] = {
        {Videos, &shortcuts.pVideos, "Can't find the Videos element"},
        {Exhibits, &shortcuts.pExhibits, "Can't find the Exhibits element"},
        {CaseInfo, &shortcuts.pCaseInfo, "Can't find the CaseInfo element"},
        {Comment, &shortcuts.pComment, "Can't find the Comment element"},
        {Issues, &shortcuts.pIssues, "Can't find the Issues element"},
        {Annotations, &shortcuts.pAnnotations, "Can't find the Annotations element"},
    };
    // Parts are looked up in table order; at the first missing one, the shortcuts before it are
    // filled and the rest keep their old values.
    for (const SPart& part : parts) {
        *part.ppShortcut = CTranscriptDom::FirstChildElement(shortcuts.pInformation, part.pName);
        if (!*part.ppShortcut) {
            return Fail(RESULT_XML_MISSING_ELEMENT, part.szMissing);
        }
    }
    return 0;
}

void CXmlSourceReader::ReadPagesAndRenumberLines()
{
    DOMElement* root = m_dom.Root();
    // Missing attributes read as 0; a TotalPages of 0 or less is replaced below by the number of
    // page breaks.
    m_state.options.iPageLength = m_dom.GetIntAttribute(root, DOMNAME::LinesPerPage, 0);
    m_state.iPageCount = m_dom.GetIntAttribute(root, DOMNAME::TotalPages, 0);
    std::vector<std::string> numbers;
    int lines = 0;
    CDomCursor body(root, EDomFilter::LinesAndBreaks);  // one walk for both: the document may be large
    while (DOMElement* element = body.NextElement()) {
        if (std::u16string_view(element->getTagName()) == DOMNAME::Line) {
            // AbsNum counts from 0 in document order, across pages.
            m_dom.SetIntAttribute(element, DOMNAME::AbsNum, lines++);
            KeepBlankText(element);
        } else {
            // Every element from this walk that is not a Line is taken as a page break, and its
            // Number is kept.
            numbers.push_back(m_dom.GetAttribute(element, DOMNAME::Number));
        }
    }
    if (m_state.iPageCount <= 0) {
        m_state.iPageCount = static_cast<int>(numbers.size());
    }
    if (!m_state.options.bManualPageNumbering) {
        // A manually numbered transcript keeps the first page number it already has.
        m_state.options.iFirstPageNumber = FirstPageNumberFromBreaks(numbers);
    }
    m_state.iLineCount = lines;
}

// A blank line is written as an element with an empty text, which the parser does not give back: restore
// it, so that the line keeps its (empty) text like every other line. A filler line that page-length
// adjustment inserted never had a text.
void CXmlSourceReader::KeepBlankText(DOMElement* line)
{
    if (!CTranscriptDom::TextChild(line) && !CTranscriptDom::HasAttribute(line, DOMNAME::Filler)) {
        line->insertBefore(m_dom.CreateText(""), line->getFirstChild());
    }
}

void CXmlSourceReader::ConvertAnnotationTexts()
{
    bool converting = false;
    bool decided = false;
    CDomCursor annotations(m_dom.Shortcuts().pAnnotations, EDomFilter::Annotations);
    while (DOMElement* element = annotations.NextElement()) {
        bool hasComment = CTranscriptDom::FirstChildElement(element, DOMNAME::Comment) != nullptr;
        std::string text = FirstText(m_dom, element);
        bool hasText = !IsBlankText(text);
        // The first annotation with a Comment child or non-blank text decides for the whole
        // document. A Comment means no conversion, and the walk stops. Text means this annotation
        // and every later one with text and no Comment get a Comment.
        if (!decided && (hasComment || hasText)) {
            decided = true;
            converting = !hasComment;
            if (!converting) {
                break;
            }
            m_log.Paragraph(
                "The XML needs the text contents of its Anno element to be converted to Comment elements");
        }
        if (converting && !hasComment && hasText) {
            DOMElement* comment = m_dom.CreateElement(DOMNAME::Comment);
            m_dom.Append(element, comment);
            // The original text node stays; the new Comment is appended after it.
            AppendCommentText(m_dom, comment, text);
        }
    }
    // Also reached when no annotation has a Comment or text.
    if (!converting) {
        m_log.Paragraph(
            "The XML does not need the text contents of its Anno elements to be converted to Comment elements");
    }
}

void AppendCommentText(CTranscriptDom& dom, DOMElement* comment, std::string_view text)
{
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        // With no line feed left, end is npos and substr takes the rest. "a\n" gives "a", BR and
        // an empty text node; an empty text gives one empty text node.
        dom.Append(comment, dom.CreateText(text.substr(start, end - start)));
        if (end == std::string_view::npos) {
            return;
        }
        dom.Append(comment, dom.CreateElement(DOMNAME::BR));
        start = end + 1;
    }
}
