#pragma once

#include "formats/IImportLog.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// One announced stage of an import: its text and the milliseconds since the log was started.
struct SStageEvent {
    std::string szText;  // at most 99 characters
    std::int32_t iElapsedMs = 0;
};

// The importer's HTML log ("Log file for Parser 2.1"): paragraphs, raw HTML, time-stamped stage lines and
// the performance summary. Every write is skipped while no file is open, so stages can always log. The
// source adapters of formats/ write to it through IImportLog.
class CImportLog : public IImportLog {
public:
    using MsClock = std::function<std::int64_t()>;

    explicit CImportLog(MsClock clock = {});
    ~CImportLog() override;
    CImportLog(const CImportLog&) = delete;
    CImportLog& operator=(const CImportLog&) = delete;

    bool Open(const std::string& path);  // replaces any file there; false (and no file) when it cannot
    bool IsOpen() const { return m_pFile != nullptr; }
    void Start();
    void Close();

    void Paragraph(const std::string& text) override;
    // Formats only when a file is open (the base class's ParagraphF always formats).
    void ParagraphF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void RawF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Stage(const char* text);
    void PerformanceSummary();

    const std::vector<SStageEvent>& Events() const { return m_events; }
    std::int32_t LastElapsedMs() const { return m_iLastElapsedMs; }

private:
    void Write(const std::string& text);
    std::int32_t ElapsedMs() const;

    MsClock m_clock;
    std::FILE* m_pFile = nullptr;
    std::vector<SStageEvent> m_events;
    std::int64_t m_iStartMs = 0;
    std::int32_t m_iLastElapsedMs = 0;
};

// printf-style formatting into a string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The local date and time formatted with strftime.
std::string FormatLocalTime(const char* format);
