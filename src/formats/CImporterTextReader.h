#pragma once

#include "formats/ITranscriptReader.h"

#include <string>
#include <vector>

class ITranscriptImporter;
class ILogger;
class CVideoStat;

// Sequential reading of an import result through the importer's reading operations: body lines, page
// breaks, headers and footers, and the video, line and page figures of the video sync file.
class CImporterTextReader : public ITranscriptReader {
public:
    static constexpr int kTextBuffer = 260;
    static constexpr int kNumberBuffer = 20;
    static constexpr int kStatNumberBuffer = 32;
    static constexpr int kTimeStampBuffer = 16;
    static constexpr int kVideoPathBuffer = 260;
    static constexpr std::size_t kPageNameLength = 15;
    static constexpr std::size_t kLineNameLength = 16;

    // Neither is owned; the importer must outlive the reader. Either may be null.
    CImporterTextReader(ITranscriptImporter* importer, ILogger* logger);
    virtual ~CImporterTextReader() = default;

    int GetTranscriptLineCount() override;
    bool Restart(int blankLineMode) override;
    bool ReadNextLine(std::string& text) override;
    bool ReadNextItem(int& kind, std::string& text, std::string& name, int& absoluteLine) override;
    bool GetMappedLineText(int line, std::string& text) override;
    bool ReadVideoStatistics(std::vector<SPageStat>& pages, std::vector<SLineStat>& lines,
                             CVideoCollection& videos) override;

private:
    bool ReadItem(bool everyKind, int& kind, std::string& text, std::string& name, int& absoluteLine);
    void ReadVideos(CVideoCollection& videos);
    void ReadLineAndPageStatistics(std::vector<SPageStat>& pages, std::vector<SLineStat>& lines,
                                   CVideoCollection& videos);
    CVideoStat* NextVideo(CVideoCollection& videos);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    ITranscriptImporter* m_pImporter;
    ILogger* m_pLogger;
};
