/*
 * Rewrites each annotation's Position attribute into absolute line ids and columns, according to
 * the source format. PTF positions already carry absolute lines and are copied across. TRN
 * positions name a page and a line on it, so CTrnPageIndex is built once from the lines and page
 * breaks, and each annotation is resolved through it to the AbsNum that GroupParagraphs gave the
 * line. An annotation whose position can't be resolved is logged and left without line ids.
 */
#include "importer/CDomCursor.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/TextScan.h"
#include "importer/stages/Stages.h"

#include <map>
#include <vector>

using namespace xercesc;

namespace {

// ids are taken in the order start line, start column, end line, end column.
void SetLineIds(CTranscriptDom& dom, DOMElement* element, const int (&ids)[4])
{
    dom.SetIntAttribute(element, DOMNAME::StartLineId, ids[0]);
    dom.SetIntAttribute(element, DOMNAME::StartCol, ids[1]);
    dom.SetIntAttribute(element, DOMNAME::EndLineId, ids[2]);
    dom.SetIntAttribute(element, DOMNAME::EndCol, ids[3]);
}

// PTF positions already name absolute lines: "startLine startColumn endLine endColumn".
void FixUpPtfPositions(CTranscriptDom& dom, CImportLog& log)
{
    CDomCursor annotations(dom.Root(), EDomFilter::Annotations);
    while (DOMElement* element = annotations.NextElement()) {
        std::string position = dom.GetAttribute(element, DOMNAME::Position);
        int values[4] = {};
        int read = ScanInts(position, "%d %d %d %d", values, 4);
        if (read == 0) {
            log.ParagraphF(
                "Warning: Failed to parse any line/column numbers from position string '%s': PTF anno will be discarded",
                position.c_str());
            continue;
        }
        // With one to three numbers read, only the start line is kept and the other three become
        // 0; e.g. '12 5' gives 12, 0, 0, 0.
        if (read < 4) {
            values[1] = values[2] = values[3] = 0;
        }
        SetLineIds(dom, element, values);
    }
}

// The non-blank lines of a transcript in document order and, for every page number, where the lines of
// that page start among them.
class CTrnPageIndex {
public:
    CTrnPageIndex(CTranscriptDom& dom, CImportLog& log) : m_log(log)
    {
        size_t openingStart = 0;  // the lines after the break that opens the current page
        CDomCursor walk(dom.Root(), EDomFilter::LinesAndBreaks);
        while (DOMElement* element = walk.NextElement()) {
            if (std::u16string_view(element->getTagName()) == DOMNAME::Line) {
                if (!CTranscriptDom::HasAttribute(element, DOMNAME::Empty)) {
                    m_lines.push_back(element);
                }
                continue;
            }
            // A break carrying number N ends page N, whose lines run from the previous break to
            // this one. E.g. L0 L1 break(1) L2 L3 break(2) gives page 1 starting at 0 and page 2
            // at 2; a repeated number keeps the later start.
            std::string number = dom.GetAttribute(element, DOMNAME::Number);
            if (!number.empty()) {
                int page = 0;
                ScanInts(number, "%d", &page, 1);
                m_pageStarts[page] = openingStart;
            }
            // Every break, numbered or not, moves the start on, and blank lines are never counted.
            openingStart = m_lines.size();
        }
    }

    bool HasPage(int page) const { return m_pageStarts.count(page) != 0; }

    // The line-th non-blank line (from 0) after the break that opens the page, or null (logged).
    DOMElement* Line(int page, int line) const
    {
        // at throws for an unknown page, so callers check HasPage first.
        size_t start = m_pageStarts.at(page);
        // after counts every non-blank line from the page's start to the end of the transcript,
        // not just to the page's closing break.
        size_t after = m_lines.size() - start;
        if (after == 0) {
            m_log.ParagraphF(
                "Warning: Can't get line %d after the page break because there are no lines after the page break",
                line);
            return nullptr;
        }
        if (line < 0 || static_cast<size_t>(line) >= after) {
            m_log.ParagraphF(
                "Warning: Can't get line %d after the page break - there are just %d lines after the page break",
                line, static_cast<int>(after));
            return nullptr;
        }
        return m_lines[start + static_cast<size_t>(line)];
    }

private:
    CImportLog& m_log;
    std::vector<DOMElement*> m_lines;
    std::map<int, size_t> m_pageStarts;
};

// TRN positions name pages and lines within them: "startPage startLine endPage endLine".
void FixUpTrnPosition(CTranscriptDom& dom, CImportLog& log, const CTrnPageIndex& pages, DOMElement* element)
{
    std::string position = dom.GetAttribute(element, DOMNAME::Position);
    int values[4] = {};
    // Unlike PTF, all four numbers are required here.
    if (ScanInts(position, "%d %d %d %d", values, 4) != 4) {
        log.ParagraphF(
            "Warning: Failed to parse TRN note/anno page and line numbers from position string '%s': note will be discarded",
            position.c_str());
        return;
    }
    auto [startPage, startLine, endPage, endLine] = values;
    // Both pages are checked before Line is called, since its map lookup throws on a missing page.
    for (int page : {startPage, endPage}) {
        if (!pages.HasPage(page)) {
            log.ParagraphF(
                "Warning: TRN note/anno %s page number (%d) not found in transcript: note will be discarded",
                page == startPage ? "start" : "end", page);
            return;
        }
    }
    DOMElement* start = pages.Line(startPage, startLine);
    if (!start) {
        log.ParagraphF(
            "Warning: Cannot find TRN note/anno start position [%d,%d] in the transcript: note will be discarded",
            startPage, startLine);
        return;
    }
    DOMElement* end = pages.Line(endPage, endLine);
    if (!end) {
        log.ParagraphF(
            "Warning: Cannot find TRN note/anno end position [%d,%d] in the transcript: note will be discarded",
            endPage, endLine);
        return;
    }
    // The start column is 0 and the end column is the end line's text length, so the span covers
    // the end line whole; a missing AbsNum reads as 0.
    int ids[4] = {dom.GetIntAttribute(start, DOMNAME::AbsNum, 0), 0,
                  dom.GetIntAttribute(end, DOMNAME::AbsNum, 0), static_cast<int>(dom.GetText(end).size())};
    SetLineIds(dom, element, ids);
}

}  // namespace

void FixUpReferences(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    // Only PtfPositions and TrnPages rewrite anything; any other setting leaves annotations as
    // they are.
    const EReferenceFixup fixup = state.Source().eReferences;
    if (fixup == EReferenceFixup::PtfPositions) {
        FixUpPtfPositions(dom, log);
    } else if (fixup == EReferenceFixup::TrnPages) {
        // The index is built once and shared by every annotation.
        CTrnPageIndex pages(dom, log);
        CDomCursor annotations(dom.Root(), EDomFilter::Annotations);
        while (DOMElement* element = annotations.NextElement()) {
            FixUpTrnPosition(dom, log, pages, element);
        }
    }
}
