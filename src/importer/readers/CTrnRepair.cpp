/*
 * Repairs a TRN export into XML that parses, one piece of at most kMaxLineLength characters at a
 * time. Each piece is cleaned first: ampersands are escaped and disallowed bytes are blanked and
 * logged. RepairTag then mends or consumes the section tag lines, and any other line is handled by
 * the current mode, which those tags switch. Transcript lines become Line elements with pbreak
 * elements at form feeds. Note lines are gathered in m_notes and written as one Notes block where
 * the transcript's end tag stands. The mode, counters and notes carry across calls, so pieces must
 * be fed in file order.
 */
#include "importer/readers/CTrnRepair.h"

#include "importer/CException.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

bool Contains(std::string_view line, std::string_view part)
{
    return line.find(part) != std::string_view::npos;
}

void ReplaceAll(std::string& line, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so the replacement is never scanned again and
    // the loop ends even when to contains from.
    for (size_t pos = line.find(from); pos != std::string::npos; pos = line.find(from, pos + to.size())) {
        line.replace(pos, from.size(), to);
    }
}

bool IsAllowedCharacter(unsigned char c)
{
    // Tab, line feed, form feed and carriage return are the only control characters kept; form
    // feed marks a transcript page break. Bytes above 127 fail, so each byte of a multi-byte
    // character becomes its own blank.
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || (c >= 32 && c <= 127);
}

