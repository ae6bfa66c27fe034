/*
 * Imports a Sanction .mdb database through CSQLInterface. ReadSanction connects, caps the rows the
 * database returns, then runs CSanctionBuilder in a fixed order: transcript information (name,
 * date, page length), then all video rows, then the text rows. Each line gets its timestamp and
 * ms, a pbreak is added whenever the rows' page number changes, and each video is placed when a
 * line later than its start arrives. The free functions parse the database's dates, learning the
 * order of day, month and year from how the C locale writes a known reference date.
 */
#include "importer/readers/SanctionReader.h"

#include "formats/CSQLInterface.h"
#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

#include <locale.h>
#include <time.h>
#include <algorithm>
#include <climits>
#include <ctime>
#include <vector>

using namespace xercesc;
namespace N = DOMNAME;
using IMPORTER::CSQLInterface;

namespace {

constexpr int kSanctionPageLength = 25;
constexpr std::size_t kShortestDate = 5;
constexpr const char* kDateSeparators = "\\/:-";
constexpr const char* kBlanks = " \t\r\n\f\v";

bool ReadDigits(std::string_view text, std::size_t& at, int& number)
{
    std::size_t start = at;
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // The value stops growing at one billion, so a long run of digits cannot overflow the int.
        value = std::min(value * 10 + (text[at] - '0'), 1000000000LL);
        ++at;
    }
    number = static_cast<int>(value);
    // True when at least one digit was read; at is left just after the last digit.
    return at > start;
}

bool SkipSeparator(std::string_view text, std::size_t& at)
{
    // Exactly one separator character is consumed: a backslash, slash, colon or hyphen.
    if (at < text.size() && std::string_view(kDateSeparators).find(text[at]) != std::string_view::npos) {
        ++at;
        return true;
    }
    return false;
}

bool IsReferenceYear(int number)
{
    // The reference date's year, written with four digits or two.
    return number == 1999 || number == 99;
}

int FullYear(int year)
{
    // Two-digit years pivot at 70: 69 gives 2069 and 70 gives 1970. Years of 100 or more are kept,
    // so 1999 stays 1999.
    if (year < 70) {
        return 2000 + year;
    }
    return year < 100 ? 1900 + year : year;
}

// Builds the transcript DOM from the rows of an open database.
class CSanctionBuilder {
public:
    CSanctionBuilder(CTranscriptDom& dom, SImportState& state, CImportLog& log, CSQLInterface& database)
        : m_dom(dom), m_state(state), m_log(log), m_database(database), m_pSpeech(dom.Speech())
    {
    }

    void ReadInformation();
    void ReadVideos();
    void ReadLines();

private:
    void AddLine(const IMPORTER::STextRow& row);
    void ChangePage(int pageNumber);
    void PlaceNextVideo(const IMPORTER::STextRow& row);

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    CSQLInterface& m_database;
    DOMElement* m_pSpeech;
    std::vector<IMPORTER::SVideoRow> m_videos;
    std::size_t m_iNextVideo = 0;
    int m_iPageNumber = 0;
    int m_iLinesAtLastBreak = 0;
    int m_iDodgyPageNumbers = 0;
};

void CSanctionBuilder::ReadInformation()
{
    IMPORTER::STranscriptInfo info;
    // The field is seeded with the current page length, and whatever the query leaves in it
    // becomes the page length on success.
    info.iLinesPerPage = m_state.options.iPageLength;
    if (!m_database.GetTranscriptInfo(info)) {
        return;
    }
    m_state.options.iPageLength = info.iLinesPerPage;
    // A name that is empty after cleaning leaves the root's name unset.
    std::string name = SanctionTranscriptName(info.szName);
    if (!name.empty()) {
        m_dom.SetAttribute(m_dom.Root(), N::Name, name);
    }
    // A date of five characters or fewer counts as missing.
    if (info.szDate.size() <= kShortestDate) {
        m_log.Paragraph("Transcript does not contain a date");
        return;
    }
    // The raw date is set first and replaced by the normalized form only when it parses, so an
    // unreadable date stays as the database gave it.
    m_dom.SetAttribute(m_dom.Root(), N::Date, info.szDate);
    int year = 0, month = 0, day = 0;
    if (ParseMdbDate(info.szDate, ShortDateOrder(m_log), year, month, day, m_log)) {
        m_dom.SetAttribute(m_dom.Root(), N::Date, FormatText("%04d/%02d/%02d 00:00:00", year, month, day));
    }
}

void CSanctionBuilder::ReadVideos()
{
    // Every video row is loaded up front, and PlaceNextVideo then takes them in the order the
    // query returned them.
    m_database.OpenVideoQuery();
    IMPORTER::SVideoRow video;
    while (m_database.GetNextVideoRow(video)) {
        m_videos.push_back(video);
    }
    if (!m_videos.empty()) {
        m_log.ParagraphF("Next video is %s at %dms", m_videos[0].szPath.c_str(),
                         static_cast<int>(m_videos[0].uStartMs));
    }
}

