#pragma once

#include "formats/ITranscriptReader.h"

#include <cstdio>
#include <string>
#include <vector>

class ILogger;
class ITranscriptImporter;
class CVideoCollection;
class CVideoStat;

// Writes the video sync file (.vid): for every video of a transcript the line where it starts, the number of
// lines it covers and the time into the video of each of those lines. Binary, little-endian, no padding.
class CDotVid {
public:
    static constexpr char kMagic[11] = {'V', 'I', 'D', 'E', 'O', 'S', 'Y', 'N', 'C', '1', '\0'};
    static constexpr int kVersion = 1;
    static constexpr int kFirstBatch = 8000;
    static constexpr std::size_t kLabelField = 80;
    static constexpr std::size_t kPathField = 200;

    explicit CDotVid(ILogger* logger);  // may be null: nothing is logged
    virtual ~CDotVid() = default;

    // True when the file was written completely. No file is made when there is no video; a file whose
    // writing failed is removed.
    bool Write(const std::string& path, const std::vector<SLineStat>& lines,
               const std::vector<SPageStat>& pages, CVideoCollection& videos, int offsetMs);
    // Reads the figures through a transcript reader over the importer and writes them. True when the file was
    // written or the transcript has no video to write; false when writing failed.
    bool WriteFromImporter(const std::string& path, ITranscriptImporter& importer);

private:
    void WriteHeader(std::FILE* file, const std::string& path, const std::vector<SPageStat>& pages,
                     int videoCount);
    void WriteVideo(std::FILE* file, const CVideoStat& video, const std::vector<SLineStat>& lines,
                    int offsetMs);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    ILogger* m_pLogger;
};

// Time codes of lines first..first+count-1: the line's time less the base time; in the first 8000 each is
// raised above the one before (0 before the first), after that each is at least 1. Values are held to 32
// bits.
std::vector<std::int32_t> VideoTimeCodes(const std::vector<SLineStat>& lines, int first, int count,
                                         long long baseMs);
