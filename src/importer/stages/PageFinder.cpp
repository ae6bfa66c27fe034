/*
 * Inserts page-break elements between the transcript's Line elements and records the page count
 * and how the breaks were found. Run first takes breaks from the source type, a user pattern or
 * form feeds. If that gives fewer pages than the length implies, ByLayout tries a fixed sequence
 * of layout heuristics, each only while pages are still too few. The pattern and layout methods
 * insert through BreakBefore, which skips an entry that already has a break before it. ByFormFeeds
 * may remove lines and rewrite m_lines, which is why m_texts is read only afterwards, in
 * ReadTexts. CloseLastPage then makes sure the transcript ends with a break.
 */
#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/heuristics/LineFields.h"
#include "importer/heuristics/PageLengths.h"
#include "importer/heuristics/PrintedPageNumbers.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

// Assumed lines per page, used for the minimum-page estimate and for the last-resort fixed
// spacing.
constexpr int kTypicalPageLength = 70;
// 350 lines. The line count divided by 350 is the fewest pages a transcript should have, so 1400
// lines need at least 4.
constexpr int kLongestPlausiblePage = 5 * kTypicalPageLength;
// The header search covers entries 0 to 12 inclusive.
constexpr std::size_t kHeaderSearchEnd = 12;
// Lines numbered 1 before entry 14 make no break.
constexpr std::size_t kFirstPageOneAt = 14;
// A right-aligned page number needs more than 40 leading spaces.
constexpr std::size_t kTrnIndent = 40;
// Shortest gap in lines passed to LongestPageNumberRun.
constexpr std::size_t kShortestPrintedPage = 8;
// Printed-layout breaks are used only if they give pages averaging at most about 100 lines.
constexpr std::size_t kLongestPrintedPage = 100;
// The first run of printed numbers needs at least 3 members; later runs need 2.
constexpr std::size_t kFewestNumberLines = 3;
constexpr int kNearTheEdge = 3;  // non-blank lines between a page number and the start or end of the text

// A line that holds nothing but a page number far to the right, as Summation TRN exports print them.
bool IsRightAlignedPageNumber(std::string_view text)
{
    std::size_t spaces = 0;
    while (spaces < text.size() && text[spaces] == ' ') {
        ++spaces;
    }
    // A line with 40 or fewer leading spaces, or an all-space line, is not a page number. After
    // the spaces the rest must be all digits, as in 45 spaces then "123".
    if (spaces <= kTrnIndent || spaces == text.size()) {
        return false;
    }
    return text.find_first_not_of("0123456789", spaces) == std::string_view::npos;
}

class CPageFinder {
public:
    CPageFinder(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom), m_state(state), m_log(log), m_lines(CollectElements(dom.Root(), EDomFilter::Lines))
    {
    }

    // The texts of m_lines, read when the layout methods need them (after the form-feed method has run).
    void ReadTexts() { m_texts = LineTexts(m_dom, m_lines); }

    void Run()
    {
        m_log.ParagraphF(
            "There are %d lines in the transcript.  (Sometimes this total includes page breaks.)", Count());
        // found counts the pages broken so far; for source-given breaks it is the page count
        // already in the state.
        int found = FromSourceOrMarks();
        const int lines = Count();
        // Integer division: under 350 lines the minimum is 0, yet TooFew still fails a count of 0.
        const int minimum = lines / kLongestPlausiblePage;
        m_log.ParagraphF(
            "This transcript has %d lines.  If its pages are 5 times the typical length (5 * %d = %d lines), then the <em>minimum</em> number of pages it should have is %d.  In fact, at this point, we have found %d page(s).",
            lines, kTypicalPageLength, kLongestPlausiblePage, minimum, found);
        // The layout is searched only in texts longer than one typical page; a shorter text with
        // no breaks still gets its closing break below.
        if (TooFew(found, minimum) && lines > kTypicalPageLength) {
            m_log.Paragraph("pageFinder can't find no Break Pattern or ^-L characters!");
            // Texts are read here, after ByFormFeeds may have dropped lines, so m_texts lines up
            // with m_lines.
            ReadTexts();
            found = ByLayout(found, minimum);
        }
        CloseLastPage(found);
        // The closing break counts as a page, so a text with no other breaks has one page.
        m_state.iPageCount = found;
    }

private:
    int Count() const { return static_cast<int>(m_lines.size()); }

