/*
 * Reads a PTF transcript, a text file of key=value lines grouped into sections opened by begin=
 * and closed by end=, into the transcript DOM. Read resets the page and line state, opens the
 * file, then runs the section readers in fixed order (Head, CaseInfo, TranscriptInfo, the two
 * issue sections, Annotations, Text) and stops at the first nonzero result. Every section reader
 * pulls lines through ReadLine, which leaves the current key and value in members that LineIs and
 * the key handlers then inspect. TranscriptInfo stores the page, line and timestamp lists, and the
 * Text section walks them in step with the lines and page breaks it appends.
 */
#include "importer/readers/CPtfReader.h"

#include "formats/CPtf.h"

#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/TextScan.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <new>

using namespace xercesc;

namespace {

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first, so strncasecmp only ever compares texts of equal length:
    // "HEAD" equals "Head", but "Heads" does not.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The leading integer of a text, as atoi reads it (0 when there is none).
int LeadingInt(std::string_view text)
{
    // Starts at 0 so that it is still 0 when ScanInts stores nothing.
    int value = 0;
    ScanInts(text, "%d", &value, 1);
    return value;
}

}  // namespace

bool NextPtfListEntry(const std::string& list, size_t& pos, std::string& entry)
{
    // Once pos is past the end, the entry that ended at the end of the list has been handed out.
    // pos equal to the size is still read, which yields the empty entry after a final comma: for
    // "a," the calls give "a", then empty, then false.
    if (list.empty() || pos > list.size()) {
        return false;
    }
    size_t comma = list.find(',', pos);
    // With no comma left, the entry runs to the end and pos becomes size + 1, so the next call
    // returns false.
    if (comma == std::string::npos) {
        comma = list.size();
    }
    entry.assign(list, pos, comma - pos);
    pos = comma + 1;
    return true;
}

bool SplitPtfLine(std::string_view line, bool skipLeadingBlanks, std::string& key, std::string& value)
{
    // Only the first "=" splits, so a value may hold more of them: "a = b=c" gives the key "a" and
    // the value " b=c", or "b=c" when leading blanks are skipped.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    std::string_view keyText = line.substr(0, equals);
    // Only trailing blanks are stripped from the key; leading blanks stay and would make LineIs
    // fail.
    while (!keyText.empty() && IsBlank(keyText.back())) {
        keyText.remove_suffix(1);
    }
    std::string_view valueText = line.substr(equals + 1);
    while (skipLeadingBlanks && !valueText.empty() && IsBlank(valueText.front())) {
        valueText.remove_prefix(1);
    }
    key.assign(keyText);
    value.assign(valueText);
    return true;
}

std::string PtfDateTimeToDomDate(const std::string& value)
{
    int parts[6] = {};
    // The field widths split an unbroken digit string: "20030405123456" reads as 2003, 4, 5, 12,
    // 34, 56 and is formatted as "2003/04/05 12:34:56".
    ScanInts(value, "%4d%2d%2d%2d%2d%2d", parts, 6);
    // A year read as negative means the value began with a minus sign; the empty result tells
    // TranscriptInfoKey to leave the Date attribute unset.
    if (parts[0] < 0) {
        return {};
    }
    return FormatText("%04d/%02d/%02d %02d:%02d:%02d", parts[0], parts[1], parts[2], parts[3], parts[4],
                      parts[5]);
}

