#include "CTerminalProgress.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

constexpr std::size_t kBarCells = 30;
constexpr std::size_t kLineWidth = 79;

extern "C" void OnInterrupt(int)
{
    g_interrupted = 1;
    std::signal(SIGINT, SIG_DFL);  // a second Ctrl-C ends the program at once
}

}  // namespace

std::string ProgressBarLine(int percent, const std::string& status, std::size_t width)
{
    percent = std::clamp(percent, 0, 100);
    std::size_t filled = kBarCells * static_cast<std::size_t>(percent) / 100;
    char head[64];
    std::snprintf(head, sizeof head, "] %3d%% ", percent);
    std::string line = "[" + std::string(filled, '#') + std::string(kBarCells - filled, '.') + head + status;
    return line.substr(0, width);
}

CTerminalProgress::CTerminalProgress(bool show) : m_bShow(show && isatty(STDERR_FILENO)) {}

CTerminalProgress::~CTerminalProgress()
{
    Finish();
}

void CTerminalProgress::InstallInterruptCancel()
{
    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

void CTerminalProgress::RestoreInterrupt()
{
    std::signal(SIGINT, SIG_DFL);
}

void CTerminalProgress::SetStatusText(const char* text)
{
    m_szStatus = text ? text : "";
    Draw();
}

void CTerminalProgress::SetPercent(int percent)
{
    m_iPercent = percent;
}

bool CTerminalProgress::TestAndClearCancel()
{
    bool cancel = g_interrupted != 0;
    g_interrupted = 0;
    return cancel;
}

void CTerminalProgress::Draw()
{
    if (!m_bShow) {
        return;
    }
    std::string line = ProgressBarLine(m_iPercent, m_szStatus, kLineWidth);
    line.resize(kLineWidth, ' ');
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    m_bDrawn = true;
}

void CTerminalProgress::Finish()
{
    if (m_bDrawn) {
        std::fputc('\n', stderr);
        m_bDrawn = false;
    }
}
