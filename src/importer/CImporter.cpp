/*
 * Implements the importer's option setters, option getters and a few result queries. Each setter
 * stores into m_state.options, which the pipeline reads at the next import. The getters read what
 * the last import left in m_state or in the DOM.
 */
#include "importer/CImporter.h"

#include "importer/SourceTypes.h"
#include "importer/TextEncoding.h"
#include "importer/TypeAssessment.h"

#include <algorithm>
#include <utility>

// m_dom is handed a reference to m_log; m_log is declared earlier, so it is already constructed at
// this point.
CImporter::CImporter() : m_dom(m_log) {}

CImporter::~CImporter()
{
    DestroyCursors();
}

// Deletes the object itself, so the importer must have been created with new and must not be
// touched after this call.
void CImporter::Release()
{
    delete this;
}

void CImporter::ResetOptions()
{
    m_state.options = SImportOptions{};
}

int CImporter::AssessType(const char* path)
{
    // A null path returns the type recorded by the last import instead of assessing a file.
    if (!path) {
        return m_state.iType;
    }
    return AssessTranscriptType(path, m_log).iType;
}

STextSource CImporter::GetTextSource() const
{
    // 8-bit text reports no encoding name. Any other encoding reports its name together with the
    // stored count of characters outside 1252.
    const bool unicode = m_state.iTextEncoding != ENCODING_8BIT;
    return {unicode ? EncodingName(m_state.iTextEncoding) : nullptr, m_state.iCharactersOutside1252};
}

const char* CImporter::GetTypeName() const
{
    return SourceTypeName(m_state.iType);
}

void CImporter::SetFirstPageNumber(int number)
{
    m_state.options.bManualPageNumbering = true;
    m_state.options.iFirstPageNumber = number;
}

void CImporter::SetNumberPagesAutomatically()
{
    m_state.options.bManualPageNumbering = false;
    m_state.options.iFirstPageNumber = 1;
}

int CImporter::GetFirstPageNumberText(char* buffer, int length)
{
    // Returns 3 without a document and 1 when the buffer is missing or formatting fails. Returns 2
    // when the number was set by hand or fewer than two page numbers matched, and 0 otherwise.
    // With 2 and 0 the number has been written into the buffer.
    if (!m_dom.HasDocument()) {
        return 3;
    }
    if (!buffer || length <= 0 ||
        std::snprintf(buffer, static_cast<std::size_t>(length), "%d", m_state.options.iFirstPageNumber) < 0) {
        return 1;
    }
    if (m_state.options.bManualPageNumbering || m_state.iPageNumberMatchCount < 2) {
        return 2;
    }
    return 0;
}

int CImporter::GetPageLength() const
{
    return m_state.options.bEstimatePageLength ? m_state.options.iPageLength : 0;
}

void CImporter::SetPageBreakPattern(const char* pattern, int offset)
{
    m_state.options.szPageBreakPattern = pattern ? pattern : "";
    m_state.options.iPageBreakPatternOffset = offset;
}

void CImporter::LimitHeaderLines(int lines)
{
    m_state.options.bHeaderLinesExact = false;
    m_state.options.iMaxHeaderLines = std::max(lines, 0);
}

void CImporter::LimitFooterLines(int lines)
{
    m_state.options.bFooterLinesExact = false;
    m_state.options.iMaxFooterLines = std::max(lines, 0);
}

void CImporter::SetHeaderLines(int lines)
{
    // A negative count clears the exact flag and stores a limit of 0.
    m_state.options.bHeaderLinesExact = lines >= 0;
    m_state.options.iMaxHeaderLines = std::max(lines, 0);
}

void CImporter::SetFooterLines(int lines)
{
    m_state.options.bFooterLinesExact = lines >= 0;
    m_state.options.iMaxFooterLines = std::max(lines, 0);
}

bool CImporter::SetLookHarderForPageNumbers(bool lookHarder)
{
    // Returns the previous setting.
    return std::exchange(m_state.options.bLookHarderForPageNumbers, lookHarder);
}

bool CImporter::SetAcceptAnyFirstLineNumber(bool accept)
{
    return std::exchange(m_state.options.bAcceptAnyFirstLineNumber, accept);
}

int CImporter::SetMaxLineLength(int length)
{
    // Clamped to the range 10 to 1000, and the clamped value is returned; e.g. 5 is stored and
    // returned as 10.
    m_state.options.iMaxLineLength = std::clamp(length, 10, 1000);
    return m_state.options.iMaxLineLength;
}

int CImporter::GetFormFeedLine(int index) const
{
    // index is 1-based, so index 1 reads overLongLines[0]. Any index outside 1 to size gives -1.
    if (index < 1 || index > static_cast<int>(m_state.overLongLines.size())) {
        return -1;
    }
    return m_state.overLongLines[static_cast<std::size_t>(index - 1)];
}
