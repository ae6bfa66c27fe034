/*
 * Keeps the percentage and the flags in atomics and the status text under a mutex, so a worker
 * thread and the dialog can share them; every setter that changes what is shown ends in Changed,
 * which runs the callback only if one is set.
 */
#include "workspace/CProgressState.h"

#include <algorithm>

void CProgressState::Changed() const
{
    if (m_changed)
        m_changed();
}

void CProgressState::SetStatusText(const char* text)
{
    if (text) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_szStatus = text;
    }
    Changed();
}

void CProgressState::SetPercent(int percent)
{
    m_iPercent = std::clamp(percent, 0, 100);
    Changed();
}

void CProgressState::SetProgress(int percent, const char* text)
{
    SetPercent(percent);
    if (text)
        SetStatusText(text);
}

void CProgressState::ShowProgress()
{
    m_bShown = true;
    Changed();
}

void CProgressState::HideProgress()
{
    m_bShown = false;
    Changed();
}

bool CProgressState::TestAndClearCancel()
{
    // Reads and clears the request in one step, so each Cancel press is seen by exactly one check.
    return m_bCancelRequested.exchange(false);
}

void CProgressState::RequestCancel()
{
    // A press while cancel is disabled is dropped, not kept for later.
    if (m_bCancelEnabled)
        m_bCancelRequested = true;
}

void CProgressState::EnableCancel(bool enable)
{
    m_bCancelEnabled = enable;
    Changed();
}

std::string CProgressState::GetStatusText() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_szStatus;
}
