/*
 * Scans New South Wales transcript lines for exhibit tokens and for witness and examiner lines,
 * creating exhibit records and person elements. CNswTokens copies the line texts at construction
 * and resets the shared person counter. In Run it tests each non-empty line first for an exhibit
 * token and then for a person rule. Exhibits gathered in CExhibitRecords are written to the DOM
 * once, after the scan.
 */
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/LineFields.h"
#include "importer/heuristics/NameCleaning.h"
#include "importer/heuristics/PeopleRules.h"
#include "importer/stages/ExhibitRecords.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

// A repeat of the last token within this many lines is taken as the same mention.
constexpr std::size_t kRepeatWindow = 10;
// Longest description kept, in characters.
constexpr std::size_t kDescriptionLimit = 499;

// Strips spaces only, not tabs, from both ends; all-space text becomes empty.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class CNswTokens {
public:
    CNswTokens(CTranscriptDom& dom, SImportState& state)
        : m_dom(dom),
          m_state(state),
          m_lines(CollectElements(dom.Root(), EDomFilter::Lines)),
          m_texts(LineTexts(dom, m_lines)),
          m_exhibits(state)
    {
        // Person numbers start again from 1 for this stage.
        m_state.iNextPersonNumber = 1;
    }

    void Run()
    {
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            if (m_texts[k].empty()) {
                continue;
            }
            if (std::optional<SNswExhibitToken> token = FindNswExhibitToken(m_texts[k])) {
                TakeExhibit(k, *token);
            } else if (std::optional<SNswPersonRule> rule = MatchNswPerson(m_texts[k])) {
                TakePeople(k, *rule);
            }
        }
        m_exhibits.WriteElements(m_dom);
    }

private:
    // The text after the token and the lines that follow it up to the first blank one.
    std::string Description(std::size_t k, std::size_t tokenEnd) const
    {
        std::string description;
        // Joins trimmed, non-empty parts with single spaces.
        auto add = [&](std::string_view part) {
            part = Trimmed(part);
            if (part.empty()) {
                return;
            }
            if (!description.empty()) {
                description.push_back(' ');
            }
            description.append(part);
        };
        add(std::string_view(m_texts[k]).substr(tokenEnd));
        // Stops at the first blank line or once the limit is reached; the last line added may
        // overshoot and is cut below.
        for (std::size_t next = k + 1; next < m_texts.size() && description.size() < kDescriptionLimit;
             ++next) {
            if (IsBlankText(m_texts[next])) {
                break;
            }
            add(m_texts[next]);
        }
        description.resize(std::min(description.size(), kDescriptionLimit));
        return TitleCaseWords(description, kNswNameSeparators);
    }

    void TakeExhibit(std::size_t k, const SNswExhibitToken& token)
    {
        // A token that repeats the last one within 10 lines makes no new exhibit but moves the
        // window on, so a chain of repeats a few lines apart all counts as one mention.
        if (token.szToken == m_szLastToken && k - m_iLastTokenLine < kRepeatWindow) {
            m_iLastTokenLine = k;
            return;
        }
        const SImportExhibit& exhibit = m_exhibits.Create(token.szToken, m_lines[k]);
        AppendExhibitRef(m_dom, m_lines[k], exhibit, Description(k, token.iEnd));
        m_szLastToken = token.szToken;
        m_iLastTokenLine = k;
    }

    std::string WitnessName(std::size_t k) const
    {
        if (k == 0) {
            return {};
        }
        const std::string& above = m_texts[k - 1];
        // The witness name is the line above, up to its first '('; "NAME (affirmed)" gives "NAME".
        std::string name = above.substr(0, above.find('('));
        TrimTrailingSpaces(name);  // the space before "(affirmed)" is no part of the name
        return CleanNswPersonName(name);
    }

    void TakePeople(std::size_t k, const SNswPersonRule& rule)
    {
        if (rule.bWitness) {
            DOMElement* witness = AppendPerson(m_dom, m_state, m_lines[k], true);
            m_dom.SetAttribute(witness, DOMNAME::Status, rule.szWitnessStatus);
            if (rule.bWitnessNamed) {
                m_dom.SetAttribute(witness, DOMNAME::Name, WitnessName(k));
            }
        }
        if (rule.bExaminer) {
            DOMElement* examiner = AppendPerson(m_dom, m_state, m_lines[k], false);
            if (!rule.szExaminerStatus.empty()) {
                m_dom.SetAttribute(examiner, DOMNAME::Status, rule.szExaminerStatus);
            }
            // The examiner's name is read two lines below the matching line, when that line
            // exists.
            if (rule.bExaminerNamed && k + 2 < m_lines.size()) {
                m_dom.SetAttribute(examiner, DOMNAME::Name, CleanNswPersonName(m_texts[k + 2]));
            }
        }
    }

    CTranscriptDom& m_dom;
    SImportState& m_state;
    std::vector<DOMElement*> m_lines;
    std::vector<std::string> m_texts;
    CExhibitRecords m_exhibits;
    std::string m_szLastToken;
    std::size_t m_iLastTokenLine = 0;
};

}  // namespace

// [45] New South Wales transcripts: exhibit and MFI tokens, and the jurisdiction's witness and examiner
// lines.
void ProcessNswTokens(CTranscriptDom& dom, SImportState& state, CImportLog&)
{
    CNswTokens(dom, state).Run();
}
