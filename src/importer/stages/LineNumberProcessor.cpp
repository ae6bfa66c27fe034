/*
 * Walks every Line element once, in document order, reading the timestamp and line-number columns
 * that the profiler located into attributes and blanking those columns out of the text. The line
 * texts are copied at construction, so the look-ahead in NextNumber sees the original text of
 * later lines even after earlier ones are rewritten. For each line, Run marks blanks, stamps the
 * time and then takes the line number, writing the text back only when a timestamp or number was
 * removed. The running values m_previous, m_iLast and m_iAccepted carry from line to line, so
 * lines must be handled in order. Page fields gathered along the way go into the state's
 * printedPages after the last line.
 */
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "importer/heuristics/ColumnProfile.h"
#include "importer/heuristics/LineFields.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

using namespace IMPORTER;
using xercesc::DOMElement;

namespace {

// How many following lines NextNumber searches for the next positive line number when a candidate
// is judged.
constexpr int kLookAheadLines = 2;

class CLineNumberProcessor {
public:
    // m_lines must be filled before m_texts, which reads from it; members initialise in
    // declaration order, and the fields below are declared in that order.
    CLineNumberProcessor(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom),
          m_state(state),
          m_source(state.Source()),
          m_log(log),
          m_lines(CollectElements(dom.Root(), EDomFilter::Lines)),
          m_texts(LineTexts(dom, m_lines))
    {
    }

    void Run()
    {
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            DOMElement* line = m_lines[k];
            std::string text = m_texts[k];
            const bool hadText = CTranscriptDom::TextChild(line) != nullptr;
            // Uses the text as read, before the timestamp and number are blanked, so a line that
            // holds only a timestamp or a number is not marked empty here.
            MarkBlank(line, text);
            bool changed = StampTime(line, text, static_cast<int>(k) + 1);
            // When each number has a line of its own, there is no number column to strip.
            if (m_state.bHasLineNumbers && !m_source.bNumbersOwnLines) {
                changed |= TakeLineNumber(k, line, text);
            }
            // A line that had no text child gets one only if its new text is not empty, so an
            // empty line is not given an empty text node.
            if (changed && (hadText || !text.empty())) {
                m_dom.SetText(line, text);
            }
        }
        RecordPrintedPages();
    }

private:
    bool IsFastTalk() const { return m_source.eDialect == ETextDialect::FastTalk; }

    void MarkBlank(DOMElement* line, const std::string& text)
    {
        // A line is marked Empty only if its text is blank, numbers do not take lines of their
        // own, and it is not a numbered blank line that the source keeps.
        if (!IsBlankText(text) || m_source.bNumbersOwnLines ||
            (m_source.bKeepsNumberedBlankLines && CTranscriptDom::HasAttribute(line, DOMNAME::Number))) {
            return;
        }
        m_dom.SetAttribute(line, DOMNAME::Empty, "");
    }

    // Reads the timestamp column (or numbers the line by its ordinal when there is none); returns whether
    // the text changed.
    bool StampTime(DOMElement* line, std::string& text, int ordinal)
    {
        const bool stamp = m_source.bStampsLineTimes;
        // No timestamp column: when the source stamps times, the line's 1-based ordinal becomes
        // its TimeStamp (for example, the third line gets 3), and the text is left alone.
        if (m_state.iTimestampColumn < 0) {
            if (stamp && !CTranscriptDom::HasAttribute(line, DOMNAME::Ms)) {  // a time the source gave stays
                m_dom.SetIntAttribute(line, DOMNAME::TimeStamp, ordinal);
            }
            return false;
        }
        const int column = m_state.iTimestampColumn;
        std::optional<STimeOfDay> read;
        // A line too short to reach the column has no timestamp to read.
        if (static_cast<int>(text.size()) > column) {
            read = ReadTimestampField(text, column, IsFastTalk());
        }
        // Times only rise. A missing reading, or one not later than the last kept time, advances
        // the last time by one millisecond, so a repeated 10:00:00.000 becomes 10:00:00.001 and
        // the stamps stay strictly increasing.
        if (read && read->IsLaterThan(m_previous)) {
            m_previous = *read;
        } else {
            m_previous = m_previous.PlusOneMillisecond();
        }
        // Only a line whose timestamp was read loses its columns; its ATF confidence is taken
        // first, from the same text.
        if (read) {
            TakeAtfConfidence(line, text);
            BlankColumns(text, column, m_state.iTimestampWidth);
            TrimTrailingSpaces(text);
        }
        if (stamp) {
            m_dom.SetAttribute(line, DOMNAME::TimeStamp, m_previous.Format());
            m_dom.SetIntAttribute(line, DOMNAME::Ms, m_previous.TotalMillis());
            // A line with no readable time still gets the carried-forward time, flagged FakeTime.
            if (!read) {
                m_dom.SetAttribute(line, DOMNAME::FakeTime, "");
            }
        }
        // The text counts as changed only when a timestamp was read and blanked; the stamping
        // attributes alone do not count.
        return read.has_value();
    }

