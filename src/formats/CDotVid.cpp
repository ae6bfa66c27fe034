/*
 * Writes the binary video sync file. The header holds the magic, the version, the page count with
 * one byte per page, and the video count. Then each video gets a fixed-width label and path, its
 * start line and line count, one time code per line and an end code. Every integer goes out as 32
 * bits, low byte first, whatever the host's byte order. Write opens the file, writes the header
 * and then each video from the collection's stat iterator, and removes the file when any step
 * failed; WriteFromImporter first gathers the figures through CImporterTextReader.
 */
#include "formats/CDotVid.h"

#include "control/ILogger.h"
#include "formats/CImporterTextReader.h"
#include "transcript/CVideoCollection.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Saturates rather than wraps: 3000000000 gives 2147483647, and a value below the 32-bit minimum
// gives the minimum.
std::int32_t Clamp32(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

void AppendInt32(std::string& bytes, std::int32_t value)
{
    // Shifting the unsigned bits emits the low byte first on any host, so 0x01020304 is written as
    // 04 03 02 01.
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// The value cut to leave room for at least one terminating zero, then zeros to the field's width.
void AppendField(std::string& bytes, const char* value, std::size_t width)
{
    // Width must be at least 1; an 85-character label in the 80-byte field keeps 79 characters and
    // gets one zero.
    std::size_t length = std::min(std::strlen(value), width - 1);
    bytes.append(value, length);
    bytes.append(width - length, '\0');
}

void Put(std::FILE* file, const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), file);
}

}  // namespace

std::vector<std::int32_t> VideoTimeCodes(const std::vector<SLineStat>& lines, int first, int count,
                                         long long baseMs)
{
    std::vector<std::int32_t> codes;
    codes.reserve(count);
    long long previous = 0;
    // With baseMs 1000 and line times 1000, 1000, 1500, the raw codes 0, 0, 500 become 1, 2, 500
    // in the first batch; past the batch each code is only raised to 1.
    for (int i = 0; i < count; ++i) {
        long long code = lines[first + i].iMs - baseMs;
        if (i < CDotVid::kFirstBatch) {
            code = std::max(code, previous + 1);
        } else {
            code = std::max(code, 1LL);
        }
        codes.push_back(Clamp32(code));
        previous = codes.back();
    }
    return codes;
}

CDotVid::CDotVid(ILogger* logger) : m_pLogger(logger) {}

void CDotVid::Log(const char* format, ...)
{
    if (m_pLogger == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    m_pLogger->Log("CDotVid", format, args);
    va_end(args);
}

bool CDotVid::Write(const std::string& path, const std::vector<SLineStat>& lines,
                    const std::vector<SPageStat>& pages, CVideoCollection& videos, int offsetMs)
{
    Log("Write()");
    if (videos.GetVideoCount() == 0) {
        Log("No videos to write");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Log("Can't open output file");
        return false;
    }
    bool written = true;
    // A bad_alloc from the growing byte strings or the time code vector ends the writing here, and
    // the file is still closed and removed below.
    try {
        WriteHeader(file, path, pages, videos.GetVideoCount());
        videos.ResetStatIterator();
        while (const CVideoStat* video = videos.GetNextStat()) {
            WriteVideo(file, *video, lines, offsetMs);
        }
    } catch (const std::bad_alloc&) {
        Log("Can't set length of timecodes");
        written = false;
    }
    written = !std::ferror(file) && written;
    // fclose runs even after an error, so the handle is always released; a failure while flushing
    // at close also counts as a failed write.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        Log("Failed to write %s; the incomplete file is removed", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    Log("Closed .vid file");
    return true;
}

void CDotVid::WriteHeader(std::FILE* file, const std::string& path, const std::vector<SPageStat>& pages,
                          int videoCount)
{
    Put(file, std::string(kMagic, sizeof kMagic));
    Log("Opened video file %s and written header", path.c_str());
    std::string bytes;
    AppendInt32(bytes, kVersion);
    AppendInt32(bytes, static_cast<std::int32_t>(pages.size()));
    for (const SPageStat& page : pages) {
        // Only the low 8 bits of each page's line count are stored.
        bytes.push_back(static_cast<char>(page.iLines & 0xFF));
    }
    AppendInt32(bytes, videoCount);
    Put(file, bytes);
    Log("There are %d video files", videoCount);
}

// The line range is held to the counted lines, so that the record's line count always matches the time
// codes that follow it.
void CDotVid::WriteVideo(std::FILE* file, const CVideoStat& video, const std::vector<SLineStat>& lines,
                         int offsetMs)
{
    auto lineCount = static_cast<long long>(lines.size());
    auto first = static_cast<int>(std::clamp<long long>(video.m_iStartLine, 0, lineCount));
    auto count = static_cast<int>(std::clamp<long long>(video.m_iLines, 0, lineCount - first));
    if (first != video.m_iStartLine || count != video.m_iLines) {
        Log("Video %s covers lines %d to %d beyond the %d lines of the transcript; writing lines %d to %d",
            video.m_szFileName, video.m_iStartLine,
            static_cast<int>(static_cast<long long>(video.m_iStartLine) + video.m_iLines - 1),
            static_cast<int>(lineCount), first, first + count - 1);
    }
    std::string bytes;
    AppendField(bytes, video.m_szFileName, kLabelField);
    AppendField(bytes, video.m_szPathNoDrive, kPathField);
    Log("Wrote label '%s' and path '%s'", video.m_szFileName, video.m_szPathNoDrive);
    AppendInt32(bytes, first);
    AppendInt32(bytes, count);
    Log("Start-line=%d, no. lines=%d", first, count);
    // Summed in 64 bits so the offset plus the start time cannot overflow before each line's time
    // is reduced by it.
    long long baseMs = static_cast<long long>(offsetMs) + video.m_iStartMs;
    Log("video start offset is %d", Clamp32(baseMs));
    Put(file, bytes);

    std::vector<std::int32_t> codes = VideoTimeCodes(lines, first, count, baseMs);
    bytes.clear();
    for (std::int32_t code : codes) {
        AppendInt32(bytes, code);
    }
    Put(file, bytes);
    Log("Wrote first batch of timecode (%d bytes)", 4 * std::min(count, kFirstBatch));
    if (count > kFirstBatch) {
        Log("Wrote second batch of timecodes");
    }
    // The end code is the video's length, end less start, without the file offset.
    std::int32_t endCode = Clamp32(static_cast<long long>(video.m_iEndMs) - video.m_iStartMs);
    bytes.clear();
    AppendInt32(bytes, endCode);
    Put(file, bytes);
    Log("Wrote the end timecode %d", endCode);
}

bool CDotVid::WriteFromImporter(const std::string& path, ITranscriptImporter& importer)
{
    CVideoCollection videos(m_pLogger);
    std::vector<SPageStat> pages;
    std::vector<SLineStat> lines;
    Log("Construct Page and Line statistics");
    CImporterTextReader reader(&importer, m_pLogger);
    reader.ReadVideoStatistics(pages, lines, videos);
    bool written = Write(path, lines, pages, videos, 0);
    // Write returns false when there is no video, and this method reports that case as success.
    return written || videos.GetVideoCount() == 0;
}