SPtfQuickmark ParsePtfQuickmark(std::string_view value)
{
    SPtfQuickmark quick;
    size_t pos = 0;
    // The position is the run of digits after any leading blanks, and it may be empty.
    while (pos < value.size() && IsBlank(value[pos])) {
        ++pos;
    }
    size_t digitsEnd = pos;
    while (digitsEnd < value.size() && std::isdigit(static_cast<unsigned char>(value[digitsEnd]))) {
        ++digitsEnd;
    }
    quick.szPosition.assign(value.substr(pos, digitsEnd - pos));
    // Each pass takes one blank-separated item; after a run of several blanks the extra blanks
    // give empty items, which the size test drops.
    for (pos = digitsEnd; pos < value.size();) {
        size_t start = pos;
        while (pos < value.size() && !IsBlank(value[pos])) {
            ++pos;
        }
        std::string_view item = value.substr(start, pos - start);
        // Steps over the one blank that ended the item.
        ++pos;
        // Only items of one letter followed by "=" count; unknown letters are ignored and a
        // repeated letter overwrites the earlier value.
        if (item.size() < 2 || item[1] != '=') {
            continue;
        }
        std::string itemValue(item.substr(2));
        switch (item[0]) {
            case 'i':
                // An issues value of "0" means no issues and is stored as empty: "12 i=0 u=jr"
                // gives the position "12", empty issues and the user "jr".
                quick.szIssues = itemValue == "0" ? std::string() : itemValue;
                break;
            case 'd':
                quick.szDate = itemValue;
                break;
            case 'g':
                quick.szGUID = itemValue;
                break;
            case 'u':
                quick.szUser = itemValue;
                break;
            default:
                break;
        }
    }
    return quick;
}

CPtfReader::CPtfReader(CTranscriptDom& dom, SImportState& state, CImportLog& log)
    : m_dom(dom), m_state(state), m_log(log)
{
}

int CPtfReader::Read(DOMElement* speech)
{
    // A page length of 0 with no estimate means page breaks come only from the file's own "fmt=pb"
    // lines.
    m_state.options.iPageLength = 0;
    m_state.options.bEstimatePageLength = false;  // the file's own pages stand as they are
    m_state.iPageCount = 0;
    m_state.iLineCount = 0;
    // Clears any lists and positions left by an earlier read, so that the Text section does not
    // walk stale entries.
    ForgetLists();
    // A lone CR comes out of CTextModeFile unchanged, so files that end lines with CR are split on
    // CR; CR LF files arrive as LF.
    m_cLineEnd = m_state.iEolConvention == EOL_MAC ? '\r' : '\n';
    m_file.Open(m_state.szInputPath);  // a file that cannot be opened reads as an empty one

    // Each step runs only when the ones before it returned 0. The later steps add a second log
    // paragraph that names the section, after the one Fail already wrote.
    int result = ReadHead();
    if (result == 0) {
        result = ReadCaseInfo();
    }
    if (result == 0 && (result = ReadTranscriptInfo()) != 0) {
        m_log.Paragraph("Failed while parsing TranscriptInfo section");
    }
    if (result == 0 && (result = ReadIssueSections()) != 0) {
        m_log.Paragraph("Failed while parsing ConvertIssues section");
    }
    if (result == 0 && (result = ReadAnnotations()) != 0) {
        m_log.Paragraph("Failed while parsing Annos section");
    }
    if (result == 0 && (result = ReadText(speech)) != 0) {
        m_log.Paragraph("Failed while parsing the Text section");
    }
    // Reached on success and on every failure result, so the file is closed before the code is
    // returned.
    m_file.Close();
    return result;
}

int CPtfReader::Fail(int code, const char* text)
{
    // The text goes in as an argument to "%s", so a percent sign in a message is not read as a
    // format.
    m_state.SetResult(code, "%s", text);
    m_log.Paragraph(text);
    return code;
}

bool CPtfReader::ReadLine(bool skipLeadingBlanks)
{
    m_szLine.clear();
    // Capacity starts at kFirstLineBuffer and doubles as the line grows; once it has reached
    // kLargestLineBuffer, a line longer than 1048575 characters ends the read with false.
    size_t capacity = kFirstLineBuffer;
    // GetChar returns unsigned byte values, so the line-end character is compared the same way.
    // The line end is not stored, and the end of the file also ends a line.
    for (int c = m_file.GetChar(); c != EOF && c != static_cast<unsigned char>(m_cLineEnd);
         c = m_file.GetChar()) {
        if (m_szLine.size() + 1 >= capacity) {
            if (capacity >= kLargestLineBuffer) {
                m_log.Paragraph("Likely internal error - allocating too much memory");
                return false;
            }
            capacity *= 2;
            try {
                m_szLine.reserve(capacity);
            } catch (const std::bad_alloc&) {
                m_log.Paragraph("Failed to get memory");
                return false;
            }
        }
        m_szLine += static_cast<char>(c);
    }
    // At the end of the file the line is empty and has no "=", so it fails here. This is how every
    // section reader learns that its end line never came.
    if (!SplitPtfLine(m_szLine, skipLeadingBlanks, m_szKey, m_szValue)) {
        m_log.ParagraphF("Malformed line - no equals character (length %d): %s",
                         static_cast<int>(m_szLine.size()), m_szLine.c_str());
        return false;
    }
    return true;
}

