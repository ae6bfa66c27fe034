/*
 * Reads an import result through ITranscriptImporter's pull calls. ReadNextLine and ReadNextItem
 * share ReadItem, which keeps fetching until it meets an item kind the caller wants or reaches the
 * end. Restart rewinds the importer's lines and sets its blank-line mode. ReadVideoStatistics
 * first reads the importer's videos into the collection and then walks the lines once, placing
 * each video on a line by its start time. Each public method returns false or 0 when the importer
 * is null.
 */
#include "formats/CImporterTextReader.h"

#include "control/ILogger.h"
#include "control/ITranscriptImporter.h"
#include "transcript/CVideoCollection.h"

#include <cstdarg>

namespace {

// The blank-line mode set while the video, line and page figures are gathered.
constexpr int kBlankLinesSkipped = 2;

}  // namespace

CImporterTextReader::CImporterTextReader(ITranscriptImporter* importer, ILogger* logger)
    : m_pImporter(importer), m_pLogger(logger)
{
}

void CImporterTextReader::Log(const char* format, ...)
{
    if (m_pLogger == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    m_pLogger->Log("CImporterTextReader", format, args);
    va_end(args);
}

int CImporterTextReader::GetTranscriptLineCount()
{
    return m_pImporter != nullptr ? m_pImporter->GetLineCount() : 0;
}

bool CImporterTextReader::Restart(int blankLineMode)
{
    if (m_pImporter == nullptr) {
        return false;
    }
    // Rewinds the importer's line position, then applies the blank-line mode for the reads that
    // follow.
    m_pImporter->BeginLines();
    m_pImporter->SetShowBlankLines(blankLineMode);
    return true;
}

bool CImporterTextReader::ReadNextLine(std::string& text)
{
    // ReadItem with everyKind false skips breaks, headers and footers, so each call returns the
    // next body line; the kind, name and absolute line are discarded.
    int kind = 0;
    std::string name;
    int absoluteLine = -1;
    return ReadItem(false, kind, text, name, absoluteLine);
}

bool CImporterTextReader::ReadNextItem(int& kind, std::string& text, std::string& name, int& absoluteLine)
{
    return ReadItem(true, kind, text, name, absoluteLine);
}

// Lines always; page breaks, headers and footers only when every kind was asked for.
bool CImporterTextReader::ReadItem(bool everyKind, int& kind, std::string& text, std::string& name,
                                   int& absoluteLine)
{
    if (m_pImporter == nullptr) {
        return false;
    }
    char textBuffer[kTextBuffer];
    char numberBuffer[kNumberBuffer];
    for (;;) {
        // Cleared before each fetch, so a fetch that fills neither buffer yields empty strings
        // rather than the previous item's text.
        textBuffer[0] = numberBuffer[0] = '\0';
        int absolute = -1;
        int result =
            m_pImporter->GetNextLine(textBuffer, sizeof textBuffer, numberBuffer, sizeof numberBuffer,
                                     nullptr, 0, nullptr, nullptr, nullptr, &absolute);
        switch (result) {
            case FETCH_NO_MORE_LINES:
                return false;
            case FETCH_LINE:
                kind = ITEM_LINE;
                break;
            case FETCH_PAGE_BREAK:
                kind = ITEM_PAGE_BREAK;
                break;
            case FETCH_HEADER:
                kind = ITEM_HEADER;
                break;
            case FETCH_FOOTER:
                kind = ITEM_FOOTER;
                break;
            // Any other fetch result is skipped; the loop ends only at the end of the lines or on
            // an item it returns.
            default:
                continue;
        }
        if (kind != ITEM_LINE && !everyKind) {
            continue;
        }
        // A page break carries no text. Its name, and the name of a header or footer, comes from
        // the number buffer, and only body lines keep an absolute line.
        text = kind == ITEM_PAGE_BREAK ? "" : textBuffer;
        name = numberBuffer;
        absoluteLine = kind == ITEM_LINE ? absolute : -1;
        return true;
    }
}

bool CImporterTextReader::GetMappedLineText(int, std::string&)
{
    return false;
}

bool CImporterTextReader::ReadVideoStatistics(std::vector<SPageStat>& pages, std::vector<SLineStat>& lines,
                                              CVideoCollection& videos)
{
    pages.clear();
    lines.clear();
    if (m_pImporter == nullptr) {
        return false;
    }
    m_pImporter->SetShowBlankLines(kBlankLinesSkipped);
    // The videos must be read first, because the line walk below places them by their start times.
    ReadVideos(videos);
    ReadLineAndPageStatistics(pages, lines, videos);
    return true;
}

void CImporterTextReader::ReadVideos(CVideoCollection& videos)
{
    Log("Fill in video statistics");
    m_pImporter->BeginVideos();
    int number = 0;
    Log("Retrieving video number %d", number);
    for (;;) {
        char path[kVideoPathBuffer] = "";
        int startMs = 0, durationMs = 0, startLine = 0, endLine = 0;
        int result =
            m_pImporter->GetNextVideo(path, sizeof path, &startMs, &durationMs, &startLine, &endLine);
        if (result != FETCH_VIDEO) {
            break;
        }
        Log("The transcript importer has another video for us.  Path = %s; Start Time = %dms; Duration = %dms; Start Line Number = %d; End Line Number = %d",
            path, startMs, durationMs, startLine, endLine);
        videos.SetVideoStats(path, startMs, static_cast<int>(static_cast<long long>(startMs) + durationMs),
                             startLine, static_cast<int>(static_cast<long long>(endLine) - startLine + 1),
                             true);
        Log("Retrieving video number %d", ++number);
    }
    Log("No more videos");
    Log("No more videos to read");
}

CVideoStat* CImporterTextReader::NextVideo(CVideoCollection& videos)
{
    CVideoStat* video = videos.GetNextStat();
    if (video != nullptr) {
        Log("Got a video that starts at %dms", video->m_iStartMs);
    }
    return video;
}

// Walks the lines once: records each line's time and name and each page's line count, and places every video
// on the first line whose time reaches its start, which also fixes the previous video's length in lines.
void CImporterTextReader::ReadLineAndPageStatistics(std::vector<SPageStat>& pages,
                                                    std::vector<SLineStat>& lines, CVideoCollection& videos)
{
    Log("Fill in line and page statistics");
    m_pImporter->BeginLines();
    int lineIndex = 0;
    int linesOnPage = 0;
    // The walk starts at the first video. At most one video is placed per line, so a second video
    // whose start is already reached waits for the next line.
    videos.ResetStatIterator();
    CVideoStat* current = NextVideo(videos);
    CVideoStat* previous = nullptr;
    for (;;) {
        char text[kTextBuffer], number[kStatNumberBuffer], timeStamp[kTimeStampBuffer];
        number[0] = '\0';
        bool fakeTime = false;
        int ms = 0;
        int result = m_pImporter->GetNextLine(text, sizeof text, number, sizeof number, timeStamp,
                                              sizeof timeStamp, &fakeTime, &ms);
        if (result == FETCH_NO_MORE_LINES) {
            break;
        }
        if (result == FETCH_PAGE_BREAK) {
            // A break before any body line makes no page; otherwise the lines counted since the
            // last break form a page named with the number this break fetch returned.
            if (lineIndex > 0) {
                pages.push_back({linesOnPage, std::string(number).substr(0, kPageNameLength)});
            }
            linesOnPage = 0;
            continue;
        }
        if (result != FETCH_LINE) {
            continue;
        }
        // Line names are cut to 16 characters, and page names above to 15.
        lines.push_back({ms, std::string(number).substr(0, kLineNameLength)});
        ++linesOnPage;
        if (current != nullptr && ms >= current->m_iStartMs) {
            Log("Video %s starts at (or near) line %d", current->m_szFileName, lineIndex);
            current->m_iStartLine = lineIndex;
            if (previous != nullptr) {
                previous->m_iLines = lineIndex - previous->m_iStartLine;
            }
            previous = current;
            current = NextVideo(videos);
        }
        ++lineIndex;
    }
    // The last placed video runs to the end of the lines; a video that no line reached is not
    // changed here.
    if (previous != nullptr) {
        previous->m_iLines = lineIndex - previous->m_iStartLine;
        Log("Writing video length-in-lines = %d (nLines = %d)", previous->m_iLines, lineIndex);
    }
}
