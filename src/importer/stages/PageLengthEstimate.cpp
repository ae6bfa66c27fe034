/*
 * Counts the lines between page breaks, gathers the counts into a histogram, logs it as an HTML
 * table with its mode and 85th percentile, and returns the fixed page length chosen from that
 * histogram.
 */
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/SImportState.h"
#include "importer/heuristics/PageLengths.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

SPageLengthHistogram MeasurePages(const CTranscriptDom& dom, CImportLog& log)
{
    SPageLengthHistogram histogram;
    int lines = 0;
    int pages = 0;
    bool seenBreak = false;
    for (const DOMElement* element : CollectElements(dom.Root(), EDomFilter::LinesAndBreaks)) {
        if (!IsPageBreak(element)) {
            ++lines;
            continue;
        }
        // Lines before the first break count as a page only when there are some; after any break,
        // two breaks in a row add a page of 0 lines.
        if (seenBreak || lines > 0) {
            histogram.Add(lines);
            ++pages;
        }
        seenBreak = true;
        lines = 0;
    }
    // The lines after the last break make the final page, numbered pages + 1; a trailing break
    // adds nothing.
    if (lines > 0) {
        log.ParagraphF("Page %d has %d lines", pages + 1, lines);
        histogram.Add(lines);
    }
    return histogram;
}

void LogHistogram(const SPageLengthHistogram& histogram, CImportLog& log)
{
    using H = SPageLengthHistogram;
    log.Paragraph("Distribution of page lengths (at most 100 pages were sampled)");
    std::string table = "<table border=1><tr><th>Lines per page</th><th>Number of pages</th></tr>\n";
    // The first and last rows hold the pages shorter than kShortest and longer than kLongest; only
    // lengths that some page has get a row between them.
    table +=
        FormatText("<tr><td>&lt;%d</td><td>", H::kShortest) + FormatText("%d</td></tr>", histogram.iShorter);
    for (int length = H::kShortest; length <= H::kLongest; ++length) {
        if (histogram.Count(length) != 0) {
            table += FormatText("<tr><td>%d</td><td>%d</td></tr>\n", length, histogram.Count(length));
        }
    }
    table += FormatText("<tr><td>&gt;%d</td><td>%d</td></tr>", H::kLongest, histogram.iLonger) + "</table>";
    log.Paragraph(table);
    log.ParagraphF("The most common (reasonable) page length (the mode) is %d lines<br>\n", histogram.Mode());
    log.ParagraphF("The page length at the 85th percentile is %d<br>\n", histogram.Percentile(85));
}

}  // namespace

// [30] The usual page length: the 85th percentile of the lengths of the pages found, within 15..70.
int EstimatePageLength(CTranscriptDom& dom, SImportState&, CImportLog& log)
{
    const SPageLengthHistogram histogram = MeasurePages(dom, log);
    LogHistogram(histogram, log);
    // The result depends on the histogram alone; the state argument is unused.
    const int length = ChooseFixedPageLength(histogram);
    log.ParagraphF("Let's make the longest (fixed) page length be %d", length);
    return length;
}
