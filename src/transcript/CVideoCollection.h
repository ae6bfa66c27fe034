#pragma once

#include "transcript/CVideoStat.h"

#include <list>
#include <map>
#include <memory>
#include <string>

class ILogger;

// The video files of a transcript, kept by full path and in a list ordered by start time.
class CVideoCollection {
public:
    explicit CVideoCollection(ILogger* logger);  // may be null: nothing is logged
    virtual ~CVideoCollection() = default;
    CVideoCollection(const CVideoCollection&) = delete;
    CVideoCollection& operator=(const CVideoCollection&) = delete;

    // Stores a video's figures; null when the path is known and overwrite is false.
    CVideoStat* SetVideoStats(const char* path, int startMs, int endMs, int startLine, int lineCount,
                              bool overwrite);
    int GetVideoCount() const { return static_cast<int>(m_list.size()); }
    void ResetStatIterator() { m_cursor = m_list.begin(); }
    CVideoStat* GetNextStat();  // null at the end of the list
    bool HasStatistics() const { return m_bStatsSet; }

private:
    void RemoveFromList(const std::string& path, const CVideoStat& stat);
    void InsertIntoList(const std::string& path, const CVideoStat& stat);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool m_bStatsSet = false;
    std::map<std::string, std::unique_ptr<CVideoStat>> m_map;
    std::list<std::string> m_list;
    std::list<std::string>::iterator m_cursor = m_list.end();
    ILogger* m_pLogger = nullptr;
};
