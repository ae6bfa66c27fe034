#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using xercesc::DOMElement;

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Pads every page to the fixed length with filler lines, and shortens longer pages: by an unnumbered blank
// line at the top, by the unnumbered blank lines at the foot, or else, when the page breaks were only
// guessed, by breaking the page. A numbered line is a printed line of its page and is never removed, and a
// page whose breaks the transcript marked stays whole: splitting it would give every later page the number
// of the page before.
class CPageLengthAdjuster {
public:
    CPageLengthAdjuster(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom),
          m_state(state),
          m_log(log),
          m_iLength(state.options.iPageLength),
          m_bMaySplit(PageBreaksAreGuessed(state.iPageBreakSource)),
          m_elements(CollectElements(dom.Root(), EDomFilter::LinesAndBreaks)),
          m_removed(m_elements.size(), false)
    {
        MarkBlankRuns();
    }

    void Run()
    {
        for (std::size_t k = 0; k < m_elements.size(); ++k) {
            if (m_removed[k]) {
                continue;
            }
            if (IsPageBreak(m_elements[k])) {
                ClosePage(k);
            } else if (m_iCount + 1 > m_iLength) {
                ShortenPage(k);
            } else {
                ++m_iCount;
            }
        }
        m_state.iPageCount = m_iPage;
    }

private:
    // An unnumbered line with nothing outside the line-number and timestamp columns.
    bool IsBlankLine(const DOMElement* line) const
    {
        if (CTranscriptDom::HasAttribute(line, DOMNAME::Number)) {
            return false;
        }
        const std::string text = m_dom.GetText(line);
        for (std::size_t c = 0; c < text.size(); ++c) {
            if (static_cast<unsigned char>(text[c]) > 32 && !InNumberColumns(static_cast<int>(c))) {
                return false;
            }
        }
        return true;
    }

    bool InNumberColumns(int column) const
    {
        const SImportState& s = m_state;
        const bool lineNumber = s.bHasLineNumbers && column >= s.iLineNumberColumn &&
                                column < s.iLineNumberColumn + s.iLineNumberWidth;
        const bool timestamp = s.iTimestampColumn >= 0 && column >= s.iTimestampColumn &&
                               column < s.iTimestampColumn + s.iTimestampWidth;
        return lineNumber || timestamp;
    }

    // For every entry: is it a blank line, and are all entries from it to the next page break blank lines?
    void MarkBlankRuns()
    {
        m_blank.resize(m_elements.size());
        m_blankToBreak.resize(m_elements.size());
        bool blankAfter = true;
        for (std::size_t k = m_elements.size(); k-- > 0;) {
            if (IsPageBreak(m_elements[k])) {
                m_blank[k] = false;
                blankAfter = true;
                continue;
            }
            m_blank[k] = IsBlankLine(m_elements[k]);
            blankAfter = blankAfter && m_blank[k];
            m_blankToBreak[k] = blankAfter;
        }
    }

    std::size_t TopOfPage() const
    {
        for (std::size_t k = m_iTop; k < m_elements.size(); ++k) {
            if (!m_removed[k]) {
                return k;
            }
        }
        return kNone;
    }

    void Discard(std::size_t k)
    {
        m_dom.Remove(m_elements[k]);
        m_removed[k] = true;
    }

    void ClosePage(std::size_t k)
    {
        if (k != 0 && m_iCount < m_iLength) {
            const int missing = m_iLength - m_iCount;
            m_log.ParagraphF("Page %d is too short.  It has %d instead of %d lines.  Insert %d blank lines.",
                             m_iPage, m_iCount, m_iLength, missing);
            for (int filler = missing - 1; filler >= 0; --filler) {
                DOMElement* line = m_dom.CreateElement(DOMNAME::Line);
                m_dom.SetIntAttribute(line, DOMNAME::Filler, filler);
                m_dom.InsertBefore(line, m_elements[k]);
            }
        }
        ++m_iPage;
        m_iCount = 0;
        m_iTop = k + 1;
        m_bReportedWhole = false;
    }

    void ShortenPage(std::size_t k)
    {
        const std::size_t top = TopOfPage();
        if (top != kNone && top != k && !IsPageBreak(m_elements[top]) && m_blank[top]) {
            m_log.ParagraphF("Page %d is too long - remove blank line from top", m_iPage);
            Discard(top);
            m_iTop = top + 1;
            return;  // this line takes the place of the one removed
        }
        if (m_blankToBreak[k]) {
            std::size_t end = k;
            while (end < m_elements.size() && !IsPageBreak(m_elements[end])) {
                ++end;
            }
            m_log.ParagraphF(
                "Page %d is too long (%d lines).  We will remove some lines from the end of the page",
                m_iPage, m_iCount + static_cast<int>(end - k));
            for (std::size_t blank = k; blank < end; ++blank) {
                Discard(blank);
            }
            return;
        }
        if (!m_bMaySplit) {
            if (!m_bReportedWhole) {
                m_log.ParagraphF(
                    "Page %d is too long (%d lines), but the transcript marks its page breaks, so we keep the page whole",
                    m_iPage, m_iCount + 1);
                m_bReportedWhole = true;
            }
            ++m_iCount;
            return;
        }
        m_log.ParagraphF(
            "Page %d is too long (%d lines).  There are no blank lines at the start or end to remove so we will insert a page break",
            m_iPage, m_iCount + 1);
        DOMElement* pageBreak = m_dom.CreateElement(DOMNAME::PageBreak);
        m_dom.SetIntAttribute(pageBreak, DOMNAME::Filler, 1);
        m_dom.InsertBefore(pageBreak, m_elements[k]);
        ++m_iPage;
        m_iCount = 1;
        m_iTop = k;
    }

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    const int m_iLength;
    const bool m_bMaySplit;
    bool m_bReportedWhole = false;  // the current page's length was reported already
    std::vector<DOMElement*> m_elements;
    std::vector<bool> m_removed;
    std::vector<bool> m_blank;
    std::vector<bool> m_blankToBreak;
    int m_iPage = -1;
    int m_iCount = 0;
    std::size_t m_iTop = 0;  // where the current page's first element may be
};

}  // namespace

// [35] Brings every page to the fixed page length.
void AdjustPageLengths(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    if (state.options.iPageLength < 1) {
        return;
    }
    CPageLengthAdjuster(dom, state, log).Run();
}