void CSanctionBuilder::ReadLines()
{
    if (!m_database.OpenTextQuery()) {
        throw IMPORTER::CException(RESULT_DATABASE,
                                   "Cannot read the transcript lines from the .mdb database (%s)",
                                   m_database.GetLastError().c_str());
    }
    IMPORTER::STextRow row;
    bool first = true;
    while (m_database.GetNextTextRow(row)) {
        // The count is raised before the row is used, so the limit check includes the row being
        // added.
        if (++m_state.iLineCount > SImportState::kMaxLines) {
            throw IMPORTER::CException(
                RESULT_TOO_MANY_LINES,
                "The importfer is configured to reject transcripts longer than %d lines",
                SImportState::kMaxLines);
        }
        if (row.iPageNum != m_iPageNumber) {
            // A page number below 1 is counted and otherwise ignored: the row stays on the current
            // page and no break is made.
            if (row.iPageNum < 1) {
                ++m_iDodgyPageNumbers;
            } else {
                // The first row only sets the page, so no break precedes the first page. A break
                // is added only when a later page starts, so the last page gets none.
                if (!first) {
                    ChangePage(m_iPageNumber);
                }
                m_iPageNumber = row.iPageNum;
            }
        }
        first = false;
        AddLine(row);
    }
    if (m_iDodgyPageNumbers > 0) {
        m_log.ParagraphF("Warning: MDB contained %d dodgy page number(s), i.e. pages numbered zero",
                         m_iDodgyPageNumbers);
    }
}

void CSanctionBuilder::ChangePage(int closedPage)
{
    DOMElement* pageBreak = m_dom.CreateElement(N::PageBreak);
    // The break is numbered with the page it closes. The logged counts already include the row
    // that opened the new page.
    m_dom.SetIntAttribute(pageBreak, N::Number, closedPage);
    m_dom.Append(m_pSpeech, pageBreak);
    m_log.ParagraphF("Created page break (name/number='%d') after %d lines (page len = %d lines)", closedPage,
                     m_state.iLineCount, m_state.iLineCount - m_iLinesAtLastBreak);
    m_iLinesAtLastBreak = m_state.iLineCount;
    ++m_state.iPageCount;
}

void CSanctionBuilder::AddLine(const IMPORTER::STextRow& row)
{
    // Line text goes through SanctionLineText, so control bytes and bytes of 128 or more become
    // spaces.
    DOMElement* line = m_dom.CreateLine(SanctionLineText(row.szText));
    m_dom.SetAttribute(line, N::TimeStamp, row.szTimeStamp);
    m_dom.SetIntAttribute(line, N::Ms, static_cast<int>(row.uMs));
    if (row.bFakeTime) {
        // FakeTime is a flag attribute: it is present, with an empty value, only for rows with
        // bFakeTime set.
        m_dom.SetAttribute(line, N::FakeTime, "");
    }
    PlaceNextVideo(row);
    m_dom.Append(m_pSpeech, line);
}

void CSanctionBuilder::PlaceNextVideo(const IMPORTER::STextRow& row)
{
    // At most one video is placed per line, and only once the line's ms is past the next video's
    // start; a row exactly at the start waits for a later row.
    if (m_iNextVideo >= m_videos.size() || row.uMs <= m_videos[m_iNextVideo].uStartMs) {
        return;
    }
    const IMPORTER::SVideoRow& video = m_videos[m_iNextVideo];
    m_log.ParagraphF("Insert video '%s' at line with timecode %s (%d ms) - video start time is %d ms",
                     video.szPath.c_str(), row.szTimeStamp.c_str(), static_cast<int>(row.uMs),
                     static_cast<int>(video.uStartMs));
    DOMElement* element = m_dom.CreateElement(N::Video);
    m_dom.SetAttribute(element, N::Filename, video.szPath);
    m_dom.SetIntAttribute(element, N::StartMs, static_cast<int>(video.uStartMs));
    // The end time is start plus duration, computed in 64 bits and clamped to the int range, so a
    // huge or negative duration cannot overflow.
    std::int64_t endMs = std::int64_t{video.uStartMs} + video.iDurationMs;
    m_dom.SetIntAttribute(element, N::EndMs,
                          static_cast<int>(std::clamp<std::int64_t>(endMs, INT_MIN, INT_MAX)));
    // Videos go under the Videos shortcut element, not inside the Line.
    m_dom.Append(m_dom.Shortcuts().pVideos, element);
    ++m_state.iVideoCount;
    if (++m_iNextVideo < m_videos.size()) {
        m_log.ParagraphF("Next video is '%s' at %d ms", m_videos[m_iNextVideo].szPath.c_str(),
                         static_cast<int>(m_videos[m_iNextVideo].uStartMs));
    }
}

}  // namespace

bool ReadDateNumbers(std::string_view text, std::array<int, 3>& numbers, std::string& failure)
{
    static const char* const kOrdinals[] = {"first", "second", "third"};
    std::size_t at = 0;
    // Example: "12/03/2004 more" gives 12, 3 and 2004, with the trailing text ignored, while
    // "12.03.2004" fails at the first separator.
    for (int i = 0; i < 3; ++i) {
        if (!ReadDigits(text, at, numbers[i])) {
            failure = FormatText("Failed to extract %s number from date '%.*s'", kOrdinals[i],
                                 static_cast<int>(text.size()), text.data());
            return false;
        }
        if (i < 2 && !SkipSeparator(text, at)) {
            failure = FormatText("Failed to extract separator after %s number from date '%.*s'", kOrdinals[i],
                                 static_cast<int>(text.size()), text.data());
            return false;
        }
    }
    return true;
}