    // Too few pages for the transcript's length. Any transcript whose page breaks are all still to be found
    // counts as having too few, however short it is, so that a short transcript is paginated too.
    static bool TooFew(int found, int minimum) { return found == 0 || found < minimum; }

    // Enough breaks from what the pages print for pages of at most 100 lines: a few stray numbers or stamps
    // in the text do not make pages.
    bool CoversTheText(std::size_t breaks, int minimum) const
    {
        // Needs enough pages and also enough breaks for pages of 100 lines: 1000 lines need at
        // least 9 breaks (9 + 1 >= 10).
        return !TooFew(static_cast<int>(breaks), minimum) &&
               breaks + 1 >= m_lines.size() / kLongestPrintedPage;
    }

    int FromSourceOrMarks()
    {
        const EPageBreakSource fromSource = m_state.Source().ePageBreaks;
        // The breaks were placed by the source's reader, and the count comes from the state.
        if (fromSource != SOURCE_NONE) {
            m_log.Paragraph(fromSource == SOURCE_TRN
                                ? "Transcript is in TRN format"
                                : "Transcript is a PTF, NSW, E-transcript or Sanction MDB format");
            m_state.iPageBreakSource = fromSource;
            return m_state.iPageCount;
        }
        // A user pattern takes precedence over form feeds.
        if (!m_state.options.szPageBreakPattern.empty()) {
            m_log.Paragraph("User has provided a page break pattern");
            m_state.iPageBreakSource = SOURCE_PATTERN;
            return ByUserPattern();
        }
        m_log.Paragraph("Looking for form feeds");
        m_state.iPageBreakSource = SOURCE_FORM_FEEDS;
        return ByFormFeeds();
    }

    int ByLayout(int found, int minimum)
    {
        if (m_state.Source().ePageBreaks == SOURCE_TRN) {
            // For TRN, the breaks found so far are removed except the first before right-aligned
            // numbers are sought, and the count restarts from that search alone.
            if (found > 0) {
                RemoveAllButFirstPageBreak();
            }
            found = ByRightAlignedPageNumbers();
            if (found > 0) {
                m_log.ParagraphF("Success!  Found %d page breaks", found);
                m_state.iPageBreakSource = SOURCE_TRN_RIGHT_ALIGNED;
            } else {
                m_log.Paragraph("Failed to find lines with right-aligned page numbers");
            }
        }
        if (!TooFew(found, minimum)) {
            return found;
        }
        const int pageLength = m_state.options.iPageLength;
        // A configured page length replaces the count so far rather than adding to it.
        if (m_state.options.bEstimatePageLength && pageLength > 1) {
            found = EveryNLines(pageLength);
            m_state.iPageBreakSource = SOURCE_EVERY_N;
        }
        // The three printed-layout methods are tried in this order, each only while pages are
        // still too few and only if its breaks cover the text. Their breaks add to the count, and
        // the source records the last method used.
        for (auto [method, source] : {std::pair{&CPageFinder::PageFieldBreaks, SOURCE_PRINTED_NUMBERS},
                                      std::pair{&CPageFinder::FilingStampBreaks, SOURCE_FILING_STAMPS},
                                      std::pair{&CPageFinder::PrintedNumberBreaks, SOURCE_PRINTED_NUMBERS}}) {
            if (TooFew(found, minimum)) {
                const std::vector<std::size_t> breaks = (this->*method)();
                if (CoversTheText(breaks.size(), minimum)) {
                    found += BreakBeforeEach(breaks);
                    m_state.iPageBreakSource = source;
                }
            }
        }
        // Line-1 breaks replace the earlier count; the source changes only if any were placed.
        if (TooFew(found, minimum) && m_state.bHasLineNumbers) {
            found = ByLinesNumberedOne();
            if (found > 0) {
                m_state.iPageBreakSource = SOURCE_LINE_ONE;
            }
        }
        // Blank runs are the last resort and always set the source, even if they place nothing.
        if (TooFew(found, minimum)) {
            found = ByBlankRuns();
            m_state.iPageBreakSource = SOURCE_BLANK_RUNS;
        }
        return found;
    }

