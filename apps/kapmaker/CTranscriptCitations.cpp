/*
 * Reads the transcript once and turns each line item into a citation with its printed line number
 * and its place on the page. Each page break writes its printed page number back into the lines of
 * the page it closes. The absolute numbers kept alongside let AtAbsolute binary-search its way to
 * a line.
 */
#include "CTranscriptCitations.h"

#include "formats/ITranscriptReader.h"

#include <algorithm>

std::string SCitation::Label() const
{
    const std::string page = szPage.empty() ? Ordinal(iPageOrdinal) + " page" : szPage;
    if (szLine.empty())
        return page + ", " + Ordinal(iPosition) + " line";
    return page + (szPage.empty() ? ", line " : ":") + szLine;
}

CTranscriptCitations::CTranscriptCitations(ITranscriptReader& reader, int blankLineMode)
{
    reader.Restart(blankLineMode);
    int kind = 0, absolute = -1, pageOrdinal = 1, position = 0;
    std::string text, name;
    std::size_t pageStart = 0;
    while (reader.ReadNextItem(kind, text, name, absolute)) {
        if (kind == ITEM_LINE) {
            m_lines.push_back(SCitation{"", name, pageOrdinal, ++position, text});
            m_absolute.push_back(absolute);
        } else if (kind == ITEM_PAGE_BREAK) {
            // a page break's label names the page that it closes
            for (std::size_t i = pageStart; i < m_lines.size(); ++i) m_lines[i].szPage = name;
            pageStart = m_lines.size();
            ++pageOrdinal;
            position = 0;
        }
    }
}

const SCitation* CTranscriptCitations::AtOrdinal(int ordinal) const
{
    return ordinal >= 0 && static_cast<std::size_t>(ordinal) < m_lines.size() ? &m_lines[ordinal] : nullptr;
}

const SCitation* CTranscriptCitations::AtAbsolute(int absoluteLine) const
{
    if (absoluteLine < 0)
        return nullptr;
    // lower_bound needs m_absolute to be ascending; a number that falls between two kept lines
    // finds the later one, and its index is also the line's index in m_lines.
    auto found = std::lower_bound(m_absolute.begin(), m_absolute.end(), absoluteLine);
    return found == m_absolute.end() ? nullptr : &m_lines[found - m_absolute.begin()];
}