SDateOrder DateOrderFromReference(const std::array<int, 3>& reference)
{
    SDateOrder order;
    // The year is at the position holding 1999 or 99, or at the last position when neither is
    // found.
    order.iYear = IsReferenceYear(reference[0]) ? 0 : IsReferenceYear(reference[1]) ? 1 : 2;
    // Example: "01/02/99" reads as 1, 2, 99, giving year 2, month 0 and day 1. "02/01/99" puts the
    // day first, and a year-first "99-01-02" takes the last branch, giving month 1 and day 2.
    if (reference[0] == 1) {
        order.iMonth = 0;
        order.iDay = reference[1] == 2 ? 1 : 2;
    } else if (reference[0] == 2) {
        order.iDay = 0;
        order.iMonth = reference[1] == 1 ? 1 : 2;
    } else {
        order.iMonth = reference[1] == 1 ? 1 : 2;
        order.iDay = reference[1] == 2 ? 1 : 2;
    }
    return order;
}

SDateOrder ShortDateOrder(CImportLog& log)
{
    std::tm reference{};
    // 2 January 1999 makes month, day and year all different numbers, so their positions in the
    // formatted string show the order.
    reference.tm_year = 99;
    reference.tm_mon = 0;
    reference.tm_mday = 2;
    // The runtime's default ("C") locale, whatever locale the program has switched to since: the dates in
    // these databases do not follow the user's settings.
    char text[64] = {};
    // When newlocale fails, the length stays 0 and the fallback below is taken. The locale is
    // freed before the text is parsed.
    locale_t defaultLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::size_t length = defaultLocale ? strftime_l(text, sizeof text, "%x", &reference, defaultLocale) : 0;
    if (defaultLocale) {
        freelocale(defaultLocale);
    }
    // Both failure paths return a default-constructed SDateOrder.
    if (length <= kShortestDate) {
        log.Paragraph("strftime failed to format the current date for us");
        return SDateOrder{};
    }
    std::array<int, 3> numbers{};
    std::string failure;
    if (!ReadDateNumbers(text, numbers, failure)) {
        log.Paragraph(failure);
        log.ParagraphF("Failed to extract numeric values from the date string '%s'", text);
        return SDateOrder{};
    }
    return DateOrderFromReference(numbers);
}

bool ParseMdbDate(std::string_view text, const SDateOrder& order, int& year, int& month, int& day,
                  CImportLog& log)
{
    std::array<int, 3> numbers{};
    std::string failure;
    if (!ReadDateNumbers(text, numbers, failure)) {
        log.Paragraph(failure);
        log.ParagraphF("Failed to extract numeric values from the MDB date string: '%.*s'",
                       static_cast<int>(text.size()), text.data());
        return false;
    }
    // Example in month, day, year order: "3/12/04" gives year 2004, month 3 and day 12.
    year = FullYear(numbers[order.iYear]);
    month = numbers[order.iMonth];
    day = numbers[order.iDay];
    return true;
}

std::string SanctionTranscriptName(std::string_view name)
{
    std::size_t start = 0;
    // Leading control bytes and DEL are skipped first, and trailing ones are cut only when they
    // are among the blanks. "\x01  Hearing \r" gives "Hearing".
    while (start < name.size() && (static_cast<unsigned char>(name[start]) < 0x20 || name[start] == 0x7F)) {
        ++start;
    }
    std::string_view rest = name.substr(start);
    std::size_t first = rest.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = rest.find_last_not_of(kBlanks);
    return std::string(rest.substr(first, last - first + 1));
}

std::string SanctionLineText(std::string text)
{
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        // Every byte outside printable ASCII, tab and bytes of 128 or more included, becomes a
        // space, so the length never changes.
        if (byte < 0x20 || byte >= 0x80) {
            c = ' ';
        }
    }
    return text;
}

int ReadSanction(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    log.ParagraphF("Building the transcript from a Sanction .mdb document (%s)", state.szInputPath.c_str());
    state.iPageCount = 0;
    // The page length starts at 25 and may be replaced by the database's lines per page.
    state.options.iPageLength = kSanctionPageLength;
    state.iLineCount = 0;

    CSQLInterface database(&log, state.szInputPath, true);
    if (!database.IsConnected()) {
        throw IMPORTER::CException(RESULT_DATABASE, "Cannot connect to .mdb database");
    }
    // One row more than a transcript may have is enough to refuse it; the rest is never read.
    database.SetRowLimit(static_cast<std::size_t>(SImportState::kMaxLines) + 1);
    CSanctionBuilder builder(dom, state, log, database);
    // Videos must be loaded before the lines, because placing each line reads the loaded list.
    builder.ReadInformation();
    builder.ReadVideos();
    builder.ReadLines();
    database.Disconnect();
    return 0;
}
