#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/LineFields.h"
#include "importer/heuristics/PageFurniture.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

#include <algorithm>

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

constexpr std::size_t kFewestPageBreaks = 5;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kFarthestFurniture = 40;  // lines from a page break that furniture may lie
// Clearly more pages: more by a tenth of the page breaks, and by two at least.
constexpr std::size_t kClearlyMorePages = 10;
constexpr std::size_t kFewestMorePages = 2;

struct SFurnitureWords {
    const char* szHeading;
    const char* szLine;
    const char* szStop;
    const char* szOne;
    const char* szMany;
};

const SFurnitureWords kFooterWords{
    "Here are the footers (working backwards up the page)", "ftr %d (prev page): <tt>[%s]</tt>",
    "Do not look like footers (perhaps they have line numbers?)", "I think there is one footer per page",
    "I think there are %d footers per page"};
const SFurnitureWords kHeaderWords{
    nullptr, "hdr %d (prev page): <tt>[%s]</tt>", "Do not look like headers (maybe it has a line number?)",
    "I think there is 1 header per page", "I think there are %d headers per page"};

class CFurnitureExtractor {
public:
    CFurnitureExtractor(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom),
          m_state(state),
          m_log(log),
          m_elements(CollectElements(dom.Root(), EDomFilter::LinesAndBreaks)),
          m_removed(m_elements.size(), false)
    {
        for (std::size_t k = 0; k < m_elements.size(); ++k) {
            if (IsPageBreak(m_elements[k])) {
                m_breaks.push_back(k);
                m_linesBefore.push_back(m_lines.size());
            } else {
                m_lines.push_back(m_elements[k]);
            }
        }
    }

    void Run()
    {
        const std::size_t breaks = m_breaks.size();
        if (breaks < kFewestPageBreaks) {
            m_log.ParagraphF("There are only %d pbreaks - not enough to identify headers and footers",
                             static_cast<int>(breaks));
            return;
        }
        m_footers = Learn(ESignatureForm::Footer, m_state.options.iMaxFooterLines, kFooterWords,
                          m_bFootersPastBlanks);
        m_state.options.iMaxFooterLines = static_cast<int>(m_footers.size());
        m_headers = Learn(ESignatureForm::Header, m_state.options.iMaxHeaderLines, kHeaderWords,
                          m_bHeadersPastBlanks);
        m_state.options.iMaxHeaderLines = static_cast<int>(m_headers.size());
        for (std::size_t i = 0; i < breaks; ++i) {
            if (i > 0) {
                TakeFooters(i);
            }
            if (i + 1 < breaks) {
                TakeHeaders(i);
            }
        }
        HandOnCarriedElements();
    }

private:
    bool IsBlankLine(const DOMElement* line) const
    {
        return IsFurnitureCandidate(line) && IsBlankText(m_dom.GetText(line));
    }

    // The j-th line before (footers) or after (headers) page break b, counting lines only, and past blank
    // lines only those that are not blank.
    DOMElement* LineNear(std::size_t b, int j, ESignatureForm form, bool pastBlanks) const
    {
        const std::size_t before = m_linesBefore[b];
        const bool footer = form == ESignatureForm::Footer;
        int counted = -1;
        for (std::size_t step = 0; step < kFarthestFurniture; ++step) {
            if (footer ? step >= before : before + step >= m_lines.size()) {
                return nullptr;
            }
            DOMElement* line = footer ? m_lines[before - 1 - step] : m_lines[before + step];
            if ((!pastBlanks || !IsBlankLine(line)) && ++counted == j) {
                return line;
            }
        }
        return nullptr;
    }

    // The furniture signatures, line by line; when that finds no line with any text (the blank lines at
    // the edge of the pages vary in number), once more past the blank lines.
    std::vector<std::string> Learn(ESignatureForm form, int limit, const SFurnitureWords& words,
                                   bool& pastBlanks)
    {
        std::vector<std::string> signatures = LearnSignatures(form, limit, words, false);
        const bool anyText = std::any_of(signatures.begin(), signatures.end(),
                                         [](const std::string& s) { return !s.empty(); });
        if (anyText && PastBlanksFitBetter(signatures, form, limit)) {
            m_log.Paragraph(
                "The blank lines among these lines vary from page to page: looking past them, they are found on more pages");
            pastBlanks = true;
            return LearnSignatures(form, limit, words, true);
        }
        if (!anyText) {
            std::vector<std::string> past = LearnSignatures(form, limit, words, true);
            if (!past.empty()) {
                m_log.Paragraph(
                    "Looking past the blank lines at the edge of the pages, the lines above agree");
                pastBlanks = true;
                return past;
            }
        }
        return signatures;
    }

