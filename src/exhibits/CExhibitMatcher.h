#pragma once

#include "exhibits/CSearchNameIndex.h"

#include <cstdint>
#include <string>
#include <vector>

class CExhibit;
class CExhibitListIntf;
class ILogger;
class ITranscriptReader;

// Where one transcript body line starts in the matcher's buffer.
struct SLineInfo {
    std::int32_t start = 0;  // offset of the line's first character
    std::int32_t page = 0;   // page breaks read before the line
    char name[12] = {};      // the line's printed number
};

// One exhibit name as it is searched for.
struct SearchName {
    std::string name;  // lower case
    std::int32_t length = 0;
    std::int32_t nonSpaceCount = 0;
    CExhibit* exhibit = nullptr;
};

// Finds every mention of every exhibit name in the transcript's body text. The text is kept as one flat
// lower-cased buffer with the lines separated by single spaces, so a name that wraps over a line end is
// found.
class CExhibitMatcher {
public:
    // Texts longer than maxBufferBytes are refused like a failed allocation: hits address the text with
    // 32-bit offsets.
    static constexpr std::size_t kMaxBufferBytes = 0x7fffffff;
    explicit CExhibitMatcher(ILogger* logger, std::size_t maxBufferBytes = kMaxBufferBytes);
    ~CExhibitMatcher();
    CExhibitMatcher(const CExhibitMatcher&) = delete;
    CExhibitMatcher& operator=(const CExhibitMatcher&) = delete;

    // False only when the text could not be held (the matcher then keeps no text and finds nothing).
    bool LoadTranscriptText(ITranscriptReader& reader, int mode);
    bool MatchExhibits(CExhibitListIntf& exhibits);

    // The loaded text (lower case, with the leading space) and what the matcher knows about its lines.
    std::string GetText() const;
    const std::vector<SLineInfo>& GetLines() const { return m_lines; }
    const std::vector<std::string>& GetPageLabels() const { return m_pageLabels; }
    const std::vector<SearchName>& GetSearchNames() const { return m_searchNames; }
    const std::string& GetStartingCharacters() const { return m_szStartChars; }

private:
    std::size_t CountFirstPass(ITranscriptReader& reader, int mode);
    bool Allocate(std::size_t bufferSize, std::size_t lineCount);
    void ReadSecondPass(ITranscriptReader& reader, int mode);
    bool AppendLine(std::size_t ordinal, const std::string& text, const std::string& name, std::int32_t page);
    void CopyWords(const std::string& text, std::size_t lineStart, std::size_t capacity);
    void FinishBuffer();
    void AddSearchName(const std::string& name, CExhibit& exhibit);
    void RecordHit(std::size_t p, const SearchName& name, std::size_t& lineCursor);
    int FindMatches();
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    ILogger* m_pLogger = nullptr;
    std::size_t m_iMaxBufferBytes = kMaxBufferBytes;
    std::vector<char> m_buffer;  // zero-terminated once loaded; empty when nothing could be held
    std::size_t m_iUsed = 0;
    std::size_t m_iLineCount = 0;  // lines counted in the first pass (slots in m_lines)
    std::vector<SLineInfo> m_lines;
    std::size_t m_iLinesFilled = 0;  // slots written by the second pass
    std::vector<std::string> m_pageLabels;
    std::vector<SearchName> m_searchNames;
    std::string m_szStartChars;
    bool m_startChar[256] = {};
    CSearchNameIndex m_index;
};