bool HasNonBlank(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

// Text between tags: the export leaves angle brackets of the transcript and the notes unescaped.
std::string EscapeAngles(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

size_t SkipBlanks(std::string_view line, size_t pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
        ++pos;
    }
    return pos;
}

int NumberAt(std::string_view line, size_t pos)
{
    if (pos >= line.size() || line[pos] < '0' || line[pos] > '9') {
        return -1;
    }
    long long value = 0;
    for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos) {
        // Saturates instead of overflowing: "99999999999" gives INT_MAX.
        value = std::min<long long>(value * 10 + (line[pos] - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

}  // namespace

std::string EscapeTrnAmpersands(std::string_view line, size_t maxLength)
{
    std::string escaped;
    for (char c : line) {
        // Every ampersand is escaped, including one that already starts an entity, so "&lt;"
        // becomes "&amp;lt;".
        std::string_view piece = c == '&' ? std::string_view("&amp;") : std::string_view(&c, 1);
        // The line is cut at the first piece that would not fit, so an escaped ampersand is never
        // split. With maxLength 1999 and 1997 characters already out, the next "&" and everything
        // after it are dropped.
        if (escaped.size() + piece.size() > maxLength) {
            break;
        }
        escaped += piece;
    }
    return escaped;
}

int TrnNoteLineNumber(std::string_view line)
{
    // Occurrences not followed by = and a quote, such as a TLine element, are passed over; <Note
    // TLine = " 12"> gives 12.
    for (size_t at = line.find("TLine"); at != std::string_view::npos; at = line.find("TLine", at + 1)) {
        size_t pos = SkipBlanks(line, at + 5);
        if (pos >= line.size() || line[pos] != '=') {
            continue;
        }
        pos = SkipBlanks(line, pos + 1);
        if (pos >= line.size() || line[pos] != '"') {
            continue;
        }
        int number = NumberAt(line, SkipBlanks(line, pos + 1));
        if (number >= 0) {
            return number;
        }
    }
    return -1;
}

std::string RepairTrnText(std::string_view text, CTrnRepair& repair)
{
    std::string out;
    while (!text.empty()) {
        // A piece ends after its line feed or at kMaxLineLength characters: 5000 characters with
        // no line feed arrive as pieces of 1999, 1999 and 1002.
        size_t end = std::min(text.find('\n'), CTrnRepair::kMaxLineLength - 1);
        size_t length = std::min(end + 1, text.size());
        repair.RepairLine(text.substr(0, length), out);
        text.remove_prefix(length);
    }
    return out;
}

void CTrnRepair::Log(const std::string& text) const
{
    if (m_log) {
        m_log(text);
    }
}

void CTrnRepair::RepairLine(std::string_view line, std::string& out)
{
    ++m_iLineNumber;
    bool hadLineFeed = !line.empty() && line.back() == '\n';
    if (hadLineFeed) {
        line.remove_suffix(1);
    }
    std::string clean = CleanLine(line);
    if (RepairTag(clean, hadLineFeed, out)) {
        return;
    }
    // Only text outside the transcript and notes keeps its line feed; the other modes wrap their
    // lines in elements or join them.
    switch (m_mode) {
        case EMode::NoteText:
            NoteTextLine(clean);
            break;
        case EMode::Notes:
            NoteLine(clean);
            break;
        case EMode::Transcript:
            TranscriptLine(clean, out);
            break;
        case EMode::Outside:
            out += clean;
            if (hadLineFeed) {
                out += '\n';
            }
            break;
    }
}

std::string CTrnRepair::CleanLine(std::string_view line)
{
    std::string clean = EscapeTrnAmpersands(line, kMaxLineLength);
    for (size_t column = 0; column < clean.size(); ++column) {
        auto c = static_cast<unsigned char>(clean[column]);
        if (!IsAllowedCharacter(c)) {
            char text[128];
            // The column is counted in the escaped line, shifted by four for each earlier
            // ampersand, and the line number counts pieces, not file lines.
            std::snprintf(text, sizeof text, "Bad character %d (decimal) 0x%x (hex) at column %d line %d", c,
                          c, static_cast<int>(column + 1), m_iLineNumber);
            Log(text);
            clean[column] = ' ';
        }
    }
    return clean;
}

bool CTrnRepair::RepairTag(const std::string& line, bool hadLineFeed, std::string& out)
{
    // The first match wins. Only the first two branches keep the mended line; the section tags
    // replace or drop the whole line, including any other text on it.
    std::string mended = line;
    if (Contains(line, "Transcript Info>")) {
        ReplaceAll(mended, "Transcript Info>", "Transcript_Info>");
    } else if (Contains(line, "</Source_loc>")) {
        ReplaceAll(mended, "</Source_loc>", "</Source_Loc>");
    } else if (Contains(line, "<Transcript>")) {
        m_mode = EMode::Transcript;
        out += "<Transcript_Text>\n";
        return true;
    } else if (Contains(line, "</Transcript>")) {
        m_mode = EMode::Outside;
        out += "</Transcript_Text>\n";
        // Notes are written here, behind the transcript text, so only notes gathered before the
        // transcript's end tag appear in the output.
        WriteNotes(out);
        return true;
    } else if (Contains(line, "<Notes>")) {
        m_mode = EMode::Notes;
        return true;
    } else if (Contains(line, "</Notes>")) {
        m_mode = EMode::Outside;
        return true;
    } else {
        return false;
    }
    out += mended;
    if (hadLineFeed) {
        out += '\n';
    }
    return true;
}

void CTrnRepair::NoteLine(const std::string& line)
{
    int number = TrnNoteLineNumber(line);
    if (number >= 0) {
        // Equal line numbers are allowed; a TLine lower than the previous note's stops the whole
        // repair.
        if (!m_notes.empty() && number < m_notes.back().iLine) {
            throw IMPORTER::CException(RESULT_BAD_LAYOUT, "Notes out of transcript line number order in TRN");
        }
        // The start tag line becomes the note's first markup line, so WriteNotes writes it again
        // before the TLine and Text elements.
        m_notes.push_back({number, {line}, {}});
        return;
    }
    size_t textTag = line.find("<Text>");
    if (textTag != std::string::npos) {
        m_mode = EMode::NoteText;
        // 6 is the length of "<Text>"; text after it on the same line is the note text's first
        // line.
        NoteTextLine(std::string_view(line).substr(textTag + 6));
    } else if (!Contains(line, "</Note>") && !m_notes.empty()) {
        m_notes.back().markup.push_back(line);
    }
}

void CTrnRepair::NoteTextLine(std::string_view line)
{
    size_t end = line.find("</Text>");
    if (end != std::string_view::npos) {
        m_mode = EMode::Notes;
        line = line.substr(0, end);
    }
    // Blank lines are skipped and text after </Text> is lost, so "<Text>first", "",
    // "second</Text>" gives "first\nsecond".
    if (!HasNonBlank(line) || m_notes.empty()) {
        return;
    }
    std::string& text = m_notes.back().szText;
    if (!text.empty()) {
        text += '\n';
    }
    text += EscapeAngles(line);
}

void CTrnRepair::TranscriptLine(const std::string& line, std::string& out)
{
    std::string_view rest = line;
    for (;;) {
        size_t formFeed = rest.find('\f');
        if (formFeed == std::string_view::npos) {
            if (!rest.empty() || line.empty()) {
                WriteLineElement(rest, out);
            }
            return;
        }
        if (formFeed > 0) {
            WriteLineElement(rest.substr(0, formFeed), out);
        }
        // Form feeds before the first written line give no page break, and a run of them gives
        // one: "a\f\fb" gives Line a, pbreak, Line b.
        if (m_iLinesWritten > 0) {
            out += "<pbreak/>\n";
            ++m_iPageBreaks;
        }
        size_t after = rest.find_first_not_of('\f', formFeed);
        rest = after == std::string_view::npos ? std::string_view() : rest.substr(after);
        if (rest.empty()) {
            return;
        }
    }
}

void CTrnRepair::WriteLineElement(std::string_view text, std::string& out)
{
    // Checked before writing, so kMaxLines lines are accepted and the next one throws.
    if (m_iLinesWritten >= SImportState::kMaxLines) {
        throw IMPORTER::CException(RESULT_TOO_MANY_LINES,
                                   "The importer is configured to reject transcripts longer than %d lines",
                                   SImportState::kMaxLines);
    }
    out += "<Line>";
    out += EscapeAngles(text);
    out += "</Line>\n";
    ++m_iLinesWritten;
}

void CTrnRepair::WriteNotes(std::string& out) const
{
    out += "<Notes>\n";
    for (const STrnNote& note : m_notes) {
        for (const std::string& markup : note.markup) {
            out += markup + "\n";
        }
        // The number is written again as a TLine element, after markup whose first line still
        // carries the TLine attribute.
        out += "<TLine>" + std::to_string(note.iLine) + "</TLine>\n";
        out += "<Text>" + note.szText + "</Text>\n";
        out += "</Note>\n";
    }
    out += "</Notes>\n";
}