bool CPtfReader::LineIs(std::string_view key, std::string_view value) const
{
    // Key and value are both compared without case, so "END=text" matches ("end", "Text").
    return EqualsNoCase(m_szKey, key) && EqualsNoCase(m_szValue, value);
}

int CPtfReader::ReadHead()
{
    if (!ReadLine(true)) {
        return Fail(RESULT_PTF_HEAD, "Cannot find Head section in PTF");
    }
    if (!LineIs("begin", "Head")) {
        return Fail(RESULT_PTF_HEAD, "Cannot find start of Head section in PTF");
    }
    if (!ReadLine(true)) {
        return Fail(RESULT_PTF_HEAD, "Cannot find type in Head section in PTF");
    }
    if (!LineIs("type", "ptf")) {
        return Fail(RESULT_PTF_HEAD, "Cannot find correct type in Head section in PTF");
    }
    // The third line must be a version key; its value is not checked here.
    if (!ReadLine(true) || !EqualsNoCase(m_szKey, "version")) {
        return Fail(RESULT_PTF_HEAD, "Cannot find version in Head section in PTF");
    }
    int version[2] = {};
    // "1.2" gives major 1 and minor 2; a number that is not read stays 0.
    ScanInts(m_szValue, "%d.%d", version, 2);
    m_log.ParagraphF("PTF file version is %d (major) %d (minor)", version[0], version[1]);
    // Every other line of Head is skipped until "end=Head".
    do {
        if (!ReadLine(true)) {
            return Fail(RESULT_PTF_HEAD, "Cannot find end of Head section in PTF");
        }
    } while (!LineIs("end", "Head"));
    return 0;
}

int CPtfReader::ReadCaseInfo()
{
    if (!ReadLine(true)) {
        return Fail(RESULT_PTF_CASE_INFO, "Cannot find CaseInfo section in PTF");
    }
    if (!LineIs("begin", "CaseInfo")) {
        return Fail(RESULT_PTF_CASE_INFO, "Cannot find start of CaseInfo section in PTF");
    }
    std::string path;
    std::string name;
    bool ended = false;
    // Unknown keys are ignored and a repeated path or name overwrites the earlier one. The loop
    // also stops when a line cannot be read.
    while (!ended && ReadLine(true)) {
        if (LineIs("end", "CaseInfo")) {
            ended = true;
        } else if (EqualsNoCase(m_szKey, "path")) {
            path = m_szValue;
        } else if (EqualsNoCase(m_szKey, "name")) {
            name = m_szValue;
        }
    }
    // The attributes are set even when the section has no end line; only the result then reports
    // the failure.
    DOMElement* caseInfo = m_dom.Shortcuts().pCaseInfo;
    // An empty or absent value leaves the attribute untouched.
    if (!path.empty()) {
        m_dom.SetAttribute(caseInfo, DOMNAME::Path, path);
    }
    if (!name.empty()) {
        m_dom.SetAttribute(caseInfo, DOMNAME::Name, name);
    }
    return ended ? 0 : Fail(RESULT_PTF_CASE_INFO, "Cannot find end of CaseInfo section in PTF");
}

