/*
 * Numbers the transcript's lines and groups the body into Para elements. Run first gives every
 * front-matter line an absolute number and a time slot. It then samples the middle of the
 * Proceedings body through AnalyseColumns to decide where paragraphs start, and walks the body
 * once more to number lines, measure the margin and wrap lines into paragraphs. Absolute numbers
 * are indices into state.lineTimes, so the front matter takes 0 onwards and the body continues
 * from there; the reference and video stages later read these numbers and times.
 */
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/ParagraphColumns.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

#include <algorithm>

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

// Sampling reaches this many elements either side of the body's middle, so at most 301 are sampled
// however long the transcript is.
constexpr int kSampleHalfWidth = 150;

// Lowers margin to the line's first non-space column only when that column is positive, so margin
// keeps the smallest such column seen.
void UpdateMargin(int& margin, const std::string& text)
{
    if (const int column = FirstNonSpaceColumn(text); column > 0) {
        margin = std::min(margin, column);
    }
}

// Samples the middle of the body for the column where running text starts and for question-and-answer
// lines. False when the body is too short to sample.
bool AnalyseColumns(const CTranscriptDom& dom, const std::vector<DOMElement*>& body,
                    SParagraphColumns& columns, CImportLog& log)
{
    const int count = static_cast<int>(body.size());
    // With fewer than three elements middle is 0 and nothing is sampled; e.g. count 3 gives middle
    // 1 and count 10 gives middle 4.
    const int middle = (count - 1) / 2;
    if (middle < 1) {
        log.Paragraph("There are no lines to sample");
        return false;
    }
    // Short bodies use middle as the half width, so the window runs from 0 to 2*middle; e.g. count
    // 10 samples indices 0 to 8. From 301 elements up the window is fixed: count 1000 gives middle
    // 499 and indices 349 to 649. Page breaks in the window are skipped, not replaced.
    const int halfWidth = count < 2 * kSampleHalfWidth + 1 ? middle : kSampleHalfWidth;
    for (int k = middle - halfWidth; k <= middle + halfWidth && k < count; ++k) {
        if (IsLine(body[static_cast<std::size_t>(k)])) {
            SampleParagraphLine(columns, dom.GetText(body[static_cast<std::size_t>(k)]));
        }
    }
    // A failed decision still returns true, so the caller groups with whatever the columns hold.
    if (!DecideParagraphColumns(columns)) {
        log.Paragraph(
            "We didn't find enough lines to sample.  Perhaps the entire transcript is upper case?   (This happens.)");
        return true;
    }
    std::string table =
        "Distribution of column numbers for columns containing the first lower-case character<table border=1><tr><td><em>Column number</em></td><td><em>Frequency</em></td><td><em>Percentage</em></td></tr>\n";
    for (int column = 1; column <= SParagraphColumns::kColumns; ++column) {
        const int frequency = columns.histogram[static_cast<std::size_t>(column)];
        if (columns.Share(frequency) > 5) {
            table += FormatText("<tr><td>%d</td><td>%d</td><td>%.1f%%</td></tr>\n", column, frequency,
                                columns.Share(frequency));
        }
    }
    log.Paragraph(table + FormatText("</table>There were %d samples<br>\n", columns.iSamples));
    log.ParagraphF("Left margin most probably at column number %d<br>\n", columns.iLeftMargin);
    log.ParagraphF("There were %d (%.1f%%) lines starting Q or A<br>\n", columns.iQuestionAnswerLines,
                   columns.Share(columns.iQuestionAnswerLines));
    if (columns.bQuestionsAndAnswers) {
        log.Paragraph("I believe there are Q and As");
    }
    return true;
}

class CParagraphGrouper {
public:
    CParagraphGrouper(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom), m_state(state), m_log(log)
    {
        // Absolute line numbers are indices into lineTimes, so emptying it here makes the first
        // front-matter line number 0.
        m_state.lineTimes.clear();
    }

