/*
 * Finds exhibit names in a transcript. LoadTranscriptText reads the transcript twice, first to
 * count body lines and size a buffer, then to copy every line into that buffer as single-spaced
 * lower-case words, with a table recording where each line starts, its page and its printed
 * number. MatchExhibits must come after it: it gathers every exhibit's names longest first, builds
 * m_index from them, scans the buffer once and appends each hit to the exhibit owning the name.
 * Buffer, line table, page labels and search names are members shared by these steps.
 */
#include "exhibits/CExhibitMatcher.h"

#include "exhibits/CExhibit.h"
#include "exhibits/CExhibitListIntf.h"
#include "exhibits/ExhibitText.h"
#include "formats/ITranscriptReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

using namespace exhibit_text;

namespace {

constexpr std::size_t kBufferShown = 300;

int AsInt(std::size_t value)
{
    return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
}

// Fills the vector with n empty elements; false, leaving it empty, when there is no memory for them.
template <class T>
bool TryAssign(std::vector<T>& elements, std::size_t n)
{
    try {
        elements.assign(n, T{});
        return true;
    } catch (const std::bad_alloc&) {
        // Swapping with an empty vector releases whatever capacity the vector still held.
        std::vector<T>().swap(elements);
        return false;
    }
}

}  // namespace

CExhibitMatcher::CExhibitMatcher(ILogger* logger, std::size_t maxBufferBytes)
    : m_pLogger(logger), m_iMaxBufferBytes(maxBufferBytes)
{
}

CExhibitMatcher::~CExhibitMatcher()
{
    Log("destruct CExhibitMatcher starting");
}

void CExhibitMatcher::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    LogV(m_pLogger, "CExhibitMatcher", format, args);
    va_end(args);
}

std::string CExhibitMatcher::GetText() const
{
    return std::string(m_buffer.data(), m_iUsed);
}

bool CExhibitMatcher::LoadTranscriptText(ITranscriptReader& reader, int mode)
{
    std::size_t bufferSize = CountFirstPass(reader, mode);
    bool held = Allocate(bufferSize, m_iLineCount);
    // Counters and labels are reset whether or not the memory was found, so a failed load leaves
    // no text to match.
    m_pageLabels.clear();
    m_iUsed = 0;
    m_iLinesFilled = 0;
    if (held) {
        ReadSecondPass(reader, mode);
        FinishBuffer();
    }
    return held;
}

// Counts the body lines and sizes the buffer generously: every read after the first adds 2 plus its own
// length plus that of the read before it.
std::size_t CExhibitMatcher::CountFirstPass(ITranscriptReader& reader, int mode)
{
    reader.Restart(mode);
    std::size_t count = 0;
    std::size_t size = 64;
    std::size_t previousLength = 0;
    std::string text;
    for (bool first = true;; first = false) {
        text.clear();
        bool read = reader.ReadNextLine(text);
        if (!first) {
            // The first read adds nothing and each later one, the failed last read included, adds
            // 2, its length and the previous length: lines of 10, 20 and 5 bytes give 64, then 96,
            // 123 and 130 when the failed read leaves the text empty, against at most 39 bytes the
            // copy needs (a space per line, the text and a terminator).
            size += 2 + text.size() + previousLength;
        }
        if (!read) {
            break;
        }
        ++count;
        previousLength = text.size();
    }
    m_iLineCount = count;
    Log("First pass of transcript text suggest there are %d lines and that we'll need a buffer of no more than %d bytes",
        AsInt(count), AsInt(size));
    return size;
}

bool CExhibitMatcher::Allocate(std::size_t bufferSize, std::size_t lineCount)
{
    if (!m_buffer.empty()) {
        Log("Releasing the buffer space we have been holding");
        std::vector<char>().swap(m_buffer);
    }
    // A size over the configured maximum is refused without trying to allocate.
    bool bufferHeld = bufferSize <= m_iMaxBufferBytes && TryAssign(m_buffer, bufferSize);
    Log(bufferHeld ? "Allocated a new buffer of %d bytes" : "Failed to allocate a new buffer of %d bytes",
        AsInt(bufferSize));

    if (!m_lines.empty()) {
        Log("Releasing array of SLineInfo elements that we have been holding");
        std::vector<SLineInfo>().swap(m_lines);
    }
    bool linesHeld = TryAssign(m_lines, lineCount);
    Log(linesHeld ? "Allocated a new array of %d SLineInfo elements"
                  : "Failed to allocate a new array of %d SLineInfo elements",
        AsInt(lineCount));

    if (bufferHeld && linesHeld) {
        return true;
    }
    // Half a transcript would give hits on the wrong lines: keep no text at all.
    std::vector<char>().swap(m_buffer);
    std::vector<SLineInfo>().swap(m_lines);
    m_iLineCount = 0;
    return false;
}

