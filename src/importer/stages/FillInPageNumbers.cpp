#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/PageFurniture.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

// The value of a page number as printed: decimal digits or a lower-case roman numeral.
int PageNumberValue(const std::string& text)
{
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    return static_cast<int>(std::min<std::int64_t>(CandidateValue(text, digits), INT32_MAX));
}

}  // namespace

// [40] Gives every page break its index, and a number wherever the page numberer could not.
void FillInPageNumbers(CTranscriptDom& dom, SImportState& state, CImportLog&)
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
    if (!fewMatches && breaks.size() >= 2) {
        const int first = PageNumberValue(dom.GetAttribute(breaks[1], DOMNAME::Number));
        state.options.iFirstPageNumber = first > 0 ? first : 1;
    } else if (fewMatches) {
        state.options.iFirstPageNumber = 1;
    }
}
