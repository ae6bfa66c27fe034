#pragma once

#include "importer/readers/CTextModeFile.h"

#include <xercesc/dom/DOMElement.hpp>

#include "importer/heuristics/LineFields.h"

#include <string>
#include <string_view>

class CTranscriptDom;
class CImportLog;
struct SImportState;

// Reads a PTF file into the skeleton DOM: case and transcript information, issues, annotations and quick
// marks, and the Text section as Line and pbreak elements under the Speech element. Sections must stand in
// their fixed order; the first one that fails ends reading with its result code (47 to 52).
class CPtfReader {
public:
    static constexpr size_t kFirstLineBuffer = 1024;
    static constexpr size_t kLargestLineBuffer = 1048576;

    CPtfReader(CTranscriptDom& dom, SImportState& state, CImportLog& log);

    // Reads the file at the state's input path; 0 or the result code. Throws IMPORTER::CException 35 when
    // the Text section holds more lines than the importer accepts.
    int Read(xercesc::DOMElement* speech);

private:
    // One "key=value" line into m_szKey and m_szValue; false (logged) when the line is too long, has no
    // "=" or the file has ended.
    bool ReadLine(bool skipLeadingBlanks);
    bool LineIs(std::string_view key, std::string_view value) const;
    int Fail(int code, const char* text);

    int ReadHead();
    int ReadCaseInfo();
    int ReadTranscriptInfo();
    void TranscriptInfoKey();
    bool ReadCommentBlock(std::string& comment);
    int ReadIssueSections();
    int ReadIssues(const char* section, const char* name, bool active);
    int ReadAnnotations();
    bool ReadAnnotation();
    bool ReadNote(xercesc::DOMElement* anno);
    void AddQuickmark();
    int ReadText(xercesc::DOMElement* speech);
    void AddLine(xercesc::DOMElement* speech);
    void StampLineTime(xercesc::DOMElement* line);
    void AddPageBreak(xercesc::DOMElement* speech);
    void ForgetLists();

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    CTextModeFile m_file;
    char m_cLineEnd = '\n';
    std::string m_szLine;
    std::string m_szKey;
    std::string m_szValue;

    // The TranscriptInfo lists, kept for the Text section, and the read positions in them.
    std::string m_szPageNames;
    std::string m_szLineNames;
    std::string m_szTimeStamps;
    size_t m_iPageNamePos = 0;
    size_t m_iLineNamePos = 0;
    size_t m_iTimeStampPos = 0;
    IMPORTER::STimeOfDay m_previousTime;
    bool m_bTimed = false;  // a line time has been read
    bool m_bFirstPageSettled = false;
    long long m_iPageCounter = 0;
    int m_iPageBreaksMade = 0;
    int m_iLinesSinceBreak = 0;
};

// The next comma-separated entry of a list from pos (0 at the start) on, which then moves past its comma;
// false once the list is used up. An empty list has no entries; "a,,b," has the entries a, empty, b, empty.
bool NextPtfListEntry(const std::string& list, size_t& pos, std::string& entry);

// Splits "key=value": the key loses trailing blanks, the value keeps everything after the first "=", less
// its leading blanks when asked. False when the line has no "=".
bool SplitPtfLine(std::string_view line, bool skipLeadingBlanks, std::string& key, std::string& value);

// The six numbers of a PTF "datetime=" value (year up to 4 digits, the others up to 2; missing ones 0) as
// the root's Date text, or empty when the year is negative.
std::string PtfDateTimeToDomDate(const std::string& value);

// A quick mark's value: "12 i=0 d=2003/04/05 g={..} u=jr".
struct SPtfQuickmark {
    std::string szPosition;
    std::string szIssues;
    std::string szDate;
    std::string szGUID;
    std::string szUser;
};
SPtfQuickmark ParsePtfQuickmark(std::string_view value);
