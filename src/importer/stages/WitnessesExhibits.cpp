#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/ExhibitMentions.h"
#include "importer/heuristics/LineFields.h"
#include "importer/heuristics/NameCleaning.h"
#include "importer/heuristics/PeopleRules.h"
#include "importer/stages/ExhibitRecords.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

constexpr std::size_t kIndicatorSearch = 400;
constexpr std::size_t kWholeTranscriptTail = 800;
constexpr std::size_t kLongTranscriptTail = 200;
constexpr std::size_t kWitnessLookBackLines = 6;
constexpr int kExaminerLookAheadLines = 4;
constexpr std::size_t kMentionLookAhead = 6;  // blank lines between (double spacing), a page break

class CPeopleFinder {
public:
    CPeopleFinder(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom),
          m_state(state),
          m_log(log),
          m_elements(CollectElements(dom.Root(), EDomFilter::LinesAndBreaks)),
          m_texts(LineTexts(dom, m_elements)),
          m_exhibits(state)
    {
        m_state.iNextPersonNumber = 1;
    }

    void Run()
    {
        const std::size_t start = ProceedingsStart();
        MoveIntoFrontMatter(start);
        const std::size_t count = m_elements.size();
        const std::size_t lastQuarter =
            count <= kWholeTranscriptTail ? count - count / 4 : count - kLongTranscriptTail;
        m_log.ParagraphF("Last 'quarter' starts at line %d (last line is %d)", static_cast<int>(lastQuarter),
                         static_cast<int>(count));
        const std::size_t scanMayEndAfter = ScanEndsAfter(lastQuarter);
        for (std::size_t k = start; k < count; ++k) {
            if (!HasText(k)) {
                continue;
            }
            if (k > scanMayEndAfter && EndsPeopleScan(m_texts[k])) {
                m_log.ParagraphF("Stopped looking for examiners and witnesses at this line:<pre>%s</pre>",
                                 m_texts[k].c_str());
                break;
            }
            ApplyWitnessRule(k);
            ApplyExaminerRule(k);
            ApplyExhibitRule(k);
        }
        m_exhibits.WriteElements(m_dom);
    }

private:
    bool HasText(std::size_t k) const { return IsLine(m_elements[k]) && !IsBlankText(m_texts[k]); }

    // Where the words that end the scan may stand: after the last line anybody speaks, since an exhibit or a
    // party named in the testimony ("PLAINTIFF'S EXHIBIT 12") is no index or certificate. Without any
    // spoken line, the last quarter.
    std::size_t ScanEndsAfter(std::size_t lastQuarter) const
    {
        for (std::size_t k = m_elements.size(); k-- > 0;) {
            if (IsLine(m_elements[k]) && IsSpeechLine(m_texts[k])) {
                return k;
            }
        }
        return lastQuarter;
    }

    // Where the proceedings start: the page of the first body indicator when front matter precedes it.
    std::size_t ProceedingsStart()
    {
        const std::size_t count = m_elements.size();
        const std::size_t searched = count >= kIndicatorSearch ? kIndicatorSearch : count / 2;
        std::size_t lastFrontMatter = 0;
        std::optional<std::size_t> body;
        for (std::size_t k = 0; k < searched && !body; ++k) {
            if (!IsLine(m_elements[k])) {
                continue;
            }
            const std::string& text = m_texts[k];
            if (HasFrontMatterIndicator(text) && !IsSpeechLine(text) && !IsParenthetical(text)) {
                m_log.ParagraphF("Found front matter indicator at line %d <pre>%s</pre>", static_cast<int>(k),
                                 text.c_str());
                lastFrontMatter = k;
            }
            if (HasBodyIndicator(text)) {
                m_log.ParagraphF("Found body indicator at line %d<pre>%s</pre>", static_cast<int>(k),
                                 text.c_str());
                body = k;
            }
        }
        if (lastFrontMatter == 0) {
            m_log.ParagraphF(
                "Found no body or front-matter indicators... we'll assume the body starts at line number %d",
                -1);
            return 0;
        }
        if (!body) {
            m_log.ParagraphF("Found no body-text indicator... we'll assume the body starts at line number %d",
                             static_cast<int>(lastFrontMatter + 1));
            return lastFrontMatter + 1;
        }
        std::size_t pageBreak = *body;
        while (pageBreak > 0 && !IsPageBreak(m_elements[pageBreak])) {
            --pageBreak;
        }
        m_log.ParagraphF("Backed up %d line(s) to page break", static_cast<int>(*body - pageBreak));
        return IsPageBreak(m_elements[pageBreak]) ? pageBreak + 1 : 0;
    }

    void MoveIntoFrontMatter(std::size_t start)
    {
        DOMElement* frontMatter = m_dom.FrontMatter();
        if (!frontMatter) {
            return;
        }
        for (std::size_t k = 0; k < start; ++k) {
            m_dom.Append(frontMatter, m_elements[k]);
        }
        m_log.ParagraphF("Moved %d Line and pBreak elements into the FrontMatter element",
                         static_cast<int>(start));
    }