void CExhibitMatcher::ReadSecondPass(ITranscriptReader& reader, int mode)
{
    reader.Restart(mode);
    std::int32_t page = 0;
    int kind = 0;
    int absoluteLine = 0;
    std::string text;
    std::string name;
    std::size_t ordinal = 0;
    while (reader.ReadNextItem(kind, text, name, absoluteLine)) {
        // Labels are stored in the order the breaks are read, so a line after n breaks, on page n,
        // takes its label from the break that ends that page.
        if (kind == ITEM_PAGE_BREAK) {
            m_pageLabels.push_back(name);
            ++page;
        } else if (kind == ITEM_LINE && !AppendLine(ordinal++, text, name, page)) {
            break;
        }
    }
}

// Appends one body line as a space and its words separated by single spaces. False when reading must stop.
bool CExhibitMatcher::AppendLine(std::size_t ordinal, const std::string& text, const std::string& name,
                                 std::int32_t page)
{
    if (ordinal >= m_iLineCount) {
        Log("Warning: line number read from transcript (%d) is greater than the number of lines we counted (%d)",
            AsInt(ordinal), AsInt(m_iLineCount));
        // With no counted lines there is no slot to fall back on; otherwise every surplus line
        // overwrites the last slot.
        if (m_iLineCount == 0) {
            return false;
        }
        ordinal = m_iLineCount - 1;
    }
    m_iLinesFilled = ordinal + 1;
    const std::size_t capacity = m_buffer.size() - 1;  // one byte stays for the terminator
    // A space before every line keeps the last word of one line from running into the first word
    // of the next; a full buffer made the previous call return false, so this write stays below
    // capacity.
    m_buffer[m_iUsed++] = ' ';
    SLineInfo& info = m_lines[ordinal];
    info.start = static_cast<std::int32_t>(m_iUsed);
    info.page = page;
    CopyFixed(info.name, sizeof(info.name), name);

    CopyWords(text, static_cast<std::size_t>(info.start), capacity);
    // Reaching capacity means the line may have been cut short, so reading stops with the buffer
    // as it is.
    if (m_iUsed >= capacity) {
        Log("Warning: we have reach the end of the text buffer");
        return false;
    }
    return true;
}

// Copies the text's words separated by single spaces, as far as the buffer has room.
void CExhibitMatcher::CopyWords(const std::string& text, std::size_t lineStart, std::size_t capacity)
{
    const char* next = text.data();
    const char* end = next + text.size();
    while (m_iUsed < capacity) {
        while (next < end && IsSpace(*next)) {
            ++next;
        }
        const char* word = next;
        while (next < end && !IsSpace(*next)) {
            ++next;
        }
        // No word left means the text is used up.
        if (word == next) {
            return;
        }
        // Words after the first get one space before them, so '  Exhibit   12 ' is copied as
        // 'Exhibit 12' after the line's leading space.
        if (m_iUsed != lineStart) {
            m_buffer[m_iUsed++] = ' ';
        }
        // A word longer than the room left is cut to fit.
        std::size_t length = std::min(static_cast<std::size_t>(next - word), capacity - m_iUsed);
        std::memcpy(m_buffer.data() + m_iUsed, word, length);
        m_iUsed += length;
    }
}

void CExhibitMatcher::FinishBuffer()
{
    m_buffer[m_iUsed] = '\0';
    Log("Converting transcript text in buffer to lower case");
    // Only the used part is lowered; search names are lowered too, so matching ignores case.
    std::transform(m_buffer.begin(), m_buffer.begin() + m_iUsed, m_buffer.begin(),
                   [](char c) { return ToLower(c); });
    Log("Read %d bytes into our buffer", AsInt(m_iUsed));
    std::string shown(m_buffer.data(), std::min(m_iUsed, kBufferShown));
    Log("Here are the first %d characters of the buffer: %s", AsInt(kBufferShown), shown.c_str());
}

bool CExhibitMatcher::MatchExhibits(CExhibitListIntf& exhibits)
{
    m_searchNames.clear();
    m_szStartChars.clear();
    std::fill(std::begin(m_startChar), std::end(m_startChar), false);
    exhibits.Reset();
    while (CExhibit* exhibit = exhibits.GetNext()) {
        // Hits are cleared before the primary-name check, so an exhibit without a primary name
        // ends with no hits.
        exhibit->ClearHits();
        std::string primary = exhibit->GetPrimaryName();
        if (primary.empty()) {
            continue;
        }
        AddSearchName(primary, *exhibit);
        // This walk moves the exhibit's shared alternate cursor, restarted by
        // GetFirstAlternateName.
        for (std::string name = exhibit->GetFirstAlternateName(); !name.empty();
             name = exhibit->GetNextAlternateName()) {
            AddSearchName(name, *exhibit);
        }
    }
    std::vector<std::string> names;
    for (const SearchName& entry : m_searchNames) {
        names.push_back(entry.name);
    }
    // The index gets the names in m_searchNames order, so the number FindNameAt returns indexes
    // m_searchNames.
    m_index.Build(names);
    FindMatches();
    return true;
}