int CPtfReader::ReadTranscriptInfo()
{
    if (!ReadLine(true)) {
        return Fail(RESULT_PTF_TRANSCRIPT_INFO, "Cannot find TranscriptInfo section in PTF");
    }
    if (!LineIs("begin", "TranscriptInfo")) {
        return Fail(RESULT_PTF_TRANSCRIPT_INFO, "Cannot find start of TranscriptInfo section in PTF");
    }
    std::string comment;
    for (;;) {
        if (!ReadLine(true)) {
            return Fail(RESULT_PTF_TRANSCRIPT_INFO, "Cannot find end of TranscriptInfo section in PTF");
        }
        if (LineIs("end", "TranscriptInfo")) {
            break;
        }
        // A comments block is read without skipping leading blanks, so the comment's indentation
        // is kept.
        if (LineIs("begin", "comments")) {
            if (!ReadCommentBlock(comment)) {
                return Fail(RESULT_PTF_TRANSCRIPT_INFO, "Cannot find end of TranscriptInfo section in PTF");
            }
        } else {
            TranscriptInfoKey();
        }
    }
    // The comment text is appended even when there was no comments block, as an empty text node.
    m_dom.Append(m_dom.Shortcuts().pComment, m_dom.CreateText(comment));
    return 0;
}

bool CPtfReader::ReadCommentBlock(std::string& comment)
{
    // The key of each comment line is dropped; only its value and a newline are added, so the
    // lines "x=one" and "x=two" give "one\ntwo\n".
    while (ReadLine(false)) {
        if (LineIs("end", "comments")) {
            return true;
        }
        comment += m_szValue;
        comment += '\n';
    }
    return false;
}

void CPtfReader::TranscriptInfoKey()
{
    using namespace DOMNAME;
    const SDomShortcuts& shortcuts = m_dom.Shortcuts();
    const std::string& key = m_szKey;
    // Keys are matched without case; each branch takes its value as read, except name, which is
    // trimmed, and datetime, which is reformatted.
    if (EqualsNoCase(key, "datetime")) {
        std::string date = PtfDateTimeToDomDate(m_szValue);
        if (!date.empty()) {
            m_dom.SetAttribute(shortcuts.pRoot, Date, date);
        }
    } else if (EqualsNoCase(key, "name")) {
        m_dom.SetAttribute(shortcuts.pRoot, Name, TrimWhiteSpace(m_szValue));
    } else if (EqualsNoCase(key, "guid")) {
        m_dom.SetAttribute(shortcuts.pInformation, GUID, m_szValue);
    } else if (EqualsNoCase(key, "fp")) {
        m_dom.SetAttribute(shortcuts.pInformation, Fingerprint, m_szValue);
    } else if (EqualsNoCase(key, "depolines")) {
        m_dom.SetAttribute(shortcuts.pRoot, Depolines, m_szValue);
    } else if (EqualsNoCase(key, "restartid")) {
        m_dom.SetAttribute(shortcuts.pRoot, RestartID, m_szValue);
    } else if (EqualsNoCase(key, "pagenames")) {
        // The three lists are kept raw here and are only walked by the Text section, one entry per
        // page break, line or line time.
        m_szPageNames = m_szValue;
    } else if (EqualsNoCase(key, "linenames")) {
        m_szLineNames = m_szValue;
    } else if (EqualsNoCase(key, "linetimestamps")) {
        m_szTimeStamps = m_szValue;
    } else if (EqualsNoCase(key, "firstpage")) {
        // The first page number can be changed later by AddPageBreak when the page names list
        // gives a number.
        m_state.options.iFirstPageNumber = LeadingInt(m_szValue);
    } else if (EqualsNoCase(key, "pagelen")) {
        // The page length is only logged, since Read has already fixed the page length at 0.
        m_log.ParagraphF("PTF file specified a page length of %s - but I am ignoring this setting",
                         m_szValue.c_str());
    } else if (EqualsNoCase(key, "signature")) {
        m_log.Paragraph("PTF file contained a signature - but I don't know what to do with it");
    } else {
        m_log.ParagraphF("Not sure what to do with key '%s' in TranscriptInfo section (value = %s)",
                         key.c_str(), m_szValue.c_str());
    }
}

