#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One note of a TRN export, gathered while the export is repaired and written again after the transcript
// text: the transcript line it refers to, its markup lines and its note text.
struct STrnNote {
    int iLine = 0;
    std::vector<std::string> markup;
    std::string szText;
};

// Turns a TRN export, whose XML is not well formed, into XML that parses, one line at a time: ampersands
// and stray characters are escaped or blanked, the tags that do not match are mended, the transcript
// becomes Line and pbreak elements, and the notes are moved behind the transcript text.
class CTrnRepair {
public:
    using LogSink = std::function<void(const std::string&)>;

    // The longest line the export is read in (longer lines arrive in pieces of this length).
    static constexpr size_t kMaxLineLength = 1999;

    explicit CTrnRepair(LogSink log = {}) : m_log(std::move(log)) {}

    // Repairs one line as read (at most kMaxLineLength characters, its line feed included when it has
    // one) and appends the repaired XML to out. Throws IMPORTER::CException 22 when a note refers to an
    // earlier transcript line than the note before it, 35 when the transcript has too many lines.
    void RepairLine(std::string_view line, std::string& out);

    int PageBreakCount() const { return m_iPageBreaks; }
    const std::vector<STrnNote>& Notes() const { return m_notes; }

private:
    enum class EMode { Outside, Transcript, Notes, NoteText };

    std::string CleanLine(std::string_view line);
    bool RepairTag(const std::string& line, bool hadLineFeed, std::string& out);
    void NoteLine(const std::string& line);
    void NoteTextLine(std::string_view line);
    void TranscriptLine(const std::string& line, std::string& out);
    void WriteLineElement(std::string_view text, std::string& out);
    void WriteNotes(std::string& out) const;
    void Log(const std::string& text) const;

    LogSink m_log;
    EMode m_mode = EMode::Outside;
    bool m_bInNotes = false;
    int m_iLineNumber = 0;
    int m_iLinesWritten = 0;
    int m_iPageBreaks = 0;
    std::vector<STrnNote> m_notes;
};

// The export's line with every "&" written as "&amp;", cut where it would grow beyond maxLength.
std::string EscapeTrnAmpersands(std::string_view line, size_t maxLength);

// The transcript line number of a note's start tag (TLine="12", blanks allowed around = and the quote),
// or -1 when the line holds none.
int TrnNoteLineNumber(std::string_view line);

// Repairs a whole export held in memory, split into lines as the reader reads the file; for tests and
// fuzzing.
std::string RepairTrnText(std::string_view text, CTrnRepair& repair);
