/*
 * Provides a scripted transcript importer for the reader tests. Helper calls append line,
 * page-break, header and footer nodes, and GetNextLine replays them from a cursor that BeginLines
 * resets. Text is copied into caller buffers with truncation, and the timing outputs are filled
 * only for line nodes. Blank lines are skipped while the show-blank-lines mode is non-zero. Videos
 * are replayed the same way through BeginVideos and GetNextVideo. Only SetShowBlankLines and
 * BeginLines are recorded in m_calls, so tests can check their order. A locator maps video names
 * into the sample folder.
 */
#pragma once

#include "control/CLocateVideoDlgIntf.h"
#include "formats/FakeTranscriptImporter.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kaptest {

// The fake importer with timed lines, absolute line numbers and a video list, as the transcript reader and
// the video sync file writer read them. It records the walk operations it is asked for.
class TimedTranscriptImporter : public FakeTranscriptImporter {
public:
    // One replayed walk item. iAbsNum stays -1 for every node that Line did not add, and bEmpty
    // marks a blank line.
    struct SNode {
        int iKind = FETCH_LINE;
        std::string szText;
        std::string szNumber;
        int iMs = 0;
        int iAbsNum = -1;
        bool bEmpty = false;
    };
    struct SVideo {
        std::string szPath;
        int iStartMs = 0;
        int iDurationMs = 0;
        int iStartLine = 0;
        int iEndLine = 0;
    };

    std::vector<SNode> m_nodes;  // the walk's first node, which GetNextLine never returns, is not here
    std::vector<SVideo> m_videos;
    std::vector<std::string> m_calls;

    // Absolute numbers come from m_absolute, counting from 0 across every Line call, blank ones
    // included; in TwoPages the four lines get 0, 1, 2 and 3.
    void Line(const std::string& number, const std::string& text, int ms = 0, bool empty = false)
    {
        m_nodes.push_back({FETCH_LINE, text, number, ms, m_absolute++, empty});
    }
    // Page breaks, headers and footers take the default absolute number -1 and do not advance
    // m_absolute.
    void PageBreak(const std::string& number) { m_nodes.push_back({FETCH_PAGE_BREAK, "", number}); }
    void Header(const std::string& text, const std::string& number = "") { Add(FETCH_HEADER, text, number); }
    void Footer(const std::string& text, const std::string& number = "") { Add(FETCH_FOOTER, text, number); }

    // Counts only the nodes added by Line, blank ones included, so headers, footers and page
    // breaks are left out.
    int GetLineCount() const override { return m_absolute; }
    void SetShowBlankLines(int mode) override
    {
        m_calls.push_back("SetShowBlankLines " + std::to_string(mode));
        FakeTranscriptImporter::SetShowBlankLines(mode);
    }
    void BeginLines() override
    {
        m_calls.push_back("BeginLines");
        m_cursor = 0;
    }
    int GetNextLine(char* text, int textLength, char* number, int numberLength, char* timeStamp,
                    int timeStampLength, bool* fakeTime, int* ms, int* confidence,
                    int* absoluteNumber) override
    {
        // Blank nodes are passed over only while the mode is non-zero; with mode 0 they come back
        // as ordinary empty lines.
        while (m_cursor < m_nodes.size() && m_nodes[m_cursor].bEmpty && GetShowBlankLines() != 0) {
            ++m_cursor;
        }
        if (m_cursor >= m_nodes.size()) {
            return FETCH_NO_MORE_LINES;
        }
        const SNode& node = m_nodes[m_cursor++];
        Put(number, numberLength, node.szNumber);
        Put(text, textLength, node.szText);
        Put(timeStamp, timeStampLength, "");
        // For headers, footers and page breaks the time, confidence and absolute-number outputs
        // are left untouched, so callers keep whatever those variables held before.
        if (node.iKind == FETCH_LINE) {
            Set(fakeTime, false);
            Set(ms, node.iMs);
            Set(confidence, -1);
            Set(absoluteNumber, node.iAbsNum);
        }
        return node.iKind;
    }
    void BeginVideos() override { m_videoCursor = 0; }
    int GetNextVideo(char* path, int pathLength, int* startMs, int* durationMs, int* startLine,
                     int* endLine) override
    {
        if (m_videoCursor >= m_videos.size()) {
            return FETCH_NO_MORE_VIDEOS;
        }
        const SVideo& video = m_videos[m_videoCursor++];
        Put(path, pathLength, video.szPath);
        Set(startMs, video.iStartMs);
        Set(durationMs, video.iDurationMs);
        Set(startLine, video.iStartLine);
        Set(endLine, video.iEndLine);
        return FETCH_VIDEO;
    }

private:
    void Add(int kind, const std::string& text, const std::string& number)
    {
        m_nodes.push_back({kind, text, number});
    }
    // Copies at most length-1 characters and always terminates the result; a 25-character number
    // put into a 20-byte buffer comes out as 19 characters. A null buffer or a non-positive length
    // writes nothing.
    static void Put(char* buffer, int length, const std::string& value)
    {
        if (buffer == nullptr || length <= 0) {
            return;
        }
        std::size_t count = std::min(value.size(), static_cast<std::size_t>(length - 1));
        std::memcpy(buffer, value.data(), count);
        buffer[count] = '\0';
    }
    template <typename T>
    static void Set(T* target, T value)
    {
        if (target != nullptr) {
            *target = value;
        }
    }

    int m_absolute = 0;
    std::size_t m_cursor = 0;
    std::size_t m_videoCursor = 0;
};

// Finds the video files that the bundled samples name in the sample folder.
class SampleVideoLocator : public CLocateVideoDlgIntf {
public:
    // Rewrites the given name as a sample-folder path and always reports success, so imports never
    // stop to ask for a video.
    bool LocateVideo(std::string& path) override
    {
        path = SamplePath(path);
        return true;
    }
};

}  // namespace kaptest
