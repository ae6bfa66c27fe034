#pragma once

#include "exhibits/CTranscriptLineSegment.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class IEXEApp;
class ISegmentPane;

// The hyperlink segments of every pane line, read when lines are painted and when the mouse is over text.
// Every operation takes the map's lock; the lock is re-entrant so a painter may hold it around its walk
// over one line and look segments up without locking again.
class CTranscriptLineToSegmentMap {
public:
    using Segments = std::vector<CTranscriptLineSegment>;

    // Without a pane, importer line ordinals are taken as pane lines.
    explicit CTranscriptLineToSegmentMap(IEXEApp* app, ISegmentPane* pane = nullptr);
    virtual ~CTranscriptLineToSegmentMap() = default;

    void SetPane(ISegmentPane* pane) { m_pPane = pane; }

    void Clear();
    // Copies the segments of a pane line; false when the line has none.
    bool FindSegments(std::int32_t line, Segments& segments, bool takeLock);
    bool SetLineSegments(std::int32_t line, const Segments& segments);
    bool AddSegment(std::int32_t importerLine, std::int32_t start, std::int32_t end, std::int32_t exhibit);
    std::int32_t FindExhibitAt(std::int32_t line, std::int32_t column);

    virtual void Lock() { m_lock.lock(); }
    virtual void Unlock() { m_lock.unlock(); }

private:
    class CHold;
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    std::map<std::int32_t, Segments> m_lines;
    std::recursive_mutex m_lock;
    IEXEApp* m_pApp = nullptr;
    ISegmentPane* m_pPane = nullptr;
};
