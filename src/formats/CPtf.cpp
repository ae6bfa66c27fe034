/*
 * Writes a transcript taken from an ITranscriptImporter as a PTF text file made of sections. Each
 * section opens with "begin=Name", closes with "end=Name" and holds key=value lines ended by CR
 * LF. Write points m_pStream at the caller's stream for the call and writes Head, CaseInfo,
 * TranscriptInfo, issues, Annotations and Text in that order, stopping at the first section that
 * fails. The importer's lines are walked twice with blank lines shown: once to gather the page,
 * line and time-stamp lists, then again to write the Text lines. Free helpers keep values on one
 * line, reduce text to 7-bit bytes and escape '=' in issue keys.
 */
#include "formats/CPtf.h"

#include "control/ITranscriptImporter.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace {

// Buffer sizes of one fetched line: the text keeps at most 129 characters, a line name or time stamp 15.
constexpr int kTextBufferLength = 130;
constexpr int kNameBufferLength = 16;

struct SFetchedLine {
    char szText[kTextBufferLength] = {};
    char szNumber[kNameBufferLength] = {};
    char szTimeStamp[kNameBufferLength] = {};
};

// Each buffer goes with its size, and the importer's status code comes back unchanged.
int FetchNextLine(ITranscriptImporter& importer, SFetchedLine& line)
{
    return importer.GetNextLine(line.szText, kTextBufferLength, line.szNumber, kNameBufferLength,
                                line.szTimeStamp, kNameBufferLength);
}

// Headers and footers keep a walk going but write nothing. Any other status, such as the end,
// stops both walks.
bool IsWalkItem(int status)
{
    return status == FETCH_LINE || status == FETCH_PAGE_BREAK || status == FETCH_HEADER ||
           status == FETCH_FOOTER;
}

std::string_view Trimmed(std::string_view text)
{
    // The cast to unsigned char keeps bytes of 0x80 and above valid for isspace.
    auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The first snprintf only measures the output. The second writes size+1 bytes, the last being the
// terminating NUL in the string's own end slot. A negative length gives an empty string.
std::string Format(const char* format, auto... args)
{
    int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// Reads "year/month/day" at the start of a date; the parts that are not there stay as they are.
void ReadDateOnly(const std::string& date, int& year, int& month, int& day)
{
    // For "2005/3/4" this sets all three parts. For "2005" only the year is set, since no '/'
    // follows. For "x" nothing is set.
    const char* text = date.c_str();
    for (int* part : {&year, &month, &day}) {
        char* end = nullptr;
        long value = std::strtol(text, &end, 10);
        if (end == text) {
            return;
        }
        *part = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
        if (*end != '/') {
            return;
        }
        text = end + 1;
    }
}

}  // namespace

// CR, LF and the byte 0x1A become spaces, so a value cannot break or end its key=value line.
std::string PtfSingleLineValue(const std::string& value)
{
    std::string clean = value;
    std::replace_if(
        clean.begin(), clean.end(), [](char c) { return c == '\r' || c == '\n' || c == '\x1a'; }, ' ');
    return clean;
}

// Tabs and other control bytes become spaces, as does every byte of 0x80 or above, so a two-byte
// character becomes two spaces.
std::string PtfSevenBitText(const std::string& text)
{
    std::string clean = text;
    for (char& c : clean) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80) {
            c = ' ';
        }
    }
    return clean;
}

// For example, "a=b%" becomes "a%3Db%25", keeping the key's only '=' as the separator. An id with
// no '=' is returned as it is, even when it contains '%'.
std::string PtfIssueKey(const std::string& id)
{
    std::string key = PtfSingleLineValue(id);
    if (key.find('=') == std::string::npos) {
        return key;
    }
    std::string escaped;
    for (char c : key) {
        escaped += c == '=' ? "%3D" : c == '%' ? "%25" : std::string(1, c);
    }
    return escaped;
}

// Decoding starts only when "%3D" is present, which mirrors PtfIssueKey escaping '%' only
// alongside '='. For example, "a%3Db%25" gives back "a=b%".
std::string IssueIdFromPtfKey(const std::string& key)
{
    if (key.find("%3D") == std::string::npos) {
        return key;
    }
    std::string id;
    for (std::size_t at = 0; at < key.size(); ++at) {
        std::string_view rest = std::string_view(key).substr(at, 3);
        if (rest == "%3D" || rest == "%25") {
            id += rest == "%3D" ? '=' : '%';
            at += 2;
        } else {
            id += key[at];
        }
    }
    return id;
}

// A year below 1900 becomes 0, so 1899 becomes 0. The other parts are clamped to calendar ranges,
// without checking the day against the month.
void ClampPtfDateParts(int& year, int& month, int& day, int& hour, int& minute)
{
    if (year < 1900) {
        year = 0;
    } else if (year > 2900) {
        year = 2900;
    }
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, 31);
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
}

