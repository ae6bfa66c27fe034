/*
 * Stores a transcript's pages, line records and one character buffer in three arrays that grow by
 * doubling and can be shrunk to fit once appending ends. Each line record points into the buffer
 * by offset and length. SetLineText opens or closes space at a line's offset and shifts later
 * lines' offsets, so a line's text can change length after further lines were added. Pages hold
 * ranges of line indexes that AppendLine widens, and readers return empty or -1 results for
 * indexes outside the store.
 */
#include "transcript/LTransText.h"

#include "transcript/LTrace.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Capacity for `need` records: the current capacity (or `initial` when none) doubled until it suffices.
int GrownCapacity(int current, int need, int initial)
{
    // The value is computed in long long so that doubling cannot wrap before the clamp. For
    // example, current 1000 and need 1001 give 2000, and current 0 with need 5 gives initial.
    long long capacity = current > 0 ? current : initial;
    while (capacity < need) {
        capacity *= 2;
    }
    return static_cast<int>(std::min<long long>(capacity, INT_MAX));
}

// Grows `array` to hold `need` records, keeping the `used` ones; new records are freshly constructed.
// The old array is kept when the allocation fails.
template <typename T>
void GrowArray(std::unique_ptr<T[]>& array, int used, std::int32_t& capacity, int need, int initial)
{
    if (capacity >= need) {
        return;
    }
    int grown = GrownCapacity(capacity, need, initial);
    // The trailing () value-initialises every record, so a line record beyond the used ones starts
    // with offset -1 and code ecNull. SetLineText relies on that offset of -1.
    std::unique_ptr<T[]> fresh(new T[grown]());
    if (used > 0) {
        std::copy(array.get(), array.get() + used, fresh.get());
    }
    array = std::move(fresh);
    capacity = grown;
}

// Reallocates `array` to hold exactly its `used` records; keeps it as it is when memory is short.
template <typename T>
void ShrinkArray(std::unique_ptr<T[]>& array, int used, std::int32_t& capacity)
{
    if (capacity <= used) {
        return;
    }
    // When no record is in use, the array is simply released, leaving a null pointer and a
    // capacity of 0.
    std::unique_ptr<T[]> fitted(used > 0 ? new (std::nothrow) T[used]() : nullptr);
    if (used > 0 && !fitted) {
        return;
    }
    std::copy(array.get(), array.get() + used, fitted.get());
    array = std::move(fitted);
    capacity = used;
}

void CopyName(char (&target)[kTransNameLength + 1], const char* name)
{
    // Zeroing first and copying at most kTransNameLength characters keeps the last byte zero, so
    // "1234567890" is stored as the terminated "1234567".
    std::memset(target, 0, sizeof target);
    if (name != nullptr) {
        std::strncpy(target, name, kTransNameLength);
    }
}

// Copies the whole name with its terminator, or nothing when the buffer is too small.
bool CopyNameIfItFits(const char* name, char* buffer, int size)
{
    // Stored names have at most kTransNameLength characters, so a buffer of kTransNameLength + 1
    // bytes always takes them.
    if (buffer == nullptr || static_cast<int>(std::strlen(name)) >= size) {
        return false;
    }
    std::strcpy(buffer, name);
    return true;
}

int TextLengthOf(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    // The length is capped at kMaxLineLength so that it fits the 16-bit m_wLen of a line record.
    return static_cast<int>(strnlen(text, LTransText::kMaxLineLength));
}

const char* CodeName(std::uint16_t code)
{
    switch (code) {
        case ecNull:
            return "ecNull";
        case ecRequired:
            return "ecRequired";
        case ecRequested:
            return "ecRequested";
        case ecReceived:
            return "ecReceived";
        default:
            return "";
    }
}

}  // namespace

LTransText::~LTransText()
{
    Clear();
}

void LTransText::Clear()
{
    m_pPages.reset();
    m_pLines.reset();
    m_pText.reset();
    m_iPageLen = m_iPageMax = 0;
    m_iLineLen = m_iLineMax = 0;
    m_iTextLen = m_iTextMax = 0;
    m_bFrameworkFlag1 = m_bFrameworkFlag2 = m_bAllReceived = 0;
    // Reset to -1 so that ClaimLineForPages searches no page until some page range reaches a line
    // again.
    m_iHighestPageLine = -1;
}

