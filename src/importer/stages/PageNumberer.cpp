#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/PageFurniture.h"
#include "importer/heuristics/PrintedPageNumbers.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

#include <algorithm>

using namespace IMPORTER;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

using CandidateList = std::vector<SNumberCandidate>;

// The page-number candidates of every page break, from its header (or footer) lines in order. A court's
// filing stamp offers only the reporter's number printed after it: its own numbers (case, document, date,
// page of the filing, page ID) count the filing's pages, not the transcript's.
std::vector<CandidateList> CandidatesOf(const CTranscriptDom& dom, const std::vector<DOMElement*>& breaks,
                                        const XMLCh* furniture)
{
    std::vector<CandidateList> lists(breaks.size());
    for (std::size_t b = 0; b < breaks.size(); ++b) {
        bool pageIdFollows = false;
        for (DOMNode* child = breaks[b]->getFirstChild(); child; child = child->getNextSibling()) {
            if (!IsElementNamed(child, furniture)) {
                continue;
            }
            const std::string text = dom.GetText(child);
            if (pageIdFollows && IsWrappedPageId(text)) {
                pageIdFollows = false;
            } else if (std::optional<SFilingStamp> stamp = ParseFilingStamp(text)) {
                AppendNumberCandidates(stamp->szReporterNumber, lists[b]);
                pageIdFollows = stamp->bIdOnNextLine;
            } else {
                AppendNumberCandidates(text, lists[b]);
            }
        }
    }
    return lists;
}

// Pairs the candidates of neighbouring page breaks and numbers the pages wherever a number on one page is
// one more (or, looking harder, more) than the number in the same place on the page before.
int NumberFromFurniture(CTranscriptDom& dom, const SImportState& state, CImportLog& log,
                        const std::vector<DOMElement*>& breaks, const std::vector<CandidateList>& lists,
                        bool headers)
{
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

// The value of a page break's Number when it is a number in digits; nothing otherwise.
std::optional<long long> DigitsValue(const std::string& text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
}

// What the headers and footers of a page say about the number the pages around it give it.
enum class EPrintedNumber { None, Agrees, Differs };

bool HasValue(const CandidateList& list, std::int64_t value)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const SNumberCandidate& c) { return c.iValue == value; });
}

// Compares the numbers in digits of the page that closes at page break b with value; numbers that a page
// next to it carries as well (a telephone number, a case number) are no page numbers.
EPrintedNumber CompareWithPrinted(const std::vector<CandidateList>& headers,
                                  const std::vector<CandidateList>& footers, std::size_t b, long long value)
{
    auto onNeighbour = [&](std::int64_t other) {
        const bool before = b >= 2 && (HasValue(headers[b - 2], other) || HasValue(footers[b - 1], other));
        const bool after =
            b + 1 < footers.size() && (HasValue(headers[b], other) || HasValue(footers[b + 1], other));
        return before || after;
    };
    EPrintedNumber verdict = EPrintedNumber::None;
    for (const CandidateList* list : {&headers[b - 1], &footers[b]}) {
        for (const SNumberCandidate& candidate : *list) {
            if (!candidate.bDigits) {
                continue;
            }
            if (candidate.iValue == value) {
                return EPrintedNumber::Agrees;
            }
            if (!onNeighbour(candidate.iValue)) {
                verdict = EPrintedNumber::Differs;
            }
        }
    }
    return verdict;
}

// Numbers the pages the numberer left unnumbered from the pages around them, when those agree: between two
// numbered pages whose numbers differ by their distance, and before the first or after the last numbered
// page. A page that carries that number in its headers or footers takes it; a page that carries only other
// numbers keeps none, since its printed number says otherwise; a page without any number takes it with a
// log line, since the number is not printed where the others are.
void NumberUnmarkedPages(CTranscriptDom& dom, const std::vector<DOMElement*>& breaks,
                         const std::vector<CandidateList>& headers, const std::vector<CandidateList>& footers,
                         CImportLog& log)
{
    std::vector<std::optional<long long>> values;
    for (DOMElement* pageBreak : breaks) {
        values.push_back(DigitsValue(dom.GetAttribute(pageBreak, DOMNAME::Number)));
    }
    std::vector<std::size_t> numbered;
    for (std::size_t b = 1; b < breaks.size(); ++b) {
        if (values[b]) {
            numbered.push_back(b);
        }
    }
    if (numbered.size() < 2) {
        return;
    }
    auto fill = [&](std::size_t b, long long value) {
        const EPrintedNumber printed = CompareWithPrinted(headers, footers, b, value);
        if (value < 1 || printed == EPrintedNumber::Differs) {
            return;
        }
        dom.SetIntAttribute(breaks[b], DOMNAME::Number, static_cast<int>(value));
        if (printed == EPrintedNumber::None) {
            log.ParagraphF(
                "Page break %d closes a page without a page number we could read; the pages around it make it page %lld",
                static_cast<int>(b), value);
        }
    };
    for (std::size_t i = 0; i + 1 < numbered.size(); ++i) {
        const std::size_t from = numbered[i], to = numbered[i + 1];
        if (to - from > 1 && *values[to] - *values[from] == static_cast<long long>(to - from)) {
            for (std::size_t b = from + 1; b < to; ++b) {
                fill(b, *values[from] + static_cast<long long>(b - from));
            }
        }
    }
    const std::size_t first = numbered.front(), second = numbered[1];
    if (*values[second] - *values[first] == static_cast<long long>(second - first)) {
        for (std::size_t b = 1; b < first; ++b) {
            fill(b, *values[first] - static_cast<long long>(first - b));
        }
    }
    const std::size_t last = numbered.back(), beforeLast = numbered[numbered.size() - 2];
    if (*values[last] - *values[beforeLast] == static_cast<long long>(last - beforeLast)) {
        for (std::size_t b = last + 1; b < breaks.size(); ++b) {
            fill(b, *values[last] + static_cast<long long>(b - last));
        }
    }
}

// The pages of page-and-line numbers carry their number on every line: each page break takes the page of
// the first line of the page it closes. Returns how many were numbered so.
int NumberFromPageFields(CTranscriptDom& dom, const SImportState& state)
{
    if (state.printedPages.empty()) {
        return 0;
    }
    constexpr int kNoPage = -1;
    std::vector<std::pair<DOMElement*, int>> numbers;
    int page = kNoPage;
    for (DOMElement* element : CollectElements(dom.Root(), EDomFilter::LinesAndBreaks)) {
        if (IsPageBreak(element)) {
            if (page != kNoPage) {
                numbers.emplace_back(element, page);
            }
            page = kNoPage;
        } else if (const auto printed = state.printedPages.find(element);
                   page == kNoPage && printed != state.printedPages.end()) {
            page = printed->second;
        }
    }
    if (numbers.size() < 2) {
        return 0;
    }
    for (const auto& [pageBreak, number] : numbers) {
        dom.SetIntAttribute(pageBreak, DOMNAME::Number, number);
    }
    return static_cast<int>(numbers.size());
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
    const std::vector<CandidateList> headers = CandidatesOf(dom, breaks, DOMNAME::Header);
    const std::vector<CandidateList> footers = CandidatesOf(dom, breaks, DOMNAME::Footer);
    state.iPageNumberMatchCount = NumberFromFurniture(dom, state, log, breaks, headers, true);
    state.iPageNumberMatchCount += NumberFromFurniture(dom, state, log, breaks, footers, false);
    state.iPageNumberMatchCount += NumberFromPageFields(dom, state);
    if (state.iPageNumberMatchCount >= 2) {
        NumberUnmarkedPages(dom, breaks, headers, footers, log);
    }
}