    // The lines at and above k that may name the witness sworn at k, nearest first.
    std::vector<std::size_t> LinesAbove(std::size_t k) const
    {
        std::vector<std::size_t> lines;
        for (std::size_t at = k + 1; at-- > 0 && lines.size() <= kWitnessLookBackLines;) {
            if (IsLine(m_elements[at])) {
                lines.push_back(at);
            }
        }
        return lines;
    }

    // The name of a sworn witness that the oath line does not give: the name before "called as a witness"
    // at or above it, or else a short line in capitals that nobody speaks and that is no part of the oath.
    std::string NameFromLinesAbove(std::size_t k) const
    {
        const std::vector<std::size_t> lines = LinesAbove(k);
        for (std::size_t at : lines) {
            if (std::string called = NameBeforeCalledAsWitness(m_texts[at]);
                !CleanPersonName(called).empty()) {
                return called;
            }
        }
        for (std::size_t at : lines) {
            const std::string& text = m_texts[at];
            const int words = WordCount(text);
            if (words >= 1 && words <= 4 && LooksLikeAName(text)) {
                return text;
            }
        }
        return {};
    }

    void ApplyWitnessRule(std::size_t k)
    {
        std::optional<SWitnessMatch> match = MatchWitness(m_texts[k]);
        if (!match) {
            return;
        }
        const std::string name = CleanPersonName(match->bLookBack ? NameFromLinesAbove(k) : match->szName);
        DOMElement* witness = AppendPerson(m_dom, m_state, m_elements[k], true);
        m_dom.SetAttribute(witness, DOMNAME::Status, match->szStatus);
        if (!name.empty()) {
            m_dom.SetAttribute(witness, DOMNAME::Name, name);
        }
    }

    std::optional<std::string> ExaminerName(std::size_t k) const
    {
        if (std::optional<std::string> name = ExaminerNameIn(m_texts[k], true)) {
            return name;
        }
        int lines = 0;
        for (std::size_t at = k + 1; at < m_elements.size() && lines < kExaminerLookAheadLines; ++at) {
            if (!HasText(at)) {
                continue;
            }
            ++lines;
            if (std::optional<std::string> name = ExaminerNameIn(m_texts[at], false)) {
                return name;
            }
        }
        return std::nullopt;
    }

    void ApplyExaminerRule(std::size_t k)
    {
        const std::string& text = m_texts[k];
        if (!IsExaminerLine(text)) {
            return;
        }
        const SExaminerStatus status = ExaminerStatus(text);
        if (status.bGuessed) {
            m_log.ParagraphF(
                "Warning: Found the tag 'EXAMIN' but failed to find type e.g. DIRECT or CROSS in line %d <pre style='background=#FFCCFF'>%s</pre>",
                static_cast<int>(k), text.c_str());
        }
        const std::optional<std::string> name = ExaminerName(k);
        if (!name) {
            m_log.Paragraph("We found the tag 'EXAMIN' but we failed to find an examiner's name");
        }
        DOMElement* examiner = AppendPerson(m_dom, m_state, m_elements[k], false);
        if (name) {
            m_dom.SetAttribute(examiner, DOMNAME::Name, CleanPersonName(*name));
        }
        m_dom.SetAttribute(examiner, DOMNAME::Status, status.szStatus);
    }

    // The text of the next (or previous) line that has any, where a mention that ends (or starts) this
    // line may continue.
    std::string_view NearbyLineText(std::size_t k, bool next) const
    {
        for (std::size_t step = 1; step <= kMentionLookAhead; ++step) {
            if (!next && step > k) {
                break;
            }
            const std::size_t at = next ? k + step : k - step;
            if (at < m_elements.size() && HasText(at)) {
                return m_texts[at];
            }
        }
        return {};
    }

    // One reference for every exhibit the line mentions (each name once).
    void ApplyExhibitRule(std::size_t k)
    {
        for (const std::string& name :
             ExhibitMentions(m_texts[k], NearbyLineText(k, true), NearbyLineText(k, false))) {
            const SImportExhibit& exhibit = m_exhibits.Mention(name, m_elements[k]);
            AppendExhibitRef(m_dom, m_elements[k], exhibit, LowerCapitalsAfterLetters(m_texts[k]));
        }
    }

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    std::vector<DOMElement*> m_elements;  // Line and pbreak elements in document order
    std::vector<std::string> m_texts;     // their texts (empty for page breaks)
    CExhibitRecords m_exhibits;
};

}  // namespace

// [50] Splits off the front matter and records witnesses, examinations and exhibit mentions.
void FindWitnessesAndExhibits(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    CPeopleFinder(dom, state, log).Run();
}