void LTransText::ReservePages(int need)
{
    GrowArray(m_pPages, m_iPageLen, m_iPageMax, need, kInitialPages);
}

void LTransText::ReserveLines(int need)
{
    GrowArray(m_pLines, m_iLineLen, m_iLineMax, need, kInitialLines);
}

void LTransText::ReserveText(int need)
{
    GrowArray(m_pText, m_iTextLen, m_iTextMax, need, kInitialText);
}

void LTransText::ShrinkToFit()
{
    ShrinkArray(m_pPages, m_iPageLen, m_iPageMax);
    ShrinkArray(m_pLines, m_iLineLen, m_iLineMax);
    ShrinkArray(m_pText, m_iTextLen, m_iTextMax);
}

int LTransText::AppendPage(const char* name, int lineCount)
{
    ReservePages(m_iPageLen + 1);
    LTransPage& page = m_pPages[m_iPageLen];
    page.m_wFlags = 0;
    CopyName(page.m_szName, name);
    if (lineCount > 0) {
        page.m_iLine1 = m_iLineLen;
        page.m_iLine2 = m_iLineLen + lineCount - 1;
        m_iHighestPageLine = std::max(m_iHighestPageLine, page.m_iLine2);
    } else {
        page.m_iLine1 = page.m_iLine2 = -1;
    }
    return m_iPageLen++;
}

bool LTransText::SetPageName(int page, const char* name)
{
    if (!ValidPage(page)) {
        return false;
    }
    CopyName(m_pPages[page].m_szName, name);
    return true;
}

bool LTransText::GetPageName(int page, char* buffer, int size) const
{
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
    return ValidPage(page) && CopyNameIfItFits(m_pPages[page].m_szName, buffer, size);
}

bool LTransText::GetPageLines(int page, int& first, int& last) const
{
    first = last = 0;
    if (!ValidPage(page)) {
        return false;
    }
    first = m_pPages[page].m_iLine1;
    last = m_pPages[page].m_iLine2;
    return true;
}

int LTransText::AppendLine(const char* name, const char* text)
{
    int line = m_iLineLen;
    ReserveLines(line + 1);
    // The record is reset so its offset is -1 and SetLineText opens fresh space at the buffer's
    // end. The page is set before SetLineName, which may move the line to the first page whose
    // reserved range holds it.
    m_pLines[line] = LTransLine();
    m_pLines[line].m_iPage = m_iPageLen - 1;
    if (name != nullptr) {
        SetLineName(line, name);
    }
    SetLineText(line, text);
    if (m_iPageLen > 0) {
        LTransPage& last = m_pPages[m_iPageLen - 1];
        // A page opened without a count gets its first line here, and each later line widens the
        // page's end. A reserved range that already holds the line is left unchanged.
        if (last.m_iLine1 == -1) {
            last.m_iLine1 = line;
        }
        if (last.m_iLine2 < line) {
            last.m_iLine2 = line;
        }
        m_iHighestPageLine = std::max(m_iHighestPageLine, line);
    }
    return line;
}

bool LTransText::SetLineName(int line, const char* name)
{
    if (line < 0) {
        return false;
    }
    ReserveLines(line + 1);
    CopyName(m_pLines[line].m_szName, name);
    // A line past the count extends the count, leaving any lines in between as records with no
    // text and state ecNull.
    if (line >= m_iLineLen) {
        m_iLineLen = line + 1;
    }
    ClaimLineForPages(line);
    return true;
}

// The first page whose range holds the line becomes the line's page.
void LTransText::ClaimLineForPages(int line)
{
    // While lines are appended one by one, each new line lies above every page range unless
    // AppendPage reserved it, so the search is usually skipped.
    if (line > m_iHighestPageLine) {
        return;
    }
    for (int page = 0; page < m_iPageLen; ++page) {
        if (m_pPages[page].m_iLine1 <= line && line <= m_pPages[page].m_iLine2) {
            m_pLines[line].m_iPage = page;
            return;
        }
    }
}