    int Run()
    {
        NumberFrontMatter();
        DOMElement* proceedings = m_dom.Proceedings();
        if (!proceedings) {
            m_log.Paragraph("ERROR in paragraphFinder: Failed to find the Proceedings element");
            return m_iFrontMatterLines;
        }
        const std::vector<DOMElement*> body = CollectElements(proceedings, EDomFilter::LinesAndBreaks);
        SParagraphColumns columns;
        // When the body is too short to sample, Group does not run, so body lines get no absolute
        // number, time or paragraph, yet they still count in the return value.
        if (AnalyseColumns(m_dom, body, columns, m_log)) {
            m_state.iLeftMarginColumn = columns.iLeftMargin;
            m_state.bQuestionsAndAnswers = columns.bQuestionsAndAnswers;
            Group(body, columns);
            m_log.ParagraphF(
                "The first column (in the Proceedings element i.e. the body text) containing a non-space is column number %d (counting from column 1 at left)",
                m_state.iBodyMargin);
            m_log.ParagraphF(
                "The first column (in the FrontMatter element) containing a non-space is column number %d",
                m_state.iFrontMatterMargin);
        }
        // body holds page breaks as well as lines, and each counts toward the total.
        return m_iFrontMatterLines + static_cast<int>(body.size());
    }

private:
    // The line's number is the index its Ms time (0 when absent) takes in lineTimes, which keeps
    // AbsNum and lineTimes aligned.
    void TakeLine(DOMElement* line)
    {
        m_dom.SetIntAttribute(line, DOMNAME::AbsNum, static_cast<int>(m_state.lineTimes.size()));
        m_state.lineTimes.push_back(m_dom.GetIntAttribute(line, DOMNAME::Ms, 0));
    }

    void NumberFrontMatter()
    {
        DOMElement* frontMatter = m_dom.FrontMatter();
        if (!frontMatter) {
            m_log.Paragraph("ERROR in paragraphFinder: Failed to find the FrontMatter element");
        } else {
            for (DOMElement* line : CollectElements(frontMatter, EDomFilter::Lines)) {
                TakeLine(line);
                UpdateMargin(m_state.iFrontMatterMargin, m_dom.GetText(line));
                ++m_iFrontMatterLines;
            }
        }
        m_log.ParagraphF("First column with a non-space character in the Front Matter is column %d",
                         m_state.iFrontMatterMargin);
    }

    void Group(const std::vector<DOMElement*>& body, const SParagraphColumns& columns)
    {
        if (body.empty()) {
            return;
        }
        DOMElement* paragraph = m_dom.CreateElement(DOMNAME::Para);
        m_dom.InsertBefore(paragraph, body.front());
        int lineOnPage = 1;
        const bool numberLines = !m_state.bHasLineNumbers;
        const bool skipBlank = m_state.options.iShowBlankLines == 2;
        for (DOMElement* element : body) {
            // A page break joins the current paragraph and restarts the per-page count at 1; it
            // gets neither an absolute number nor a time.
            if (IsPageBreak(element)) {
                m_dom.Append(paragraph, element);
                lineOnPage = 1;
                continue;
            }
            TakeLine(element);
            // Per-page numbers are written only when the transcript brought none; with
            // iShowBlankLines 2 an Empty line gets no number and does not advance the count.
            if (numberLines && !(skipBlank && CTranscriptDom::HasAttribute(element, DOMNAME::Empty))) {
                m_dom.SetIntAttribute(element, DOMNAME::Number, lineOnPage++);
            }
            const std::string text = m_dom.GetText(element);
            UpdateMargin(m_state.iBodyMargin, text);
            // The hasChildNodes test stops an empty Para being made when the first line starts a
            // paragraph; e.g. lines A (starts), B, C (starts) give Para[A,B] and Para[C].
            // Inserting the Para before the element and then appending the element keeps document
            // order.
            if (StartsParagraph(text, columns) && paragraph->hasChildNodes()) {
                paragraph = m_dom.CreateElement(DOMNAME::Para);
                m_dom.InsertBefore(paragraph, element);
            }
            m_dom.Append(paragraph, element);
        }
    }

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    int m_iFrontMatterLines = 0;
};

}  // namespace

// [55] Numbers every line absolutely (and per page when the transcript has no line numbers) and groups the
// body's lines into paragraphs; returns the line count.
int GroupParagraphs(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    return CParagraphGrouper(dom, state, log).Run();
}