// Keeps the names longest first; names of equal length stay in the order they were added.
void CExhibitMatcher::AddSearchName(const std::string& name, CExhibit& exhibit)
{
    // length is the original name's byte count, and nonSpaceCount becomes each hit's len field.
    SearchName entry{ToLower(name), static_cast<std::int32_t>(name.size()), CountNonSpace(name), &exhibit};
    if (entry.name.empty()) {
        return;
    }
    unsigned char first = static_cast<unsigned char>(entry.name[0]);
    // Each distinct first byte is recorded once, for the quick test in FindMatches.
    if (!m_startChar[first]) {
        m_startChar[first] = true;
        m_szStartChars += entry.name[0];
    }
    std::string primary = exhibit.GetPrimaryName();
    auto shorter = std::find_if(m_searchNames.begin(), m_searchNames.end(),
                                [&](const SearchName& other) { return other.length < entry.length; });
    if (shorter == m_searchNames.end()) {
        Log("Add exhibit name (%s) of exhibit %s to end of list", entry.name.c_str(), primary.c_str());
        m_searchNames.push_back(entry);
        return;
    }
    Log("Insert exhibit name (%s) of exhibit %s before %s in list", entry.name.c_str(), primary.c_str(),
        shorter->name.c_str());
    // Inserting before the first strictly shorter name: with lengths 9, 5, 5 a 7 goes in second
    // and another 5 goes last.
    m_searchNames.insert(shorter, entry);
}

void CExhibitMatcher::RecordHit(std::size_t p, const SearchName& name, std::size_t& lineCursor)
{
    // Hits arrive in buffer order, so the line cursor only moves forward: it stops at the last
    // filled line starting at or before p.
    while (lineCursor + 1 < m_iLinesFilled && static_cast<std::size_t>(m_lines[lineCursor + 1].start) <= p) {
        ++lineCursor;
    }
    const SLineInfo& line = m_lines[lineCursor];
    CExhibitHit hit;
    // Lines beyond the first pass's count share the last slot, whose start may then lie after p.
    std::size_t lineStart = std::min<std::size_t>(static_cast<std::size_t>(line.start), p);
    // off counts non-space bytes from the line start to the hit: in ' exhibit 12 a' with the line
    // starting at 1, a hit at 12 gives 9.
    hit.off = static_cast<std::int32_t>(std::count_if(m_buffer.begin() + lineStart, m_buffer.begin() + p,
                                                      [](char c) { return !IsSpace(c); }));
    hit.line = static_cast<std::int32_t>(lineCursor);
    hit.page = line.page;
    hit.start = static_cast<std::int32_t>(p);
    hit.end = static_cast<std::int32_t>(p + name.length);
    hit.len = name.nonSpaceCount;
    CopyFixed(hit.lineName, sizeof(hit.lineName), line.name);
    std::size_t page = static_cast<std::size_t>(line.page);
    // Lines after the last break have no closing label and get an empty page name.
    CopyFixed(hit.pageName, sizeof(hit.pageName), page < m_pageLabels.size() ? m_pageLabels[page] : "");
    CopyFixed(hit.pat, sizeof(hit.pat), name.name);
    name.exhibit->AddHit(hit);
}

int CExhibitMatcher::FindMatches()
{
    Log("Finding matches for exhibits, longest names first");
    Log("The starting characters are '%s'", m_szStartChars.c_str());
    const char* text = m_buffer.data();
    int hits = 0;
    std::size_t lineCursor = 0;
    std::size_t p = 0;
    // After a failed load m_iUsed is zero and no position passes this test, so no hits are
    // recorded.
    while ((p = m_index.NextCandidate(text, p, m_iUsed)) < m_iUsed) {
        char c = text[p];
        // A position can start a name only if its byte is not a space, is some name's first byte
        // and passes IsLeftBoundary.
        bool canStart = !IsSpace(c) && m_startChar[static_cast<unsigned char>(c)] && IsLeftBoundary(text, p);
        int found = canStart ? m_index.FindNameAt(text, p) : -1;
        if (found < 0) {
            ++p;
            continue;
        }
        const SearchName& name = m_searchNames[static_cast<std::size_t>(found)];
        RecordHit(p, name, lineCursor);
        ++hits;
        // The scan resumes past the matched name, at least two bytes on, so no other hit starts
        // inside it: a 9-byte name at 10 resumes at 19.
        p += std::max<std::size_t>(static_cast<std::size_t>(name.length), 2);
    }
    Log("Searched %d bytes, found %d match(es)", AsInt(m_iUsed), hits);
    return hits;
}
