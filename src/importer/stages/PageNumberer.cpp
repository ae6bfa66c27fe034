#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/PageFurniture.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

#include <algorithm>

using namespace IMPORTER;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

using CandidateList = std::vector<SNumberCandidate>;

// The page-number candidates of every page break, from its header (or footer) lines in order.
std::vector<CandidateList> CandidatesOf(const CTranscriptDom& dom, const std::vector<DOMElement*>& breaks,
                                        const XMLCh* furniture)
{
    std::vector<CandidateList> lists(breaks.size());
    for (std::size_t b = 0; b < breaks.size(); ++b) {
        for (DOMNode* child = breaks[b]->getFirstChild(); child; child = child->getNextSibling()) {
            if (IsElementNamed(child, furniture)) {
                AppendNumberCandidates(dom.GetText(child), lists[b]);
            }
        }
    }
    return lists;
}

// Pairs the candidates of neighbouring page breaks and numbers the pages wherever a number on one page is
// one more (or, looking harder, more) than the number in the same place on the page before.
int NumberFromFurniture(CTranscriptDom& dom, const SImportState& state, CImportLog& log,
                        const std::vector<DOMElement*>& breaks, const XMLCh* furniture)
{
    const bool headers = furniture == DOMNAME::Header;
    const std::vector<CandidateList> lists = CandidatesOf(dom, breaks, furniture);
    int matches = 0;
    for (std::size_t j = 1; j < breaks.size(); ++j) {
        const CandidateList& previous = lists[j - 1];
        const CandidateList& current = lists[j];
        if (current.empty()) {
            continue;
        }
        std::size_t skip = 0;
        if (j == 1 && previous.size() < current.size()) {
            log.ParagraphF(
                "Applying special treatment to the first page: page break before contains %d numbers and page break after contains %d numbers",
                static_cast<int>(previous.size()), static_cast<int>(current.size()));
            skip = current.size() - previous.size();
        }
        for (std::size_t i = 0; i < previous.size() && i + skip < current.size(); ++i) {
            const SNumberCandidate& before = previous[i];
            const SNumberCandidate& after = current[i + skip];
            const bool match = after.iValue == before.iValue + 1 ||
                               (state.options.bLookHarderForPageNumbers && after.iValue > before.iValue);
            if (!match) {
                continue;
            }
            ++matches;
            if (headers) {
                dom.SetNumberAttribute(breaks[j], DOMNAME::Number, before.szText);
                if (j + 1 < breaks.size()) {
                    dom.SetNumberAttribute(breaks[j + 1], DOMNAME::Number, after.szText);
                }
            } else {
                dom.SetNumberAttribute(breaks[j], DOMNAME::Number, after.szText);
                dom.SetNumberAttribute(breaks[j - 1], DOMNAME::Number, before.szText);
            }
        }
    }
    return matches;
}

}  // namespace

// [25] Finds the printed page numbers in the headers and then the footers; the footers have the last word.
void NumberPages(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    if (state.Source().bNumbersOwnPages || state.IsXmlType() || state.options.bManualPageNumbering) {
        return;
    }
    log.Paragraph("pageNumberer is about to look for page numbers");
    const std::vector<DOMElement*> breaks = CollectElements(dom.Root(), EDomFilter::PageBreaks);
    state.iPageNumberMatchCount = NumberFromFurniture(dom, state, log, breaks, DOMNAME::Header);
    state.iPageNumberMatchCount += NumberFromFurniture(dom, state, log, breaks, DOMNAME::Footer);
}