// The page-name, line-name and time-stamp lists of the TranscriptInfo section, and the first page number.
struct CPtf::SLineLists {
    std::string szPageNames;
    std::string szLineNames;
    std::string szTimeStamps;
    // This stays 0 when no page break with a non-zero number comes after a line.
    int iFirstPage = 0;
};

// Because && short-circuits, a section that fails keeps the later ones from being written.
// m_pStream is set only for the duration of this call.
bool CPtf::Write(std::FILE* stream)
{
    if (!stream) {
        return false;
    }
    m_pStream = stream;
    bool ok = WriteHead() && WriteCaseInfo() && WriteTranscriptInfo() && WriteIssues() &&
              WriteAnnotations() && WriteText();
    m_pStream = nullptr;
    return ok;
}

void CPtf::WriteLine(std::FILE* stream, const std::string& line)
{
    // The line ends as a Windows text-mode stream ends it.
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputs("\r\n", stream);
}

void CPtf::WriteKeyValue(const char* key, const std::string& value)
{
    WriteLine(std::string(key) + "=" + PtfSingleLineValue(value));
}

bool CPtf::WriteHead()
{
    WriteLine("begin=Head");
    WriteLine("type=ptf");
    WriteLine("version=1.4");
    WriteLine("end=Head");
    return StreamOk();
}

bool CPtf::WriteCaseInfo()
{
    WriteLine("begin=CaseInfo");
    WriteKeyValue("path", m_importer.GetCasePath());
    WriteKeyValue("name", m_importer.GetCaseName());
    WriteLine("end=CaseInfo");
    return StreamOk();
}

// Line names and time stamps are joined by commas, one per line. Each page name is followed by a
// comma, including the last. Breaks before the first line are ignored, as in WriteText. For
// example, if breaks "0" and "0" come after lines and then a break "5", firstpage is 5-2=3.
void CPtf::CollectLineLists(SLineLists& lists)
{
    SFetchedLine line;
    int pageBreaks = 0;
    bool firstLine = true;
    m_importer.BeginLines();
    for (int status = FetchNextLine(m_importer, line); IsWalkItem(status);
         status = FetchNextLine(m_importer, line)) {
        if (status == FETCH_LINE) {
            if (!firstLine) {
                lists.szLineNames += ',';
                lists.szTimeStamps += ',';
            }
            firstLine = false;
            lists.szLineNames += line.szNumber;
            lists.szTimeStamps += line.szTimeStamp;
        } else if (status == FETCH_PAGE_BREAK && !firstLine) {
            // A name that does not start with a number reads as 0, so it never sets the first
            // page.
            long long number = std::strtoll(line.szNumber, nullptr, 10);
            if (lists.iFirstPage == 0 && number != 0) {
                lists.iFirstPage =
                    static_cast<int>(std::clamp<long long>(number - pageBreaks, INT_MIN, INT_MAX));
            }
            lists.szPageNames += line.szNumber;
            lists.szPageNames += ',';
            ++pageBreaks;
        }
    }
}

void CPtf::WriteDateTime()
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // A nonzero return is taken as no date parts. The time then stays 0 and only the date is read
    // from the text.
    if (m_importer.GetDateParts(&year, &month, &day, &hour, &minute) != 0) {
        // A date without a time (the import date of a text transcript) keeps its day.
        year = month = day = hour = minute = 0;
        ReadDateOnly(m_importer.GetDate(), year, month, day);
    }
    ClampPtfDateParts(year, month, day, hour, minute);
    // The year is always written with four digits, so year 0 is written as "0000". Seconds are
    // always 0.
    WriteLine(Format("datetime=%04d %d %d %d %d 0", year, month, day, hour, minute));
}

bool CPtf::WriteTranscriptInfo()
{
    // The lists are gathered in the same blank-line mode as the Text section writes its lines, so that the
    // n-th line name belongs to the n-th Text line.
    m_importer.SetShowBlankLines(1);
    SLineLists lists;
    CollectLineLists(lists);

    WriteLine("begin=TranscriptInfo");
    WriteDateTime();
    WriteKeyValue("name", m_importer.GetTranscriptName());
    WriteKeyValue("guid", m_importer.GetGUID());
    WriteKeyValue("fp", m_importer.GetFingerprint());
    WriteLine(Format("depolines=%d", m_importer.GetDepoLineCount()));
    WriteKeyValue("restartid", m_importer.GetRestartID());
    WriteBlock(m_pStream, "comments", m_importer.GetComment());
    WriteKeyValue("pagenames", lists.szPageNames);
    WriteKeyValue("linenames", lists.szLineNames);
    WriteKeyValue("linetimestamps", lists.szTimeStamps);
    WriteLine(Format("firstpage=%d", lists.iFirstPage));
    WriteLine(Format("pagelen=%d", m_importer.GetPageLength()));
    WriteLine("end=TranscriptInfo");
    return StreamOk();
}