int CPtfReader::ReadIssueSections()
{
    // Active issues come first; the deleted issues are read only when that succeeds, and both
    // sections must be present.
    int result = ReadIssues("Active Issues", "ActiveIssues", true);
    return result != 0 ? result : ReadIssues("Deleted Issues", "DeletedIssues", false);
}

int CPtfReader::ReadIssues(const char* section, const char* name, bool active)
{
    if (!ReadLine(true)) {
        return Fail(RESULT_PTF_SECTION, FormatText("Cannot find %s section in PTF", section).c_str());
    }
    if (!LineIs("begin", name)) {
        return Fail(RESULT_PTF_SECTION,
                    FormatText("Cannot find start of %s section in PTF", section).c_str());
    }
    for (;;) {
        if (!ReadLine(true)) {
            return Fail(RESULT_PTF_SECTION,
                        FormatText("Cannot find end of %s section in PTF", section).c_str());
        }
        if (LineIs("end", name)) {
            return 0;
        }
        // Every line of the section other than its end line becomes one issue: its key gives the
        // ID and its value the text.
        DOMElement* issue = m_dom.CreateElement(DOMNAME::Issue);
        m_dom.SetAttribute(issue, DOMNAME::ID, IssueIdFromPtfKey(m_szKey));
        m_dom.SetAttribute(issue, DOMNAME::Text, m_szValue);
        m_dom.SetAttribute(issue, DOMNAME::Active, active ? "yes" : "no");
        m_dom.Append(m_dom.Shortcuts().pIssues, issue);
    }
}

int CPtfReader::ReadAnnotations()
{
    if (!ReadLine(true)) {
        return Fail(RESULT_PTF_ANNOTATIONS, "Cannot find Annotations section in PTF");
    }
    if (!LineIs("begin", "Annotations")) {
        return Fail(RESULT_PTF_ANNOTATIONS, "Cannot find start of Annotations section in PTF");
    }
    for (;;) {
        if (!ReadLine(true)) {
            return Fail(RESULT_PTF_ANNOTATIONS, "Cannot find end of Annotations section in PTF");
        }
        if (LineIs("end", "Annotations")) {
            return 0;
        }
        // A nested "begin=anno" block is read in full by ReadAnnotation before the loop goes on.
        if (LineIs("begin", "anno")) {
            if (!ReadAnnotation()) {
                return Fail(RESULT_PTF_ANNOTATIONS, "Cannot find end of Annotations section in PTF");
            }
        } else if (EqualsNoCase(m_szKey, "quick")) {
            AddQuickmark();
        } else {
            // Any other key is logged and skipped rather than failing the section.
            m_log.ParagraphF("I didn't extect to find this in the Annotations section: %s=%s",
                             m_szKey.c_str(), m_szValue.c_str());
        }
    }
}

bool CPtfReader::ReadAnnotation()
{
    using namespace DOMNAME;
    // The Anno element is appended before its keys are read, so an unterminated block still leaves
    // a partly filled Anno behind.
    DOMElement* anno = m_dom.CreateElement(Anno);
    m_dom.Append(m_dom.Shortcuts().pAnnotations, anno);
    struct SKey {
        const char* szKey;
        const XMLCh* pAttribute;
    };
    // Maps each key to its attribute; the lookup below matches keys without case, and keys not in
    // this table are dropped without a log entry.
    static const SKey keys[] = {{"pos", Position}, {"attach", Attachment}, {"video", VideoAttr},
                                {"guid", GUID},    {"user", User},         {"datetime", Date}};
    while (ReadLine(true)) {
        if (LineIs("end", "anno")) {
            return true;
        }
        if (LineIs("begin", "note")) {
            if (!ReadNote(anno)) {
                return false;
            }
        } else if (EqualsNoCase(m_szKey, "issues")) {
            // As with quick marks, an issues value of "0" becomes an empty attribute.
            m_dom.SetAttribute(anno, IssuesAttr, m_szValue == "0" ? std::string() : m_szValue);
        } else {
            auto known = std::find_if(std::begin(keys), std::end(keys),
                                      [this](const SKey& key) { return EqualsNoCase(m_szKey, key.szKey); });
            if (known != std::end(keys)) {
                m_dom.SetAttribute(anno, known->pAttribute, m_szValue);
            }
        }
    }
    // False when the file ends or a line has no "=" before "end=anno".
    return false;
}

