/*
 * Writes the importer's HTML log and times its stages. Open creates the file. Paragraphs, raw
 * formatted HTML and blue time-stamped stage lines are written into it, and Close appends the
 * closing body and html tags. Each Stage call also records its text with the milliseconds since
 * Start (or since construction), read from an injectable clock that defaults to the steady clock.
 * PerformanceSummary turns consecutive records into a table of durations and shares of the last
 * record's time. Every writer returns early while no file is open.
 */
#include "importer/CImportLog.h"

#include <chrono>
#include <cstdarg>
#include <ctime>

namespace {

// Stage text is cut to 99 characters for the event record and to 80 for the visible log line.
constexpr std::size_t kEventTextLimit = 99;
constexpr std::size_t kStageLineTextLimit = 80;

// The default clock uses the monotonic steady clock, so elapsed times do not jump when the wall
// clock is changed.
std::int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string FormatLocalTime(const char* format)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    // Returns an empty string when strftime's output is empty or does not fit in 128 bytes.
    return std::strftime(text, sizeof text, format, &local) > 0 ? text : "";
}

std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = IImportLog::FormatV(format, args);
    va_end(args);
    return text;
}

// An empty clock falls back to SteadyMs. The start time is taken here so that ElapsedMs works even
// before Start is called.
CImportLog::CImportLog(MsClock clock) : m_clock(clock ? std::move(clock) : MsClock(SteadyMs))
{
    m_iStartMs = m_clock();
}

CImportLog::~CImportLog()
{
    Close();
}

bool CImportLog::Open(const std::string& path)
{
    // A file that is already open gets its closing tags and is closed before the new one replaces
    // it.
    Close();
    m_pFile = std::fopen(path.c_str(), "w");
    return m_pFile != nullptr;
}

void CImportLog::Start()
{
    // Drops the events of an earlier import, so the next summary measures only stages announced
    // from now on.
    m_events.clear();
    m_iLastElapsedMs = 0;
    m_iStartMs = m_clock();
}

void CImportLog::Close()
{
    if (!m_pFile) {
        return;
    }
    std::fputs("</body>\n</html>\n", m_pFile);
    std::fclose(m_pFile);
    m_pFile = nullptr;
}

void CImportLog::Write(const std::string& text)
{
    if (m_pFile) {
        std::fwrite(text.data(), 1, text.size(), m_pFile);
    }
}

void CImportLog::Paragraph(const std::string& text)
{
    if (m_pFile) {
        Write("<p>" + text + "</p>\n");
    }
}

void CImportLog::ParagraphF(const char* format, ...)
{
    if (!m_pFile) {
        return;
    }
    va_list args;
    va_start(args, format);
    Paragraph(IImportLog::FormatV(format, args));
    va_end(args);
}

void CImportLog::RawF(const char* format, ...)
{
    if (!m_pFile) {
        return;
    }
    va_list args;
    va_start(args, format);
    Write(IImportLog::FormatV(format, args));
    va_end(args);
}

std::int32_t CImportLog::ElapsedMs() const
{
    return static_cast<std::int32_t>(m_clock() - m_iStartMs);
}

void CImportLog::Stage(const char* text)
{
    if (!m_pFile) {
        return;
    }
    std::string stageText(text ? text : "");
    Write("<font color='blue'>" + FormatLocalTime("%d/%m/%y %H:%M:%S") + " " +
          stageText.substr(0, kStageLineTextLimit) + "</font><br>\n");
    // Flushed after every stage line, so the log shows how far an import got even if it later
    // fails.
    std::fflush(m_pFile);
    m_iLastElapsedMs = ElapsedMs();
    m_events.push_back({stageText.substr(0, kEventTextLimit), m_iLastElapsedMs});
}

void CImportLog::PerformanceSummary()
{
    if (!m_pFile) {
        return;
    }
    // Percentages are of the last event's elapsed time, forced to at least 1 to avoid dividing by
    // zero. E.g. events at 0, 300 and 1200 ms give rows of 0.30 s at 25.0% and 0.90 s at 75.0%,
    // with totals of 1.20 s and 100.0%.
    std::int32_t total = m_events.empty() ? 1 : m_events.back().iElapsedMs;
    if (total < 1) {
        total = 1;
    }
    Write(
        "<h4>Performance summary</h4><table border=1 cellspacing=0><tr><td><i>Event</td><td align=right><i>Secs</td><td align=right><i>Percent</td></td></tr>\n");
    double percentSum = 0.0;
    // Each row spans from one event to the next, so the final event has no row of its own.
    for (std::size_t i = 0; i + 1 < m_events.size(); ++i) {
        std::int32_t duration = m_events[i + 1].iElapsedMs - m_events[i].iElapsedMs;
        double percent = 100.0 * duration / total;
        percentSum += percent;
        RawF("<tr><td>%s</td><td align=right>%.2f</td><td align=right>%.1f%%</td></tr>\n",
             m_events[i].szText.c_str(), duration * 0.001, percent);
    }
    RawF("<tr><td><b>Totals</td><td align=right><b>%.2f</td><td align='right'><b>%.1f%%</td></tr></table>",
         total * 0.001, percentSum);
}
