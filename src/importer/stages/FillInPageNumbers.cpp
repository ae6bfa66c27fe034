#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/PageFurniture.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

#include <string>

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

// The value of a page number as printed: decimal digits or a lower-case roman numeral.
int PageNumberValue(const std::string& text)
{
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    return static_cast<int>(std::min<std::int64_t>(CandidateValue(text, digits), INT32_MAX));
}

// Says in the log which pages carry no number that could be read: numbered by their position when no page
// number was read at all, left without a number when others were (a number guessed there may be wrong).
void LogPagesWithoutPrintedNumbers(CTranscriptDom& dom, const std::vector<DOMElement*>& breaks,
                                   bool fewMatches, CImportLog& log)
{
    if (fewMatches) {
        log.Paragraph(
            "No page numbers could be read from the pages: the pages are numbered by their position, from 1");
        return;
    }
    constexpr int kListed = 7;
    int unnumbered = 0;
    std::string listed;
    for (std::size_t i = 1; i < breaks.size(); ++i) {
        if (dom.GetAttribute(breaks[i], DOMNAME::Number).empty() && ++unnumbered <= kListed) {
            listed += (listed.empty() ? "" : ", ") + std::to_string(i);
        }
    }
    if (unnumbered > 0) {
        log.ParagraphF(
            "%d page(s) carry no page number that could be read and are left without one: page breaks %s%s",
            unnumbered, listed.c_str(), unnumbered > kListed ? ", ..." : "");
    }
}

}  // namespace

// [40] Gives every page break its index, and a number wherever the page numberer could not.
void FillInPageNumbers(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    const std::vector<DOMElement*> breaks = CollectElements(dom.Root(), EDomFilter::PageBreaks);
    const SImportOptions& options = state.options;
    const bool fewMatches = state.iPageNumberMatchCount < 2;
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        const int index = static_cast<int>(i);
        dom.SetIntAttribute(breaks[i], DOMNAME::PID, index);
        if (options.bManualPageNumbering) {
            dom.SetIntAttribute(breaks[i], DOMNAME::Number, options.iFirstPageNumber + index - 1);
        } else if (fewMatches) {
            dom.SetIntAttribute(breaks[i], DOMNAME::Number, index);
        }
    }
    if (state.Source().bNumbersOwnPages || options.bManualPageNumbering) {
        return;
    }
    if (breaks.size() >= 2) {
        LogPagesWithoutPrintedNumbers(dom, breaks, fewMatches, log);
    }
    if (!fewMatches && breaks.size() >= 2) {
        const int first = PageNumberValue(dom.GetAttribute(breaks[1], DOMNAME::Number));
        state.options.iFirstPageNumber = first > 0 ? first : 1;
    } else if (fewMatches) {
        state.options.iFirstPageNumber = 1;
    }
}
