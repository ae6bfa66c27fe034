/*
 * Stores the hyperlink segments of each pane line as a vector in a std::map keyed by pane line,
 * and every public operation holds the recursive lock through a CHold for its whole body.
 * AddSegment turns an importer line into a pane line through the pane, then keeps each line's
 * segments sorted by start column and refuses any that collide with an earlier one. FindSegments
 * can skip the lock for a caller that already holds it, and FindExhibitAt answers a mouse position
 * from the same sorted vectors.
 */
#include "exhibits/CTranscriptLineToSegmentMap.h"

#include "control/IEXEApp.h"
#include "exhibits/ExhibitText.h"
#include "exhibits/ISegmentPane.h"

namespace {

// A new segment is dropped when an earlier one starts at the same column or runs past its start.
bool Overlaps(const CTranscriptLineSegment& existing, const CTranscriptLineSegment& added)
{
    // Example: with existing [5,12), a new segment starting at 10 is dropped because 12 > 10,
    // while one starting at 12 is kept.
    return existing.GetStart() <= added.GetStart() &&
           (existing.GetStart() == added.GetStart() || existing.GetEnd() > added.GetStart());
}

}  // namespace

// Holds the map's lock for a scope, optionally.
class CTranscriptLineToSegmentMap::CHold {
public:
    explicit CHold(CTranscriptLineToSegmentMap& map, bool take = true) : m_map(map), m_bHeld(take)
    {
        // With take false the guard neither locks nor unlocks, so a caller already holding the
        // lock pays nothing.
        if (m_bHeld) {
            m_map.Lock();
        }
    }
    ~CHold()
    {
        if (m_bHeld) {
            m_map.Unlock();
        }
    }
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

private:
    CTranscriptLineToSegmentMap& m_map;
    bool m_bHeld;
};

CTranscriptLineToSegmentMap::CTranscriptLineToSegmentMap(IEXEApp* app, ISegmentPane* pane)
    : m_pApp(app), m_pPane(pane)
{
}

void CTranscriptLineToSegmentMap::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    // Without an app there is no logger, and LogV then drops the message.
    exhibit_text::LogV(m_pApp ? m_pApp->GetLogger() : nullptr, "CTranscriptLineToSegmentMap", format, args);
    va_end(args);
}

void CTranscriptLineToSegmentMap::Clear()
{
    // Both messages are logged, one before and one after the lock is taken.
    Log("Need to get Lock for Clear()");
    CHold hold(*this);
    Log("Got Lock for Clear()");
    m_lines.clear();
}

bool CTranscriptLineToSegmentMap::FindSegments(std::int32_t line, Segments& segments, bool takeLock)
{
    CHold hold(*this, takeLock);
    auto found = m_lines.find(line);
    if (found == m_lines.end()) {
        segments.clear();
        return false;
    }
    segments = found->second;
    return true;
}

bool CTranscriptLineToSegmentMap::SetLineSegments(std::int32_t line, const Segments& segments)
{
    CHold hold(*this);
    // emplace never replaces, so this returns false and leaves the old segments when the line
    // already has an entry.
    return m_lines.emplace(line, segments).second;
}

bool CTranscriptLineToSegmentMap::AddSegment(std::int32_t importerLine, std::int32_t start, std::int32_t end,
                                             std::int32_t exhibit)
{
    std::int32_t line = m_pPane ? m_pPane->MapLine(importerLine) : importerLine;
    // A negative pane line is refused before the lock is taken or the map is touched.
    if (line < 0) {
        return false;
    }
    CTranscriptLineSegment segment(start, end, exhibit);
    CHold hold(*this);
    auto found = m_lines.find(line);
    if (found == m_lines.end()) {
        m_lines.emplace(line, Segments{segment});
        return true;
    }
    Segments& segments = found->second;
    for (auto existing = segments.begin(); existing != segments.end(); ++existing) {
        // The start test comes before the overlap test, so only segments starting at or before the
        // new start are passed to Overlaps. Example: with starts 3 and 20, adding 10 checks 3 for
        // overlap, then goes in before 20.
        if (existing->GetStart() > start) {
            segments.insert(existing, segment);
            return true;
        }
        if (Overlaps(*existing, segment)) {
            return false;
        }
    }
    // The segment is reached here only when no earlier segment starts after it or overlaps it, so
    // it goes last.
    Log("Insert segment %d->%d for line %d at end", start, end, line);
    segments.push_back(segment);
    return true;
}

std::int32_t CTranscriptLineToSegmentMap::FindExhibitAt(std::int32_t line, std::int32_t column)
{
    CHold hold(*this);
    auto found = m_lines.find(line);
    if (found == m_lines.end()) {
        return -1;
    }
    for (const CTranscriptLineSegment& segment : found->second) {
        // The end is inclusive, so with a segment [4,9) a column of 9, just after the last
        // character, still finds the exhibit.
        if (segment.GetStart() <= column && column <= segment.GetEnd()) {
            return segment.GetExhibit();
        }
    }
    return -1;
}