    // Furniture learned with blank lines between its text lines (a page number between blank lines) whose
    // blank lines vary from page to page: the same text lines, learned past the blank lines, are found on
    // clearly more pages. The blank lines then stay lines of their pages.
    bool PastBlanksFitBetter(const std::vector<std::string>& signatures, ESignatureForm form, int limit)
    {
        std::vector<std::string> texts;
        std::copy_if(signatures.begin(), signatures.end(), std::back_inserter(texts),
                     [](const std::string& s) { return !s.empty(); });
        if (texts.size() == signatures.size()) {
            return false;
        }
        if (AgreedSignatures(form, limit, true, nullptr) != texts) {
            return false;
        }
        const std::size_t byPosition = PagesWithFurniture(signatures, form, false);
        const std::size_t pastBlanks = PagesWithFurniture(texts, form, true);
        return pastBlanks > byPosition + std::max(kFewestMorePages, m_breaks.size() / kClearlyMorePages);
    }

    // The signatures the three middle pages agree on, position by position; each position is logged with
    // the given words, none without them.
    std::vector<std::string> AgreedSignatures(ESignatureForm form, int limit, bool pastBlanks,
                                              const SFurnitureWords* words)
    {
        const std::size_t middle = m_breaks.size() / 2;
        std::vector<std::string> signatures;
        for (int j = 0; j < limit; ++j) {
            DOMElement* first = LineNear(middle - 1, j, form, pastBlanks);
            if (words) {
                m_log.ParagraphF(words->szLine, j, m_dom.GetText(first).c_str());
            }
            if (!SameSignature(first, LineNear(middle, j, form, pastBlanks), form) ||
                !SameSignature(first, LineNear(middle + 1, j, form, pastBlanks), form)) {
                if (words) {
                    m_log.Paragraph(words->szStop);
                }
                break;
            }
            signatures.push_back(LineSignature(m_dom.GetText(first), form));
        }
        return signatures;
    }

    // How many pages carry every line of the furniture where the signatures place it.
    std::size_t PagesWithFurniture(const std::vector<std::string>& signatures, ESignatureForm form,
                                   bool pastBlanks) const
    {
        std::size_t pages = 0;
        for (std::size_t b = 0; b < m_breaks.size(); ++b) {
            bool all = true;
            for (std::size_t j = 0; j < signatures.size() && all; ++j) {
                all = Matches(signatures[j], LineNear(b, static_cast<int>(j), form, pastBlanks));
            }
            pages += all ? 1 : 0;
        }
        return pages;
    }

    // A line with a number of its own is never furniture; one that only inherited the number of the line
    // before may be.
    bool IsFurnitureCandidate(const DOMElement* line) const
    {
        return line && (!CTranscriptDom::HasAttribute(line, DOMNAME::Number) ||
                        m_state.inheritedNumbers.count(line) > 0);
    }

    bool SameSignature(const DOMElement* a, const DOMElement* b, ESignatureForm form) const
    {
        return IsFurnitureCandidate(a) && IsFurnitureCandidate(b) &&
               LineSignature(m_dom.GetText(a), form) == LineSignature(m_dom.GetText(b), form);
    }

    // Compares the furniture positions of the three page breaks in the middle of the transcript and keeps
    // the signature of every position where all three agree, up to the first where they do not.
    std::vector<std::string> LearnSignatures(ESignatureForm form, int limit, const SFurnitureWords& words,
                                             bool pastBlanks)
    {
        if (words.szHeading) {
            m_log.Paragraph(words.szHeading);
        }
        std::vector<std::string> signatures = AgreedSignatures(form, limit, pastBlanks, &words);
        if (signatures.size() == 1) {
            m_log.Paragraph(words.szOne);
        } else {
            m_log.ParagraphF(words.szMany, static_cast<int>(signatures.size()));
        }
        return signatures;
    }

    std::size_t PreviousKept(std::size_t k) const
    {
        while (k > 0) {
            --k;
            if (!m_removed[k]) {
                return k;
            }
        }
        return kNone;
    }

    std::size_t NextKept(std::size_t k) const
    {
        for (++k; k < m_elements.size(); ++k) {
            if (!m_removed[k]) {
                return k;
            }
        }
        return kNone;
    }

    bool Matches(const std::string& signature, const DOMElement* line) const
    {
        return IsFurnitureCandidate(line) && SignatureMatches(signature, m_dom.GetText(line));
    }

    // Turns the line at k into furniture of the page break: its text moves into a new element, the line goes.
    // Anything else the line carries (a Timaro video) is kept for the next line that stays.
    DOMElement* MakeFurniture(std::size_t k, const XMLCh* name)
    {
        DOMElement* line = m_elements[k];
        DOMElement* furniture = m_dom.CreateElement(name);
        if (xercesc::DOMText* text = CTranscriptDom::TextChild(line)) {
            furniture->appendChild(text);
        }
        while (DOMElement* carried = line->getFirstElementChild()) {
            m_carried.emplace_back(k, line->removeChild(carried));
        }
        m_dom.Remove(line);
        m_removed[k] = true;
        return furniture;
    }