    // FastTalk only. Reads the six-character confidence field into Conf, or marks the line Empty
    // when no confidence is read and nothing follows the field. It then blanks the field and the
    // single column just before the timestamp.
    void TakeAtfConfidence(DOMElement* line, std::string& text)
    {
        const int column = m_state.iConfidenceColumn;
        if (!IsFastTalk() || column < 0 || column >= static_cast<int>(text.size())) {
            return;
        }
        if (std::optional<int> confidence = ReadAtfConfidence(text, column)) {
            m_dom.SetIntAttribute(line, DOMNAME::Conf, *confidence);
        } else if (IsBlankText(
                       std::string_view(text).substr(std::min<std::size_t>(column + 6, text.size())))) {
            m_dom.SetAttribute(line, DOMNAME::Empty, "");
        }
        BlankColumns(text, column, 6);
        BlankColumns(text, m_state.iTimestampColumn - 1, 1);
    }

    int NumberIn(const std::string& text) const
    {
        return ReadLineNumberField(text, m_state.iLineNumberColumn);
    }

    // Looks at most kLookAheadLines entries ahead (k+1 and k+2) in the original texts and returns
    // the first positive number found there, or nothing.
    std::optional<int> NextNumber(std::size_t k) const
    {
        for (std::size_t next = k + 1; next <= k + kLookAheadLines && next < m_texts.size(); ++next) {
            if (int number = NumberIn(m_texts[next]); number > 0) {
                return number;
            }
        }
        return std::nullopt;
    }

    // In separator mode a number counts only with a separator in the column just before it; column
    // 0 has no such column, so it never qualifies.
    bool SeparatorBefore(const std::string& text) const
    {
        const int column = m_state.iLineNumberColumn;
        return column > 0 && column <= static_cast<int>(text.size()) &&
               IsLineNumberSeparator(text[column - 1]);
    }

    // Reads, judges and removes the line number; returns whether the text changed.
    // A number beside the column counts only where it continues the numbering (or starts a page).
    std::optional<SLineNumberField> NearbyNumber(const std::string& text) const
    {
        // In separator mode the column must match exactly, so no nearby field is tried.
        if (m_state.bSeparatorMode) {
            return std::nullopt;
        }
        std::optional<SLineNumberField> field = ReadNearbyLineNumberField(text, m_state.iLineNumberColumn);
        // A shifted number counts only if it is 1 or one more than the last accepted number; after
        // 12, only 1 or 13 are kept.
        if (field && field->iNumber != 1 && field->iNumber != m_iLast + 1) {
            return std::nullopt;
        }
        return field;
    }

