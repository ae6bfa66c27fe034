#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CVideoCollection;

// Kinds of item that ReadNextItem returns.
enum ETranscriptItem { ITEM_LINE = 0, ITEM_PAGE_BREAK = 1, ITEM_HEADER = 2, ITEM_FOOTER = 3 };

// Per-page and per-line figures gathered for the video sync file.
struct SPageStat {
    std::int32_t iLines = 0;
    std::string szName;  // at most 15 characters
};
struct SLineStat {
    std::int32_t iMs = 0;
    std::string szName;  // at most 16 characters
};

// Sequential reading of a transcript as body lines, page breaks, headers and footers.
class ITranscriptReader {
public:
    virtual int GetTranscriptLineCount() = 0;
    virtual bool Restart(int blankLineMode) = 0;
    virtual bool ReadNextLine(std::string& text) = 0;
    virtual bool ReadNextItem(int& kind, std::string& text, std::string& name, int& absoluteLine) = 0;
    virtual bool GetMappedLineText(int line, std::string& text) = 0;
    virtual bool ReadVideoStatistics(std::vector<SPageStat>& pages, std::vector<SLineStat>& lines,
                                     CVideoCollection& videos) = 0;

protected:
    ~ITranscriptReader() = default;
};