bool CPtfReader::ReadNote(DOMElement* anno)
{
    // The note is kept twice: the Comment element holds the lines with a BR between them, and the
    // Anno gets the whole note as one text node once the note ends. The lines "a" and "b" give
    // a<BR/>b in the Comment and "a\nb\n" in the Anno.
    DOMElement* comment = m_dom.CreateElement(DOMNAME::Comment);
    m_dom.Append(anno, comment);
    std::string whole;
    bool first = true;
    while (ReadLine(true)) {
        if (LineIs("end", "note")) {
            // The whole text is added only when the note ends properly; an unterminated note
            // leaves only the Comment.
            m_dom.Append(anno, m_dom.CreateText(whole));
            return true;
        }
        if (!first) {
            m_dom.Append(comment, m_dom.CreateElement(DOMNAME::BR));
        }
        first = false;
        m_dom.Append(comment, m_dom.CreateText(m_szValue));
        whole += m_szValue;
        whole += '\n';
    }
    return false;
}

void CPtfReader::AddQuickmark()
{
    using namespace DOMNAME;
    SPtfQuickmark quick = ParsePtfQuickmark(m_szValue);
    DOMElement* element = m_dom.CreateElement(Quickmark);
    // All five attributes are set even when they are empty, for example an empty position when the
    // value starts with a letter.
    m_dom.SetAttribute(element, Position, quick.szPosition);
    m_dom.SetAttribute(element, IssuesAttr, quick.szIssues);
    m_dom.SetAttribute(element, Date, quick.szDate);
    m_dom.SetAttribute(element, GUID, quick.szGUID);
    m_dom.SetAttribute(element, User, quick.szUser);
    m_dom.Append(m_dom.Shortcuts().pAnnotations, element);
}

int CPtfReader::ReadText(DOMElement* speech)
{
    if (!ReadLine(true)) {
        return Fail(RESULT_PTF_TEXT, "Cannot find Text section in PTF");
    }
    if (!LineIs("begin", "Text")) {
        return Fail(RESULT_PTF_TEXT, "Cannot find start of Text section in PTF");
    }
    // Non-empty line names mean the file carries its own line numbers, which AddLine sets on each
    // line.
    if (!m_szLineNames.empty()) {
        m_log.Paragraph("This PTF file has a non-empty list of line names");
        m_state.bHasLineNumbers = true;
    }
    // Without page names, page breaks are numbered on from the first page number.
    m_iPageCounter = m_state.options.iFirstPageNumber;
    for (;;) {
        // Leading blanks are kept here because they belong to the transcript text.
        if (!ReadLine(false)) {
            return Fail(RESULT_PTF_TEXT, "Malformed line in Text section in PTF");
        }
        m_log.ParagraphF("Line no. %s: %s", m_szKey.c_str(), m_szValue.c_str());
        // The begin line says "Text" and the end line may say "text"; LineIs ignores case, so both
        // match.
        if (LineIs("end", "text")) {
            // A final break is added only when lines followed the last one, so a "fmt=pb" right
            // before the end does not leave an empty page.
            if (m_iLinesSinceBreak > 0) {
                AddPageBreak(speech);
            }
            ForgetLists();
            return 0;
        }
        if (LineIs("fmt", "pb")) {
            AddPageBreak(speech);
        } else {
            // Any line that is not a page break becomes a transcript line. Its key is not used;
            // only the value is stored.
            AddLine(speech);
        }
    }
}