    bool TakeLineNumber(std::size_t k, DOMElement* line, std::string& text)
    {
        const int ordinal = static_cast<int>(k) + 1;
        int column = m_state.iLineNumberColumn;
        // Zero means nothing was read at the exact column, so a number shifted to a nearby column
        // is tried.
        int number = NumberIn(text);
        if (number == 0) {
            if (std::optional<SLineNumberField> field = NearbyNumber(text)) {
                column = field->iColumn;
                number = field->iNumber;
            }
        }
        ELineNumberVerdict verdict = ELineNumberVerdict::NotANumber;
        // In separator mode a number without its leading separator stays NotANumber and is never
        // judged or accepted.
        if (m_state.bSeparatorMode && !SeparatorBefore(text)) {
            if (number > 0) {
                m_log.ParagraphF(
                    "Line %d has the number %d in the line number column, but it is missing its separators",
                    ordinal, number);
            }
        } else {
            // The look-ahead is passed only for a positive number, so the judge can tell, for
            // example, a 1 followed by another 1 as a page number.
            verdict = JudgeLineNumber(number, m_iLast, m_iAccepted, m_state.options.bAcceptAnyFirstLineNumber,
                                      number > 0 ? NextNumber(k) : std::nullopt);
        }
        if (verdict == ELineNumberVerdict::Rejected) {
            m_log.ParagraphF(
                "Line %d has the number %d in the line number column, but it is not 1 and it is not 1 more than the last line number.  So we conclude that it is NOT a line number after all.",
                ordinal, number);
        } else if (verdict == ELineNumberVerdict::PageNumber) {
            m_log.ParagraphF(
                "Line %d has the number 1 in the line number column, but so has the next numbered line, so we take it for a page number",
                ordinal);
        }
        // A line whose number is not accepted keeps its text. With inheritance on, it takes the
        // last accepted number (0 before any) and is recorded in inheritedNumbers.
        if (verdict != ELineNumberVerdict::Accepted) {
            if (m_state.options.bInheritLineNumbers) {
                m_dom.SetIntAttribute(line, DOMNAME::Number, m_iLast);
                m_state.inheritedNumbers.insert(line);
            }
            return false;
        }
        // Accepting moves the sequence on, so the next line is judged against this number.
        m_iLast = number;
        ++m_iAccepted;
        RemoveLineNumber(text, column);
        // The page field is read after the line number is blanked and is stored with the line
        // number for RecordPrintedPages.
        TakePageField(line, text, number);
        m_dom.SetIntAttribute(line, DOMNAME::Number, number);
        return true;
    }

    // The page field of page-and-line numbers before the line number: kept for the page finder and the
    // page numberer, blanked out of the text.
    void TakePageField(DOMElement* line, std::string& text, int number)
    {
        if (std::optional<int> field = ReadPageField(text, m_state.iPageFieldColumn)) {
            m_pageFields.push_back({line, {*field, number}});
            BlankColumns(text, m_state.iPageFieldColumn, kPageFieldWidth);
        }
    }

    // Runs once after all lines. When PageFieldsHoldTheLine is true for the collected (field, line
    // number) pairs, each page is the field divided by 100 (1207 gives 12); otherwise the field
    // itself is the page.
    void RecordPrintedPages()
    {
        std::vector<std::pair<int, int>> fieldsAndLines;
        for (const auto& [line, fieldAndLine] : m_pageFields) {
            fieldsAndLines.push_back(fieldAndLine);
        }
        const bool holdTheLine = PageFieldsHoldTheLine(fieldsAndLines);
        for (const auto& [line, fieldAndLine] : m_pageFields) {
            m_state.printedPages[line] = holdTheLine ? fieldAndLine.first / 100 : fieldAndLine.first;
        }
    }

    // Blanks the number's columns. In separator mode it also blanks the separators on both sides,
    // clearing column-1 and column+kLineNumberWidth.
    void RemoveLineNumber(std::string& text, int column) const
    {
        BlankColumns(text, column, kLineNumberWidth);
        const int after = column + kLineNumberWidth;
        if (m_state.bSeparatorMode && SeparatorBefore(text) && after < static_cast<int>(text.size()) &&
            IsLineNumberSeparator(text[after])) {
            text[column - 1] = ' ';
            text[after] = ' ';
        }
    }

    CTranscriptDom& m_dom;
    SImportState& m_state;
    const SSourceType& m_source;
    CImportLog& m_log;
    std::vector<DOMElement*> m_lines;
    std::vector<std::string> m_texts;  // as read, before this stage changes them (the look-ahead reads them)
    // Time of the previous line, carried forward to lines with no readable time.
    STimeOfDay m_previous;
    // Last accepted line number; 0 before the first.
    int m_iLast = 0;
    // Count of accepted numbers, passed to JudgeLineNumber.
    int m_iAccepted = 0;
    std::vector<std::pair<DOMElement*, std::pair<int, int>>> m_pageFields;  // page field and line number
};

}  // namespace

// [10] Stores every line's timestamp and line number as attributes and blanks those columns out of its text.
void ProcessLineNumbers(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    // The processor lives only for this call; all its results end up in dom and state.
    CLineNumberProcessor(dom, state, log).Run();
}