bool LTransText::SetLineText(int line, const char* text)
{
    if (line < 0) {
        return false;
    }
    if (text != nullptr && m_pText && text >= m_pText.get() && text < m_pText.get() + m_iTextMax) {
        // The buffer may move while space is opened: take a copy of a text that lies in it.
        std::string copy(text, TextLengthOf(text));
        return SetLineText(line, copy.c_str());
    }
    ReserveLines(line + 1);
    LTransLine& record = m_pLines[line];
    // A line without text first gets one byte at the end of the buffer for its terminator, and its
    // text then grows in place from there.
    if (record.m_iOffset == -1) {
        record.m_iOffset = m_iTextLen;
        InsertTextSpace(line, m_iTextLen, 1);
        m_pText[record.m_iOffset] = '\0';
    }
    int length = TextLengthOf(text);
    // The difference in length is opened or closed at the line's offset. For example, a line at
    // offset 100 holding 5 characters that receives 8 opens 3 bytes at 100, and the later lines'
    // offsets rise by 3.
    if (length > record.m_wLen) {
        InsertTextSpace(line, record.m_iOffset, length - record.m_wLen);
    } else if (length < record.m_wLen) {
        RemoveTextSpace(line, record.m_iOffset, record.m_wLen - length);
    }
    // A null text has length 0, and the removal above leaves the old terminator at the offset, so
    // the line reads as empty.
    if (text != nullptr) {
        std::memcpy(&m_pText[record.m_iOffset], text, length);
        m_pText[record.m_iOffset + length] = '\0';
    }
    record.m_wLen = static_cast<std::uint16_t>(length);
    record.m_wCode = ecReceived;
    if (line >= m_iLineLen) {
        m_iLineLen = line + 1;
    }
    return true;
}

bool LTransText::InsertTextSpace(int line, int position, int bytes)
{
    if (position < 0 || position > m_iTextLen) {
        return false;
    }
    // Growth that would bring the buffer to INT_MAX bytes throws std::length_error rather than
    // overflowing the int offsets.
    if (static_cast<long long>(m_iTextLen) + bytes >= INT_MAX) {
        throw std::length_error("transcript text store is full");
    }
    ReserveText(m_iTextLen + bytes + 1);
    // Space opened at the very end moves nothing. Otherwise, each later line whose text starts
    // past the position is shifted before the tail moves up.
    if (position != m_iTextLen) {
        for (int later = line + 1; later < m_iLineLen; ++later) {
            if (m_pLines[later].m_iOffset > position) {
                m_pLines[later].m_iOffset += bytes;
            }
        }
        std::memmove(&m_pText[position + bytes], &m_pText[position], m_iTextLen - position);
    }
    m_iTextLen += bytes;
    return true;
}

bool LTransText::RemoveTextSpace(int line, int position, int bytes)
{
    if (position < 0 || position >= m_iTextLen) {
        return false;
    }
    for (int later = line + 1; later < m_iLineLen; ++later) {
        if (m_pLines[later].m_iOffset > position) {
            m_pLines[later].m_iOffset -= bytes;
        }
    }
    std::memmove(&m_pText[position], &m_pText[position + bytes], m_iTextLen - position - bytes);
    m_iTextLen -= bytes;
    return true;
}

int LTransText::GetLineText(int line, char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    const char* text = LineTextPointer(line);
    if (text == nullptr) {
        return 0;
    }
    // At most size - 1 characters are copied and the buffer is always terminated: a 10-character
    // line read into 4 bytes gives "abc" and returns 3.
    int count = std::min<int>(m_pLines[line].m_wLen, size - 1);
    std::memcpy(buffer, text, count);
    buffer[count] = '\0';
    return count;
}

const char* LTransText::LineTextPointer(int line) const
{
    if (!ValidLine(line) || m_pLines[line].m_iOffset < 0) {
        return nullptr;
    }
    return &m_pText[m_pLines[line].m_iOffset];
}

const char* LTransText::LineNamePointer(int line) const
{
    return ValidLine(line) ? m_pLines[line].m_szName : "";
}

std::uint16_t LTransText::GetLineCode(int line) const
{
    return ValidLine(line) ? m_pLines[line].m_wCode : static_cast<std::uint16_t>(ecNull);
}

int LTransText::GetLineLength(int line) const
{
    return ValidLine(line) ? m_pLines[line].m_wLen : 0;
}