    DOMElement* NewPageBreak() { return m_dom.CreateElement(DOMNAME::PageBreak); }

    // A page break before the entry, unless one stands there already (a form feed's): an empty page between
    // two breaks would take a page number of its own. Returns whether one was placed.
    bool BreakBefore(std::size_t entry)
    {
        // getPreviousElementSibling skips text nodes, so whitespace between elements does not hide
        // a break already there.
        if (IsPageBreak(m_lines[entry]->getPreviousElementSibling())) {
            return false;
        }
        m_dom.InsertBefore(NewPageBreak(), m_lines[entry]);
        return true;
    }

    int BreakBeforeEach(const std::vector<std::size_t>& entries)
    {
        int placed = 0;
        for (std::size_t entry : entries) {
            // Each bool adds as 0 or 1.
            placed += BreakBefore(entry);
        }
        return placed;
    }

    bool HasTextBetween(std::size_t from, std::size_t to) const
    {
        // Half-open range [from, to), clipped to the line count.
        for (std::size_t k = from; k < to && k < m_lines.size(); ++k) {
            if (!IsBlankText(m_texts[k])) {
                return true;
            }
        }
        return false;
    }

    // Page-and-line numbers print every line's page: a page break after the last line of each page.
    std::vector<std::size_t> PageFieldBreaks()
    {
        std::vector<std::size_t> breaks;
        std::optional<int> page;
        std::size_t last = 0;
        // Each line with a printed page is compared with the previous such line, and a change
        // breaks just after that previous line. Page 3 on entry 40 then page 4 on entry 43 puts a
        // break before entry 41, so any lines between go to the new page.
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            const auto printed = m_state.printedPages.find(m_lines[k]);
            if (printed == m_state.printedPages.end()) {
                continue;
            }
            if (page && printed->second != *page) {
                breaks.push_back(last + 1);
            }
            page = printed->second;
            last = k;
        }
        // Logged only when some page fields were recorded.
        if (!m_state.printedPages.empty()) {
            m_log.ParagraphF("Found %d changes of the page printed beside the line numbers",
                             static_cast<int>(breaks.size()));
        }
        return breaks;
    }

    // Every page of a filed document starts with the court's filing stamp: a page break before each.
    std::vector<std::size_t> FilingStampBreaks()
    {
        std::vector<std::size_t> breaks;
        std::size_t last = 0;
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            // A stamp counts only if there is non-blank text since the last counted stamp (from
            // entry 0 for the first). A stamp on the opening lines, or a second stamp with nothing
            // between, adds no break.
            if (ParseFilingStamp(m_texts[k]) && HasTextBetween(last, k)) {
                breaks.push_back(k);
                last = k;
            }
        }
        m_log.ParagraphF("Found %d filing stamps starting pages", static_cast<int>(breaks.size()));
        return breaks;
    }

    // Lines that hold nothing but a page number going up by one from page to page: the runs of them, the
    // longest first, then any in the parts of the text before or after it (an index numbered on its own).
    std::vector<SNumberLine> PrintedNumberRuns() const
    {
        std::vector<SNumberLine> candidates;
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            // Lines that carry a line number are not candidates.
            if (!CTranscriptDom::HasAttribute(m_lines[k], DOMNAME::Number)) {
                if (std::optional<int> value = PageNumberLineValue(m_texts[k])) {
                    candidates.push_back({k, *value});
                }
            }
        }
        std::vector<SNumberLine> taken;
        // A work list of candidate slices. Each pass takes the longest run in a slice, then queues
        // the parts before its first member and after its last.
        std::vector<std::vector<SNumberLine>> parts{candidates};
        while (!parts.empty()) {
            const std::vector<SNumberLine> part = std::move(parts.back());
            parts.pop_back();
            const std::vector<std::size_t> run = LongestPageNumberRun(part, kShortestPrintedPage);
            // A run needs 3 members while nothing has been taken and 2 afterwards; a slice with a
            // shorter run is dropped.
            if (run.size() < (taken.empty() ? kFewestNumberLines : 2)) {
                continue;
            }
            for (std::size_t member : run) {
                taken.push_back(part[member]);
            }
            parts.emplace_back(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(run.front()));
            parts.emplace_back(part.begin() + static_cast<std::ptrdiff_t>(run.back()) + 1, part.end());
        }
        // Runs are taken out of text order, so they are sorted back by entry.
        std::sort(taken.begin(), taken.end(),
                  [](const SNumberLine& a, const SNumberLine& b) { return a.iEntry < b.iEntry; });
        return taken;
    }

    int NonBlankLinesBetween(std::size_t from, std::size_t to) const
    {
        int count = 0;
        for (std::size_t k = from; k < to && k < m_lines.size(); ++k) {
            count += !IsBlankText(m_texts[k]);
        }
        return count;
    }

    // Whether the page numbers stand at the top of their pages: unless the first is far from the start of the
    // text and the last near its end, they are taken to stand at the top.
    bool NumbersAtTheTop(const std::vector<SNumberLine>& run) const
    {
        // Few non-blank lines before the first number means the numbers head their pages.
        if (NonBlankLinesBetween(0, run.front().iEntry) <= kNearTheEdge) {
            return true;
        }
        // Otherwise, few after the last number means they foot their pages.
        if (NonBlankLinesBetween(run.back().iEntry + 1, m_lines.size()) <= kNearTheEdge) {
            return false;
        }
        return true;
    }

    // A page break before every printed page number at the top of a page, or after every one at the foot.
    std::vector<std::size_t> PrintedNumberBreaks()
    {
        const std::vector<SNumberLine> run = PrintedNumberRuns();
        std::vector<std::size_t> breaks;
        if (run.empty()) {
            return breaks;
        }
        const bool top = NumbersAtTheTop(run);
        std::size_t last = 0;
        for (const SNumberLine& number : run) {
            // At the foot, the break goes after the number's line.
            const std::size_t entry = top ? number.iEntry : number.iEntry + 1;
            // A break needs text since the last break and text after it, so no page is empty and
            // none trails at the end.
            if (HasTextBetween(last, entry) && HasTextBetween(entry, m_lines.size())) {
                breaks.push_back(entry);
                last = entry;
            }
        }
        m_log.ParagraphF("Found %d printed page numbers at the %s of their pages",
                         static_cast<int>(run.size()), top ? "top" : "foot");
        return breaks;
    }

    int ByUserPattern()
    {
        const std::string& pattern = m_state.options.szPageBreakPattern;
        // The offset moves the break away from the matching line; -2 puts it two entries before
        // the match. Targets at entry 0 or past the end are skipped.
        const long long offset = m_state.options.iPageBreakPatternOffset;
        int found = 0;
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            const long long target = static_cast<long long>(k) + offset;
            if (target > 0 && target < Count() &&
                m_dom.GetText(m_lines[k]).find(pattern) != std::string::npos) {
                found += BreakBefore(static_cast<std::size_t>(target));
            }
        }
        m_log.ParagraphF("Found %d page breaks matching the pattern specified by the user", found);
        return found;
    }

    // Cuts every line at its form feed and breaks the page after it; a line that held only the form feed
    // goes, and the entries after it move up.
    int ByFormFeeds()
    {
        std::vector<DOMElement*> kept;
        kept.reserve(m_lines.size());
        int found = 0;
        for (DOMElement* line : m_lines) {
            std::string text = m_dom.GetText(line);
            const std::size_t formFeed = text.find('\f');
            // A form feed is expected at the end of its line; any character after it aborts the
            // import.
            if (formFeed == std::string::npos) {
                kept.push_back(line);
                continue;
            }
            if (formFeed + 1 < text.size()) {
                m_log.Paragraph(
                    "Found characters after the form feed.  Please see comments in pageFinder() to resolve this problem");
                throw CException(
                    RESULT_BAD_LAYOUT,
                    "I'm programmed to abort when there are characters on a line after a form feed");
            }
            text.erase(formFeed);
            m_dom.SetText(line, text);
            // A form feed before any kept line makes no break, so the text does not open with a
            // break.
            if (!kept.empty()) {
                // The break is inserted relative to this line, so it goes in before the line may
                // be removed.
                m_dom.InsertAfter(NewPageBreak(), line);
                ++found;
            }
            if (text.empty()) {
                m_dom.Remove(line);
            } else {
                kept.push_back(line);
            }
        }
        // m_lines now omits the removed lines, and later indices refer to the remaining ones.
        m_lines = std::move(kept);
        m_log.ParagraphF("Found %d formfeed characters marking the page breaks", found);
        return found;
    }

    void RemoveAllButFirstPageBreak()
    {
        std::vector<DOMElement*> breaks = CollectElements(m_dom.Root(), EDomFilter::PageBreaks);
        for (std::size_t i = 1; i < breaks.size(); ++i) {
            m_dom.Remove(breaks[i]);
        }
    }

    int ByRightAlignedPageNumbers()
    {
        m_log.Paragraph(
            "Format is Summation TRN so we will look for lines containing a page number, right aligned");
        int found = 0;
        // Starts at entry 1, so no break goes before the first line.
        for (std::size_t k = 1; k < m_lines.size(); ++k) {
            if (IsRightAlignedPageNumber(m_dom.GetText(m_lines[k]))) {
                found += BreakBefore(k);
            }
        }
        return found;
    }

    int EveryNLines(int pageLength)
    {
        m_log.ParagraphF("Page breaks will be inserted every %d lines", pageLength);
        return BreakEvery(static_cast<std::size_t>(pageLength));
    }

    int BreakEvery(std::size_t pageLength)
    {
        int found = 0;
        // Breaks go before entries n, 2n and so on; n = 70 on 200 lines gives breaks before 70 and
        // 140.
        for (std::size_t k = pageLength; k < m_lines.size(); k += pageLength) {
            found += BreakBefore(k);
        }
        return found;
    }

    std::vector<std::string> LineNumbers() const
    {
        std::vector<std::string> numbers;
        numbers.reserve(m_lines.size());
        for (const DOMElement* line : m_lines) {
            numbers.push_back(m_dom.GetAttribute(line, DOMNAME::Number));
        }
        return numbers;
    }

    std::size_t HeaderLinesPerPage(const std::vector<std::string>& numbers)
    {
        // The first "1" within entries 0 to 12 gives the header lines per page: a 1 at entry 2
        // means two header lines.
        for (std::size_t i = 0; i <= kHeaderSearchEnd && i < numbers.size(); ++i) {
            if (numbers[i] == "1") {
                if (i == 1) {
                    m_log.Paragraph(
                        "From our examination of the <em>start</em> of the transcript, we think that there is 1 header line per page.");
                } else {
                    m_log.ParagraphF(
                        "From our examination of the <em>start</em> of the transcript, we think that there are %d lines of headers on each page.",
                        static_cast<int>(i));
                }
                return i;
            }
        }
        m_log.ParagraphF(
            "We looked for a line numbered '1' at the start of the transcript, but we couldn't find one in the first %d lines.",
            static_cast<int>(kHeaderSearchEnd));
        const SHeaderGapEstimate estimate = EstimateHeaderGap(numbers);
        if (estimate.bTooFewLines) {
            m_log.Paragraph("Too few lines for estimatedLinesInPageBreak to return a meaningful result");
            return 0;
        }
        if (estimate.iGap < 0) {
            return 0;
        }
        m_log.ParagraphF("I think there are %d lines in the page break", estimate.iGap);
        // Half the estimated gap is taken as the header lines.
        return static_cast<std::size_t>(estimate.iGap / 2);
    }

    int ByLinesNumberedOne()
    {
        m_log.Paragraph("Trying to identify page breaks by looking with lines with line number '1'");
        const std::vector<std::string> numbers = LineNumbers();
        const std::size_t headerLines = HeaderLinesPerPage(numbers);
        int found = 0;
        std::size_t lastBreak = 0;
        // A line numbered 1 breaks the page headerLines entries before it, so with 2 header lines
        // a 1 at entry 72 breaks before 70. Each target must lie past the last one.
        for (std::size_t j = kFirstPageOneAt; j < numbers.size(); ++j) {
            if (numbers[j] != "1" || j < headerLines) {
                continue;
            }
            const std::size_t target = j - headerLines;
            if (target > lastBreak) {
                found += BreakBefore(target);
                lastBreak = target;
            }
            // With inheritance on, the entry after a 1 is skipped, since an unnumbered line after
            // it carries the same 1.
            if (m_state.options.bInheritLineNumbers) {
                ++j;
            }
        }
        if (found > 0) {
            m_log.ParagraphF("Success!  Found %d page breaks", found);
        } else {
            m_log.Paragraph("Failed to find lines with number '1'");
        }
        return found;
    }

    int ByBlankRuns()
    {
        m_log.Paragraph("We will look for sequences of blank lines delimiting pages");
        std::vector<bool> blank;
        blank.reserve(m_lines.size());
        for (const DOMElement* line : m_lines) {
            blank.push_back(IsBlankText(m_dom.GetText(line)));
        }
        const SBlankRunCounts runs = CountBlankRuns(blank, kPageHeadStart);
        const int lines = Count();
        m_log.ParagraphF("Number of pages expected: %d to %d", lines / kTypicalPageLength,
                         lines / SPageLengthHistogram::kShortest);
        for (int length = 1; length <= 10; ++length) {
            if (length == 1) {
                m_log.ParagraphF("single blank lines occur %d times", runs[1]);
            } else {
                m_log.ParagraphF("%d consecutive blank lines occur %d times", length,
                                 runs[static_cast<std::size_t>(length)]);
            }
        }
        // Zero means no blank-run length repeats enough; texts over 70 lines then get a break
        // every 70 lines.
        const int best = BestBlankRunLength(runs, lines);
        if (best == 0) {
            m_log.ParagraphF(
                "We failed to find a block of blank lines that repeats enough times.  Page breaks will be inserted every %d lines",
                kTypicalPageLength);
            return lines > kTypicalPageLength ? BreakEvery(kTypicalPageLength) : 0;
        }
        m_log.ParagraphF("Best bet for page break: %d consecutive lines", best);
        return BreakBeforeEach(BlankRunBreaks(blank, kPageHeadStart, best));
    }

    // Makes sure a page break follows the last line, dropping blank unnumbered lines at the very end.
    void CloseLastPage(int& found)
    {
        std::vector<DOMElement*> elements = CollectElements(m_dom.Root(), EDomFilter::LinesAndBreaks);
        if (elements.empty()) {
            m_log.Paragraph("There are no Line or pbreak elements in the transcript!");
            throw CException(RESULT_DOM_FAILURE, "Exception cause unknown");
        }
        // Walks back from the end. A break ends the walk, a non-blank or numbered line gets a
        // break after it, and a blank unnumbered line is removed and the walk goes on.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            DOMElement* element = *it;
            if (IsPageBreak(element)) {
                m_log.Paragraph(
                    "There is already a page break at the end of the transcript (so we don't need to insert one)");
                return;
            }
            if (!IsBlankText(m_dom.GetText(element)) ||
                CTranscriptDom::HasAttribute(element, DOMNAME::Number)) {
                m_dom.InsertAfter(NewPageBreak(), element);
                // The added closing break counts as one more page.
                ++found;
                m_log.Paragraph("Added a page break to the end of the transcript");
                return;
            }
            m_dom.Remove(element);
            m_log.Paragraph("Removed a blank line from the end of the transcript");
        }
    }

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    std::vector<DOMElement*> m_lines;  // every Line in document order; page breaks go between them
    std::vector<std::string> m_texts;  // their texts, for the layout methods
};

}  // namespace

// [15] Places the page breaks: from the source, a user pattern or form feeds, else from the layout.
void FindPageBreaks(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    CPageFinder(dom, state, log).Run();
}
