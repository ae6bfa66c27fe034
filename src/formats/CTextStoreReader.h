#pragma once

#include "formats/ITranscriptReader.h"

#include <string>
#include <vector>

class LTransAppender;

// Sequential reading of a text store filled by an appender, so that the transcript's text is read out of the
// import result once: body lines and page breaks come out as the importer's reading gave them to the
// appender, names and labels whole. Header and footer lines, which the store holds padded and without their
// kind, are not read; nor are absolute line numbers or timings, which it does not hold.
class CTextStoreReader : public ITranscriptReader {
public:
    // The appender and its store must outlive the reader; the store was filled in blankLineMode.
    CTextStoreReader(const LTransAppender& lines, int blankLineMode);
    virtual ~CTextStoreReader() = default;

    int GetTranscriptLineCount() override;
    // Another blank-line mode would need another reading of the import result: the reader then reads nothing.
    bool Restart(int blankLineMode) override;
    bool ReadNextLine(std::string& text) override;
    bool ReadNextItem(int& kind, std::string& text, std::string& name, int& absoluteLine) override;
    bool GetMappedLineText(int line, std::string& text) override;
    bool ReadVideoStatistics(std::vector<SPageStat>& pages, std::vector<SLineStat>& lines,
                             CVideoCollection& videos) override;

private:
    std::string LineText(int storeLine) const;

    const LTransAppender& m_lines;
    int m_iBlankLineMode;
    bool m_bReadable = true;
    int m_iNextLine = 0;  // the store line read next
    int m_iPage = 0;      // the store page whose closing break is read next
};