bool LTransText::GetLineName(int line, char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0) {
        // Without a usable buffer, the call only reports whether the line exists.
        return ValidLine(line);
    }
    buffer[0] = '\0';
    return ValidLine(line) && CopyNameIfItFits(m_pLines[line].m_szName, buffer, size);
}

int LTransText::GetLinePage(int line) const
{
    return ValidLine(line) ? m_pLines[line].m_iPage : -1;
}

int LTransText::GetLinePageName(int line, char* buffer, int size) const
{
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
    if (!ValidLine(line)) {
        return -1;
    }
    // The page index comes back even when no name is copied, and it is -1 for a line appended
    // before any page was opened.
    int page = m_pLines[line].m_iPage;
    if (ValidPage(page) && buffer != nullptr && size > 0) {
        std::strncpy(buffer, m_pPages[page].m_szName, size - 1);
        buffer[size - 1] = '\0';
    }
    return page;
}

int LTransText::GetLineInPage(int line) const
{
    if (!ValidLine(line) || !ValidPage(m_pLines[line].m_iPage)) {
        return -1;
    }
    return line - m_pPages[m_pLines[line].m_iPage].m_iLine1;
}

std::uint16_t LTransText::GetLineFlags(int line) const
{
    return ValidLine(line) ? m_pLines[line].m_wFlags : 0;
}

std::uint16_t LTransText::ChangeLineFlags(int line, std::uint16_t set, std::uint16_t clear)
{
    if (!ValidLine(line)) {
        return 0;
    }
    std::uint16_t& flags = m_pLines[line].m_wFlags;
    // The set bits are applied before the clear bits, so a bit in both comes out cleared. For
    // example, flags 0x0400 with set and clear both 0x0100 stay 0x0400.
    flags = static_cast<std::uint16_t>((flags | set) & ~clear);
    return flags;
}

bool LTransText::AllLinesReceived()
{
    // Once every line has been seen as received, the answer is cached and stays true until Clear,
    // even if lines are added later.
    if (m_bAllReceived) {
        return true;
    }
    for (int line = 0; line < m_iLineLen; ++line) {
        if (m_pLines[line].m_wCode != ecReceived) {
            return false;
        }
    }
    m_bAllReceived = 1;
    return true;
}

std::size_t LTransText::AllocatedBytes() const
{
    // This counts capacities rather than lengths, so it includes the spare room that ShrinkToFit
    // releases.
    return static_cast<std::size_t>(m_iPageMax) * sizeof(LTransPage) +
           static_cast<std::size_t>(m_iLineMax) * sizeof(LTransLine) + static_cast<std::size_t>(m_iTextMax);
}

std::string LTransText::DumpText() const
{
    std::string out;
    auto field = [&out](const char* label, const std::string& value) {
        out += label;
        out += value;
        out += '\n';
    };
    field("  m_iPageLen =", std::to_string(m_iPageLen));
    field("  m_iLineLen =", std::to_string(m_iLineLen));
    field("  m_iTextLen =", std::to_string(m_iTextLen));
    for (int page = 0; page < m_iPageLen; ++page) {
        field("  Page[", std::to_string(page) + "]");
        field("    m_szName =", m_pPages[page].m_szName);
        field("    m_iLine1 =", std::to_string(m_pPages[page].m_iLine1));
        field("    m_iLine2 =", std::to_string(m_pPages[page].m_iLine2));
    }
    for (int line = 0; line < m_iLineLen; ++line) {
        const LTransLine& record = m_pLines[line];
        field("  Line[", std::to_string(line) + "]");
        field("    m_szName  =", record.m_szName);
        field("    m_iOffset =", std::to_string(record.m_iOffset));
        field("    m_wLen    =", std::to_string(record.m_wLen));
        field("    m_iPage   =", std::to_string(record.m_iPage));
        if (const char* text = LineTextPointer(line)) {
            field("    pText     = '", std::string(text, record.m_wLen) + "'");
        }
        field("    m_wCode  =", CodeName(record.m_wCode));
    }
    return out;
}

void LTransText::Dump() const
{
    // The method returns before building the listing, so a trace that is off costs no formatting.
    if (!LTrace::IsOn()) {
        return;
    }
    LTraceScope scope("LTransText::Dump");
    LTrace::Write(DumpText());
}
