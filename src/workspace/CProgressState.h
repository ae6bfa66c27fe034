#pragma once

#include "control/CProgressDlgIntf.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

// The progress dialog without its window: what a worker reports (status text, percentage, shown or
// hidden) and the user's cancel request, safe to use from any thread. The worker writes through
// CProgressDlgIntf; the dialog reads the values on its own thread, told by the change callback, which runs
// on the thread that made the change (so the desktop's callback only posts an update to the dialog).
class CProgressState : public CProgressDlgIntf {
public:
    void SetStatusText(const char* text) override;  // a null text keeps the current one
    void SetPercent(int percent) override;          // clamped to 0..100
    void ShowProgress() override;
    void HideProgress() override;
    bool TestAndClearCancel() override;

    // Percentage and, when given, the status text.
    void SetProgress(int percent, const char* text = nullptr);
    // The Cancel button: sets the request that the worker's next TestAndClearCancel takes (while enabled).
    void RequestCancel();
    void EnableCancel(bool enable);

    std::string GetStatusText() const;
    int GetPercent() const { return m_iPercent; }
    bool IsShown() const { return m_bShown; }
    bool IsCancelEnabled() const { return m_bCancelEnabled; }
    // Called after every change; set it before the worker starts.
    void SetChangeCallback(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    void Changed() const;

    mutable std::mutex m_lock;
    std::string m_szStatus = "The current status is...";
    std::atomic<int> m_iPercent{0};
    std::atomic<bool> m_bShown{false};
    std::atomic<bool> m_bCancelRequested{false};
    std::atomic<bool> m_bCancelEnabled{true};
    std::function<void()> m_changed;
};
