/*
 * Imports a New South Wales text transcript. ReadNsw skips the file up to its first line that
 * starts with "<DAY", then feeds each later line, without its line feed, to CNswBuilder. The
 * builder turns page-marker lines into pbreak elements. Lines that follow a marker become footers
 * of that break until a line starting with a form feed. All other lines are appended to Speech
 * with control characters replaced by spaces. Line and page counts are kept in the shared import
 * state.
 */
#include "importer/readers/NswReader.h"

#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/CTextModeFile.h"
#include "importer/readers/Readers.h"

#include <cstdio>

using namespace xercesc;

namespace {

constexpr std::size_t kMaxLineLength = 1999;
constexpr char kFormFeed = '\f';

bool ReadNswLine(CTextModeFile& file, std::string& line)
{
    if (!file.GetLine(line, kMaxLineLength)) {
        return false;
    }
    // Drops a trailing line feed so it is neither reported as a bad character nor stored.
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return true;
}

bool HasVisibleCharacter(std::string_view text)
{
    for (char c : text) {
        // Bytes above 32 count as visible, including every byte of 128 or more; spaces and control
        // characters do not.
        if (static_cast<unsigned char>(c) > 32) {
            return true;
        }
    }
    return false;
}

// Reads the body of a New South Wales transcript after its "<DAY" line: page markers become pbreak
// elements holding footers, the lines after a marker up to the next form feed are further footers.
class CNswBuilder {
public:
    CNswBuilder(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom), m_state(state), m_log(log), m_pSpeech(dom.Speech())
    {
    }

    // Each control character is logged with the builder's line number and becomes a space, so a
    // tab or form feed never reaches the DOM through this path.
    void AppendLine(std::string text)
    {
        for (char& c : text) {
            auto code = static_cast<unsigned char>(c);
            if (code < 32) {
                m_log.ParagraphF("Bad chararacter (ASCII %d) on line %d", code, m_iLineNumber);
                c = ' ';
            }
        }
        m_dom.Append(m_pSpeech, m_dom.CreateLine(text));
        ++m_state.iLineCount;
    }

    void Take(const std::string& line)
    {
        // The count covers every line taken, including markers and footers, and is checked before
        // the line is used.
        if (++m_iLineNumber > SImportState::kMaxLines) {
            throw IMPORTER::CException(
                RESULT_TOO_MANY_LINES,
                "The importer is configured to reject transcripts longer than %d lines",
                SImportState::kMaxLines);
        }
        // Once a marker has opened a break, lines go to that break until a form feed closes it.
        if (m_pPendingBreak) {
            TakeAfterMarker(line);
        } else if (IsNswPageMarker(line)) {
            m_pPendingBreak = m_dom.CreateElement(DOMNAME::PageBreak);
            m_dom.Append(m_pPendingBreak, m_dom.CreateTextElement(DOMNAME::Footer, line));
            m_dom.Append(m_pSpeech, m_pPendingBreak);
            ++m_state.iPageCount;
        } else {
            AppendLine(line);
        }
    }

private:
    void TakeAfterMarker(const std::string& line)
    {
        if (line.empty() || line.front() != kFormFeed) {
            m_dom.Append(m_pPendingBreak, m_dom.CreateTextElement(DOMNAME::Footer, line));
            return;
        }
        // The form feed itself is dropped. What follows it on the same line becomes an ordinary
        // line only if it has a visible character, so "\f" or "\f   " adds nothing.
        std::string rest = line.substr(1);
        if (HasVisibleCharacter(rest)) {
            AppendLine(rest);
        }
        m_pPendingBreak = nullptr;
    }

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    DOMElement* m_pSpeech;
    DOMElement* m_pPendingBreak = nullptr;
    int m_iLineNumber = 0;
};

}  // namespace

bool IsNswPageMarker(std::string_view line)
{
    // Copied into a std::string because sscanf needs a null-terminated string, which a string_view
    // need not be.
    std::string text(line);
    int day = 0, month = 0, year = 0;
    // The leading blank skips any whitespace, then '.' must follow, and each %d skips blanks
    // itself. Text after the third number is ignored, so ".12/3/2004 Page 5" matches.
    return std::sscanf(text.c_str(), " .%d/%d/%d", &day, &month, &year) == 3;
}

int ReadNsw(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    // NSW pages have no fixed length here; the page count grows by one per marker.
    state.iPageCount = 0;
    state.options.iPageLength = 0;
    state.iLineCount = 0;
    CTextModeFile file;
    std::string line;
    bool found = false;
    if (file.Open(state.szInputPath)) {
        // The "<DAY" line itself is only logged below and is never stored.
        while (!found && ReadNswLine(file, line)) {
            found = line.rfind("<DAY", 0) == 0;
        }
    }
    if (!found) {
        state.SetResult(RESULT_BAD_NSW, "Bad NSW transcript");
        log.Paragraph(state.szErrorText);
        return state.iResultCode;
    }
    log.ParagraphF("Building a NSW document (%s)", line.c_str());
    log.Paragraph(
        "Note: This method extracts at least one line before each page break and makes it a footer");
    CNswBuilder builder(dom, state, log);
    // An empty Line opens the Speech before any transcript line.
    builder.AppendLine("");
    while (ReadNswLine(file, line)) {
        builder.Take(line);
    }
    return 0;
}
