#pragma once

#include <cstdint>
#include <string>

class IImportLog;

// What a Word 2007 document (.docx) yields: the text of its body, or why not.
struct SDocxText {
    bool bRead = false;
    std::u16string text;   // one line per paragraph (a table row is one line, its cells apart by tabs)
    int iPageBreaks = 0;   // manual, section and rendered page breaks, each a form feed in the text
    std::string szDetail;  // when not read: why
};

// What a ZIP archive holds, judged by the parts an Office or OpenDocument file must have.
enum class EZipContent { WordDocument, OtherOfficeFile, OpenDocument, Archive, Unreadable };

// Reads the body of a Word 2007 document with libzip and Xerces-C (the XML library must be initialised):
// paragraphs become lines, line breaks and tabs stay, manual page breaks, breaks of sections that start
// a new page and the page breaks that Word recorded when it last laid the document out become form feeds
// (one where several meet). Text boxes, deleted text, field codes, headers, footers and notes are left out.
class CDocxTextExtractor {
public:
    static constexpr std::int64_t kLargestDocumentPart = 256 * 1024 * 1024;

    explicit CDocxTextExtractor(IImportLog* log) : m_pLog(log) {}

    SDocxText Extract(const std::string& path) const;
    // The body of document.xml as it stands in a file, for tests and fuzzing.
    static SDocxText ExtractFromXml(const std::string& xml);

    static EZipContent ClassifyZip(const std::string& path);

private:
    IImportLog* m_pLog;
};
