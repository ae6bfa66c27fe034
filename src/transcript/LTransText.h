#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Text states of a line.
enum ELineTextCode : std::uint16_t { ecNull = 0, ecRequired = 1, ecRequested = 2, ecReceived = 3 };

// Line flags this system sets.
enum ELineFlag : std::uint16_t { lfMarked = 0x0100, lfHeaderFooter = 0x0400 };

// Names of pages and lines hold at most this many characters.
constexpr int kTransNameLength = 7;

struct LTransPage {
    char m_szName[kTransNameLength + 1] = {};
    std::int32_t m_iLine1 = 0;
    std::int32_t m_iLine2 = 0;
    std::uint16_t m_wFlags = 0;
};

struct LTransLine {
    char m_szName[kTransNameLength + 1] = {};
    std::uint16_t m_wLen = 0;
    std::uint16_t m_wCode = ecNull;
    std::uint16_t m_wFlags = 0;
    std::int32_t m_iPage = 0;
    std::int32_t m_iOffset = -1;
};

// The displayable text of one transcript: pages, numbered lines, and one shared character buffer that holds
// every line's text followed by a zero. Pages and lines are appended in transcript order; out-of-range
// indexes never fault. The three arrays grow by doubling from 32 pages, 1000 lines and 32000 bytes.
class LTransText {
public:
    static constexpr int kInitialPages = 32;
    static constexpr int kInitialLines = 1000;
    static constexpr int kInitialText = 32000;
    static constexpr int kMaxLineLength = 0xFFFF;  // longer texts are cut, m_wLen is 16 bits

    LTransText() = default;
    ~LTransText();
    LTransText(const LTransText&) = delete;
    LTransText& operator=(const LTransText&) = delete;

    void Clear();
    // Gives back the records and bytes allocated beyond those in use, once a transcript is complete; later
    // appends grow the arrays again.
    void ShrinkToFit();

    int AppendPage(const char* name, int lineCount = 0);
    bool SetPageName(int page, const char* name);
    bool GetPageName(int page, char* buffer, int size) const;
    bool GetPageLines(int page, int& first, int& last) const;
    int GetPageCount() const { return m_iPageLen; }

    int AppendLine(const char* name, const char* text);
    bool SetLineName(int line, const char* name);
    bool SetLineText(int line, const char* text);
    int GetLineText(int line, char* buffer, int size) const;
    int GetLineLength(int line) const;
    bool GetLineName(int line, char* buffer, int size) const;
    int GetLinePage(int line) const;
    int GetLinePageName(int line, char* buffer, int size) const;
    int GetLineInPage(int line) const;
    std::uint16_t GetLineFlags(int line) const;
    std::uint16_t ChangeLineFlags(int line, std::uint16_t set, std::uint16_t clear);
    int GetLineCount() const { return m_iLineLen; }
    bool AllLinesReceived();

    // Direct views for readers that walk the whole store (drawing, the word index).
    const char* LineTextPointer(int line) const;  // null when the line has no text
    const char* LineNamePointer(int line) const;  // "" out of range
    std::uint16_t GetLineCode(int line) const;

    int GetPageCapacity() const { return m_iPageMax; }
    int GetLineCapacity() const { return m_iLineMax; }
    int GetTextCapacity() const { return m_iTextMax; }
    int GetTextLength() const { return m_iTextLen; }
    std::size_t AllocatedBytes() const;

    std::string DumpText() const;  // the listing that Dump writes
    void Dump() const;             // writes the listing to the diagnostic trace when it is on

private:
    bool ValidPage(int page) const { return page >= 0 && page < m_iPageLen; }
    bool ValidLine(int line) const { return line >= 0 && line < m_iLineLen; }
    void ReservePages(int need);
    void ReserveLines(int need);
    void ReserveText(int need);
    void ClaimLineForPages(int line);
    bool InsertTextSpace(int line, int position, int bytes);
    bool RemoveTextSpace(int line, int position, int bytes);

    std::unique_ptr<LTransPage[]> m_pPages;
    std::int32_t m_iPageLen = 0;
    std::int32_t m_iPageMax = 0;
    std::unique_ptr<LTransLine[]> m_pLines;
    std::int32_t m_iLineLen = 0;
    std::int32_t m_iLineMax = 0;
    std::unique_ptr<char[]> m_pText;
    std::int32_t m_iTextLen = 0;
    std::int32_t m_iTextMax = 0;
    std::uint8_t m_bFrameworkFlag1 = 0;
    std::uint8_t m_bFrameworkFlag2 = 0;
    std::uint8_t m_bAllReceived = 0;
    // Highest line index any page range reaches; a line beyond it lies in no page's range, which spares
    // SetLineName its search through the pages while a transcript is appended.
    std::int32_t m_iHighestPageLine = -1;
};
