#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where one video file of a transcript is and which lines and stretch of time it covers. The reader and the
// video sync file writer read and correct the fields directly.
class CVideoStat {
public:
    static constexpr int kPathLength = 260;
    static constexpr int kFileNameLength = 255;
    static constexpr int kSequenceCycle = 8;

    CVideoStat();  // takes the next sequence index
    virtual ~CVideoStat() = default;

    // Sets full path, file name and path without drive from one path.
    void SetPath(std::string_view path);

    char m_szPathNoDrive[kPathLength + 1] = {};
    std::int32_t m_iLines = 0;
    std::int32_t m_iStartLine = 0;
    std::int32_t m_iStartMs = 0;
    std::int32_t m_iEndMs = 0;
    std::int32_t m_iSequence = 0;
    char m_szFullPath[kPathLength + 1] = {};
    char m_szFileName[kFileNameLength + 1] = {};
};

// Name and extension of a path that may be a Windows path ("C:\Depo\tape1.mpg" gives "tape1.mpg").
std::string_view VideoFileName(std::string_view path);
// The path without a leading drive letter, colon and separator ("C:\videos\day1.mpg" gives
// "videos\day1.mpg").
std::string_view VideoPathWithoutDrive(std::string_view path);
