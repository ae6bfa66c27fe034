/*
 * Draws progress on stderr only when asked to and stderr is a terminal. Each status change redraws
 * the line in place after a carriage return. Finish, also run by the destructor, ends the line
 * once. Cancel requests come from TakeCancelRequest and are remembered for WasCancelled.
 */
#include "CTerminalProgress.h"

#include "Interrupts.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t kBarCells = 30;
constexpr std::size_t kLineWidth = 79;

}  // namespace

std::string ProgressBarLine(int percent, const std::string& status, std::size_t width)
{
    percent = std::clamp(percent, 0, 100);
    // For example, 50% gives 30 × 50 / 100 = 15 filled cells; the integer division rounds down, so
    // 99% gives 29 and leaves one '.'.
    std::size_t filled = kBarCells * static_cast<std::size_t>(percent) / 100;
    char head[64];
    std::snprintf(head, sizeof head, "] %3d%% ", percent);
    std::string line = "[" + std::string(filled, '#') + std::string(kBarCells - filled, '.') + head + status;
    // The status text is cut so the whole line fits in width.
    return line.substr(0, width);
}

CTerminalProgress::CTerminalProgress(bool show) : m_bShow(show && isatty(STDERR_FILENO)) {}

CTerminalProgress::~CTerminalProgress()
{
    Finish();
}

void CTerminalProgress::SetStatusText(const char* text)
{
    m_szStatus = text ? text : "";
    Draw();
}

void CTerminalProgress::SetPercent(int percent)
{
    // Only stores the value; the bar shows it at the next SetStatusText.
    m_iPercent = percent;
}

bool CTerminalProgress::TestAndClearCancel()
{
    const bool cancel = TakeCancelRequest();
    // A request stays remembered for WasCancelled, while the return value reports only this call.
    m_bCancelled = m_bCancelled || cancel;
    return cancel;
}

void CTerminalProgress::Draw()
{
    if (!m_bShow) {
        return;
    }
    std::string line = ProgressBarLine(m_iPercent, m_szStatus, kLineWidth);
    // Padding to the full width makes a shorter line overwrite the tail of the previous one.
    line.resize(kLineWidth, ' ');
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    m_bDrawn = true;
}

void CTerminalProgress::Finish()
{
    // m_bDrawn makes repeated Finish calls, including the destructor's, end the line only once.
    if (m_bDrawn) {
        std::fputc('\n', stderr);
        m_bDrawn = false;
    }
}
