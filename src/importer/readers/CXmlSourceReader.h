#pragma once

#include <xercesc/dom/DOMElement.hpp>

#include <string>
#include <string_view>
#include <vector>

class CTranscriptDom;
class CImportLog;
struct SImportState;

// Reads the whole-document XML sources: a Verbatix XML file (the transcript DOM as the importer writes it)
// replaces the importer's document, and an xmlLegal file is first turned into that form by a stylesheet.
class CXmlSourceReader {
public:
    CXmlSourceReader(CTranscriptDom& dom, SImportState& state, CImportLog& log);

    int ReadVerbatixXml();  // type 3
    int ReadXmlLegal();     // type 7

    // Releases the current document, parses the file and takes its document with the shortcuts to its main
    // elements; 0, the parse's result code, or 17 when a main element is missing.
    int LoadDocument(const std::string& path);

private:
    int FindMainElements();
    void ReadPagesAndRenumberLines();
    void KeepBlankText(xercesc::DOMElement* line);
    void ConvertAnnotationTexts();
    int Fail(int code, const std::string& text);

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
};

// The first page number from the Number of the page breaks (the first break, which opens the first page, is
// not looked at): n - index + 1 for the first later break whose Number reads as an integer n other than 0,
// 1 when there is none.
int FirstPageNumberFromBreaks(const std::vector<std::string>& numbers);

// The text of an element that is not yet a Comment: its first text node, or empty.
std::string FirstText(const CTranscriptDom& dom, const xercesc::DOMElement* element);

// Appends text to a Comment element as the DOM keeps it: one text node per line, an empty BR element
// between consecutive lines.
void AppendCommentText(CTranscriptDom& dom, xercesc::DOMElement* comment, std::string_view text);