bool CPtf::WriteIssues()
{
    // Buffer sizes match what WriteIssues passes to GetNextIssue.
    char id[kTextBufferLength];
    char text[2048];
    bool active = false;
    WriteLine("begin=ActiveIssues");
    m_importer.BeginIssues();
    while (m_importer.GetNextIssue(id, sizeof id, text, sizeof text, &active) == 0) {
        // Only active issues are written. DeletedIssues below is always left empty.
        if (active) {
            WriteLine(PtfIssueKey(id) + "=" + PtfSingleLineValue(text));
        }
    }
    WriteLine("end=ActiveIssues");
    if (!StreamOk()) {
        return false;
    }
    WriteLine("begin=DeletedIssues");
    WriteLine("end=DeletedIssues");
    return StreamOk();
}

void CPtf::WriteAnnotation(const STranscriptAnnotation& annotation)
{
    // A quickmark takes a single line, with "0" standing for an empty issue list. The whole line
    // is made single-line as well.
    if (annotation.bQuickmark) {
        std::string issues = annotation.szIssues.empty() ? "0" : annotation.szIssues;
        WriteLine(PtfSingleLineValue(Format("quick=%d i=%s d=%s g=%s u=%s", annotation.iStartLine,
                                            issues.c_str(), annotation.szDate.c_str(),
                                            annotation.szGUID.c_str(), annotation.szUser.c_str())));
        return;
    }
    WriteLine("begin=anno");
    WriteKeyValue("guid", annotation.szGUID);
    WriteKeyValue("user", annotation.szUser);
    WriteKeyValue("datetime", annotation.szDate);
    WriteLine(Format("pos=%d %d %d %d", annotation.iStartLine, annotation.iStartCol, annotation.iEndLine,
                     annotation.iEndCol));
    // Issues, attachment and video lines appear only when non-empty. The note block is left out
    // when empty.
    if (!annotation.szIssues.empty()) {
        WriteKeyValue("issues", annotation.szIssues);
    }
    WriteBlock(m_pStream, "note", annotation.szComment);
    if (!annotation.szAttachment.empty()) {
        WriteKeyValue("attach", annotation.szAttachment);
    }
    if (!annotation.szVideo.empty()) {
        WriteKeyValue("video", annotation.szVideo);
    }
    WriteLine("end=anno");
}

bool CPtf::WriteAnnotations()
{
    WriteLine("begin=Annotations");
    m_importer.BeginAnnotations();
    STranscriptAnnotation annotation;
    while (m_importer.GetNextAnnotation(annotation) == FETCH_ANNOTATION) {
        WriteAnnotation(annotation);
        // The annotation is reset so that fields left unset by the importer do not carry over from
        // the previous one.
        annotation = STranscriptAnnotation();
    }
    WriteLine("end=Annotations");
    return true;  // a stream error here is reported by the Text section
}

bool CPtf::WriteText()
{
    m_importer.SetShowBlankLines(1);
    WriteLine("begin=Text");
    m_importer.BeginLines();
    SFetchedLine line;
    // Text lines are numbered from 0 in the same order as the gathered line-name list.
    int counter = 0;
    for (int status = FetchNextLine(m_importer, line); IsWalkItem(status);
         status = FetchNextLine(m_importer, line)) {
        if (status == FETCH_LINE) {
            WriteLine(std::to_string(counter) + "=" + PtfSevenBitText(line.szText));
            ++counter;
        } else if (status == FETCH_PAGE_BREAK && counter > 0) {
            WriteLine("fmt=pb");
        }
    }
    WriteLine("end=Text");
    return StreamOk();
}

void CPtf::WriteBlock(std::FILE* stream, const char* name, const std::string& text)
{
    if (text.empty()) {
        return;
    }
    WriteLine(stream, std::string("begin=") + name);
    // Splitting at '\n' and trimming each piece also drops a '\r' before it. For example,
    // "a\n\nb\n" gives 0=a, 1= and 2=b, since a final newline adds no piece.
    std::string_view rest = text;
    for (int index = 0; !rest.empty(); ++index) {
        size_t end = rest.find('\n');
        std::string_view piece = rest.substr(0, end);
        WriteLine(stream, std::to_string(index) + "=" + PtfSingleLineValue(std::string(Trimmed(piece))));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    WriteLine(stream, std::string("end=") + name);
}
