#pragma once

#include <cstdint>
#include <string>

class IImportLog;
struct AVFormatContext;

// Reports the length of a video file. One file at a time: Load opens it, GetDuration reads its length,
// Unload (or the next Load, or destruction) lets it go.
class CMediaPlayer {
public:
    static constexpr int kLoaded = 0;
    static constexpr int kCannotSetUp = -1;
    static constexpr int kCannotRender = -2;

    explicit CMediaPlayer(IImportLog* log);
    ~CMediaPlayer();
    CMediaPlayer(const CMediaPlayer&) = delete;
    CMediaPlayer& operator=(const CMediaPlayer&) = delete;

    // 0 when the file holds a video (or is a WAV recording) in a container this probe knows; -1 when the
    // media library cannot be set up; -2 for any other file.
    int Load(const std::string& path);
    // The loaded video's length in milliseconds; 0 when nothing is loaded.
    std::int64_t GetDuration() const;
    void Unload();

private:
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    IImportLog* m_pLog;
    AVFormatContext* m_pContext = nullptr;
    std::int64_t m_iDurationMs = 0;
};

// The container formats the probe accepts (libavformat demuxer names).
extern const char* const kVideoContainerFormats;