    void HandOnCarriedElements()
    {
        for (auto [k, element] : m_carried) {
            std::size_t next = NextKept(k);
            while (next != kNone && !IsLine(m_elements[next])) {
                next = NextKept(next);
            }
            if (next != kNone) {
                m_dom.Append(m_elements[next], element);
            }
        }
    }

    void WarnMissing(const char* kind, std::size_t i, std::size_t j, const std::string& signature,
                     std::size_t k)
    {
        m_log.ParagraphF(
            "Warning: page %d is missing %s %d.  Signature line <tt>[%s]</tt> doesn't match <tt>[%s]</tt>",
            static_cast<int>(i), kind, static_cast<int>(j), signature.c_str(),
            m_dom.GetText(m_elements[k]).c_str());
    }

    // Past the blank lines that stay lines of the page, when the furniture was learned past them.
    std::size_t SkipBlankLines(std::size_t k, bool backwards) const
    {
        while (k != kNone && IsLine(m_elements[k]) && IsBlankLine(m_elements[k])) {
            k = backwards ? PreviousKept(k) : NextKept(k);
        }
        return k;
    }

    void TakeFooters(std::size_t i)
    {
        DOMElement* pageBreak = m_elements[m_breaks[i]];
        std::size_t k = PreviousKept(m_breaks[i]);
        for (std::size_t j = 0; j < m_footers.size(); ++j) {
            if (m_bFootersPastBlanks) {
                k = SkipBlankLines(k, true);
            }
            if (k == kNone) {
                m_log.ParagraphF("Funny: pbreak %d has no preceding line %d?!?", static_cast<int>(i),
                                 static_cast<int>(j));
                return;
            }
            if (IsPageBreak(m_elements[k])) {
                m_log.ParagraphF("Page %d is so short it doesn't have footer %d", static_cast<int>(i),
                                 static_cast<int>(j));
                return;
            }
            if (!Matches(m_footers[j], m_elements[k])) {
                WarnMissing("footer", i, j, m_footers[j], k);
                if (i + 1 == m_breaks.size()) {
                    continue;  // the last page may end above its lowest footers: try the next one on this
                               // line
                }
                return;
            }
            const std::size_t previous = PreviousKept(k);
            pageBreak->insertBefore(MakeFurniture(k, DOMNAME::Footer), pageBreak->getFirstChild());
            k = previous;
        }
    }

    // The first page may start lower than the others: blank lines above its first header stay lines.
    std::size_t SkipTopMargin(std::size_t k) const
    {
        if (m_headers.empty() || m_headers[0].empty()) {
            return k;
        }
        while (k != kNone && IsLine(m_elements[k]) && IsFurnitureCandidate(m_elements[k]) &&
               IsBlankText(m_dom.GetText(m_elements[k]))) {
            k = NextKept(k);
        }
        return k;
    }

    void TakeHeaders(std::size_t i)
    {
        DOMElement* pageBreak = m_elements[m_breaks[i]];
        std::size_t k = NextKept(m_breaks[i]);
        if (i == 0) {
            k = SkipTopMargin(k);
        }
        for (std::size_t index = 0; index < m_headers.size(); ++index) {
            if (m_bHeadersPastBlanks) {
                k = SkipBlankLines(k, false);
            }
            if (k == kNone) {
                m_log.ParagraphF("Funny: pbreak %d has no following line?!?", static_cast<int>(i));
                return;
            }
            if (IsPageBreak(m_elements[k])) {
                m_log.ParagraphF("Page %d is so short it doesn't have header %d", static_cast<int>(i),
                                 static_cast<int>(index));
                return;
            }
            if (!Matches(m_headers[index], m_elements[k])) {
                WarnMissing("header", i, index, m_headers[index], k);
                if (i == 0) {
                    continue;  // a title page may lack some of the headers: try the next one on this line
                }
                return;
            }
            const std::size_t next = NextKept(k);
            pageBreak->appendChild(MakeFurniture(k, DOMNAME::Header));
            k = next;
        }
    }

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    std::vector<DOMElement*> m_elements;     // Line and pbreak elements in document order
    std::vector<bool> m_removed;             // lines already turned into furniture
    std::vector<std::size_t> m_breaks;       // positions of the page breaks in m_elements
    std::vector<std::size_t> m_linesBefore;  // for each page break, how many lines precede it
    std::vector<DOMElement*> m_lines;
    std::vector<std::string> m_footers;  // signatures, nearest the page break first
    std::vector<std::string> m_headers;
    bool m_bFootersPastBlanks = false;  // furniture learned past the blank lines at the edge of the pages
    bool m_bHeadersPastBlanks = false;
    std::vector<std::pair<std::size_t, xercesc::DOMNode*>> m_carried;  // where each came from
};

}  // namespace

// [20] Learns the furniture lines at the foot and head of the pages from the middle of the transcript and
// moves every matching line into footer and header elements of its page break.
void ExtractHeadersAndFooters(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    if (state.Source().bKeepsOwnFurniture) {
        return;
    }
    CFurnitureExtractor(dom, state, log).Run();
}
