/*
 * Keeps a transcript's video files in two forms: a map from full path to the owned CVideoStat, and
 * a list of the same paths ordered by start time. GetNextStat walks that list through a stored
 * cursor that ResetStatIterator sets to the start. SetVideoStats fills a new or existing stat and
 * re-places its path so the list order follows the new start time. Logging goes through an
 * optional logger and does nothing when it is null.
 */
#include "transcript/CVideoCollection.h"

#include "control/ILogger.h"

#include <cstdarg>

CVideoCollection::CVideoCollection(ILogger* logger) : m_pLogger(logger) {}

void CVideoCollection::Log(const char* format, ...)
{
    if (m_pLogger == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    m_pLogger->Log("CVideoCollection", format, args);
    va_end(args);
}

CVideoStat* CVideoCollection::SetVideoStats(const char* path, int startMs, int endMs, int startLine,
                                            int lineCount, bool overwrite)
{
    // A null path is stored under the empty key.
    std::string key = path != nullptr ? path : "";
    Log("Setting stats for %s: start %dms; end %dms; start-line %d; end-line %d", key.c_str(), startMs, endMs,
        startLine, static_cast<int>(static_cast<long long>(startLine) + lineCount - 1));
    auto found = m_map.find(key);
    bool existed = found != m_map.end();
    if (!existed) {
        found = m_map.emplace(key, std::make_unique<CVideoStat>()).first;
        Log("%s does not exist in map... inserting it", key.c_str());
    } else {
        Log("%s already exists in map", key.c_str());
        // With overwrite false a known path is left untouched and null is returned, so the figures
        // stored first stay.
        if (!overwrite) {
            return nullptr;
        }
    }
    CVideoStat& stat = *found->second;
    stat.SetPath(key);
    stat.m_iStartMs = startMs;
    stat.m_iEndMs = endMs;
    stat.m_iStartLine = startLine;
    stat.m_iLines = lineCount;
    m_bStatsSet = true;
    Log("path to video file (minus drive) is %s", stat.m_szPathNoDrive);
    // A known path is taken out and put back so its place follows the new start time; a new path
    // is only inserted.
    if (existed) {
        RemoveFromList(key, stat);
    }
    InsertIntoList(key, stat);
    Log("List now has %d members", GetVideoCount());
    return &stat;
}

void CVideoCollection::RemoveFromList(const std::string& path, const CVideoStat& stat)
{
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
        if (*it == path) {
            Log("Removing video %s from list", stat.m_szFileName);
            // A cursor resting on the removed path is moved on first, since erasing from a
            // std::list invalidates only iterators to that element.
            if (m_cursor == it) {
                ++m_cursor;
            }
            m_list.erase(it);
            return;
        }
    }
}

// Before the first listed video that starts later, so that videos with equal start times keep their order.
void CVideoCollection::InsertIntoList(const std::string& path, const CVideoStat& stat)
{
    if (m_list.empty()) {
        Log("Putting first video file %s into empty list", stat.m_szFileName);
        m_list.push_back(path);
        return;
    }
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
        // at() throws for a path missing from the map; SetVideoStats adds to the map before
        // inserting, so each listed path has an entry.
        const CVideoStat& listed = *m_map.at(*it);
        if (listed.m_iStartMs > stat.m_iStartMs) {
            Log("Insert video %s into list before video %s", stat.m_szFileName, listed.m_szFileName);
            m_list.insert(it, path);
            return;
        }
    }
    Log("Add video %s into end of list", stat.m_szFileName);
    m_list.push_back(path);
}

CVideoStat* CVideoCollection::GetNextStat()
{
    if (m_cursor == m_list.end()) {
        return nullptr;
    }
    // The cursor advances before the lookup, so after a failed lookup the next call moves on to
    // the following path.
    const std::string& path = *m_cursor++;
    auto found = m_map.find(path);
    if (found == m_map.end()) {
        Log("CVideoCollection::GetNextStat Map lookup for '%s' failed (map size is %d)", path.c_str(),
            static_cast<int>(m_map.size()));
        return nullptr;
    }
    Log("CVideoCollection::GetNextStat Map lookup for '%s' succeeded", path.c_str());
    return found->second.get();
}
