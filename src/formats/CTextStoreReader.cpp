/*
 * Reads transcript lines back from an appender's text store in the form an importer reader gives
 * them. Restart moves to the start and allows reading only when a store exists and the blank-line
 * mode matches the one given at construction. ReadNextItem walks the store line by line, skipping
 * header and footer lines and emitting a page break between pages. ReadNextLine keeps only the
 * lines. The store gives no video statistics.
 */
#include "formats/CTextStoreReader.h"

#include "transcript/LTransAppender.h"
#include "transcript/LTransText.h"

CTextStoreReader::CTextStoreReader(const LTransAppender& lines, int blankLineMode)
    : m_lines(lines), m_iBlankLineMode(blankLineMode)
{
}

int CTextStoreReader::GetTranscriptLineCount()
{
    // The count comes from the importer-to-pane mapping, not from the store.
    return static_cast<int>(m_lines.ImporterToPane().size());
}

bool CTextStoreReader::Restart(int blankLineMode)
{
    m_iNextLine = 0;
    m_iPage = 0;
    // A reader restarted with another blank-line mode reads nothing.
    m_bReadable = m_lines.GetText() != nullptr && blankLineMode == m_iBlankLineMode;
    return m_bReadable;
}

bool CTextStoreReader::ReadNextLine(std::string& text)
{
    int kind = 0, absoluteLine = -1;
    std::string name;
    // Page breaks are skipped until a line comes or the items run out.
    while (ReadNextItem(kind, text, name, absoluteLine)) {
        if (kind == ITEM_LINE) {
            return true;
        }
    }
    return false;
}

// A store page ends with the break that closed it: the break comes out before the first line of a later
// page, and the breaks of pages with no lines, the last ones among them, in turn.
bool CTextStoreReader::ReadNextItem(int& kind, std::string& text, std::string& name, int& absoluteLine)
{
    const LTransText* store = m_lines.GetText();
    if (!m_bReadable || store == nullptr) {
        return false;
    }
    absoluteLine = -1;
    while (m_iNextLine < store->GetLineCount()) {
        // A line of a later page stops the loop, so the current page's break comes out first; that
        // line is returned once m_iPage reaches its page.
        if (m_iPage < store->GetLinePage(m_iNextLine)) {
            break;
        }
        int line = m_iNextLine++;
        if ((store->GetLineFlags(line) & lfHeaderFooter) == 0) {
            kind = ITEM_LINE;
            text = LineText(line);
            name = m_lines.LineNameAsRead(line);
            return true;
        }
    }
    // No break follows the last page: three pages give at most two breaks, each labelled by the
    // page it closes.
    if (m_iPage + 1 >= store->GetPageCount()) {
        return false;
    }
    kind = ITEM_PAGE_BREAK;
    text.clear();
    name = m_lines.PageLabelAsRead(m_iPage++);
    return true;
}

bool CTextStoreReader::GetMappedLineText(int line, std::string& text)
{
    // line is mapped to a store line first; a negative result means there is no such store line.
    int storeLine = m_lines.MapLine(line);
    if (storeLine < 0 || m_lines.GetText() == nullptr) {
        return false;
    }
    text = LineText(storeLine);
    return true;
}

bool CTextStoreReader::ReadVideoStatistics(std::vector<SPageStat>& pages, std::vector<SLineStat>& lines,
                                           CVideoCollection&)
{
    pages.clear();
    lines.clear();
    // Always false with emptied lists: the store holds no video timing.
    return false;
}

std::string CTextStoreReader::LineText(int storeLine) const
{
    const LTransText& store = *m_lines.GetText();
    const char* text = store.LineTextPointer(storeLine);
    // The store's length bounds how many bytes are copied from the pointer; a null pointer gives
    // empty text.
    return text != nullptr ? std::string(text, static_cast<std::size_t>(store.GetLineLength(storeLine))) : "";
}
