#pragma once

#include "control/CProgressDlgIntf.h"

#include <string>

// Progress of long work on stderr: a one-line bar redrawn in place when stderr is a terminal, nothing
// otherwise. A Ctrl-C during cancellable work (see Interrupts.h) is its cancel request.
class CTerminalProgress : public CProgressDlgIntf {
public:
    explicit CTerminalProgress(bool show);
    ~CTerminalProgress() override;

    void SetStatusText(const char* text) override;
    void SetPercent(int percent) override;
    bool TestAndClearCancel() override;
    void Finish();                                      // ends the bar's line
    bool WasCancelled() const { return m_bCancelled; }  // a cancel request was taken

private:
    void Draw();

    bool m_bShow;
    bool m_bDrawn = false;
    bool m_bCancelled = false;
    int m_iPercent = 0;
    std::string m_szStatus;
};

// The bar as drawn: "[#####.....]  50% text", cut to width characters.
std::string ProgressBarLine(int percent, const std::string& status, std::size_t width);