void CPtfReader::AddLine(DOMElement* speech)
{
    // The limit is checked before the line is added, so the DOM never holds more than kMaxLines
    // lines. The lists are cleared before throwing, because the throw leaves ReadText before its
    // own ForgetLists.
    if (m_state.iLineCount >= SImportState::kMaxLines) {
        ForgetLists();
        throw IMPORTER::CException(RESULT_TOO_MANY_LINES,
                                   "The importer is configured to reject transcripts longer than %d lines",
                                   SImportState::kMaxLines);
    }
    DOMElement* line = m_dom.CreateLine(m_szValue);
    m_dom.Append(speech, line);
    ++m_state.iLineCount;
    ++m_iLinesSinceBreak;
    std::string name;
    // When the list is empty or used up, the line gets no Number; an empty entry gives an empty
    // Number.
    if (NextPtfListEntry(m_szLineNames, m_iLineNamePos, name)) {
        m_dom.SetAttribute(line, DOMNAME::Number, name);
    }
    StampLineTime(line);
}

// The line's time from the linetimestamps list. An empty entry after a time (the writer leaves the entry of a
// carried-forward time empty) carries the previous time forward by one millisecond, as the text readers do.
void CPtfReader::StampLineTime(DOMElement* line)
{
    std::string entry;
    // No list, or a list already used up, leaves the line without a time.
    if (!NextPtfListEntry(m_szTimeStamps, m_iTimeStampPos, entry)) {
        return;
    }
    std::optional<IMPORTER::STimeOfDay> read = IMPORTER::ReadTimestampField(entry, 0, false);
    // Before any time has been read, an entry that does not read as a time gives the line nothing.
    if (!read && !m_bTimed) {
        return;
    }
    // A readable entry followed by one that does not read gives the second line that time plus 1
    // ms, and the FakeTime attribute below marks it.
    m_previousTime = read ? *read : m_previousTime.PlusOneMillisecond();
    m_bTimed = true;
    m_dom.SetAttribute(line, DOMNAME::TimeStamp, m_previousTime.Format());
    m_dom.SetIntAttribute(line, DOMNAME::Ms, m_previousTime.TotalMillis());
    if (!read) {
        m_dom.SetAttribute(line, DOMNAME::FakeTime, "");
    }
}

void CPtfReader::AddPageBreak(DOMElement* speech)
{
    DOMElement* pageBreak = m_dom.CreateElement(DOMNAME::PageBreak);
    m_dom.Append(speech, pageBreak);
    ++m_state.iPageCount;
    // Without page names, numbers count up from the first page number: a first page of 5 gives 5,
    // 6, 7.
    if (m_szPageNames.empty()) {
        m_dom.SetAttribute(pageBreak, DOMNAME::Number, std::to_string(m_iPageCounter++));
    } else {
        std::string name;
        // When the list is used up the name stays empty and the break gets an empty Number.
        NextPtfListEntry(m_szPageNames, m_iPageNamePos, name);
        m_dom.SetAttribute(pageBreak, DOMNAME::Number, name);
        if (!name.empty()) {
            // Page numbers read from the file count as found, so that later stages keep them.
            ++m_state.iPageNumberMatchCount;
        }
        // The first page name with a nonzero leading number sets the first page number to that
        // number less the breaks made before it. If the third break, with 2 made before it, is
        // named "12", the first page is 10. The subtraction is done in long long and clamped to
        // the int range.
        long long number = LeadingInt(name);
        if (!m_bFirstPageSettled && number != 0) {
            m_state.options.iFirstPageNumber =
                static_cast<int>(std::clamp<long long>(number - m_iPageBreaksMade, INT_MIN, INT_MAX));
            m_bFirstPageSettled = true;
        }
    }
    // Counts every break, named or not, so that the subtraction above matches the page's place.
    ++m_iPageBreaksMade;
    m_iLinesSinceBreak = 0;
}

void CPtfReader::ForgetLists()
{
    // The positions are reset together with the lists, so a later list is read from its start.
    m_szPageNames.clear();
    m_szLineNames.clear();
    m_szTimeStamps.clear();
    m_iPageNamePos = 0;
    m_iLineNamePos = 0;
    m_iTimeStampPos = 0;
}
