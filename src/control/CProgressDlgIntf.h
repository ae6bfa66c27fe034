#pragma once

// Where long work reports its progress: a status sentence, a percentage and the user's cancel request.
class CProgressDlgIntf {
public:
    virtual ~CProgressDlgIntf() = default;
    virtual void SetStatusText(const char* text) = 0;
    virtual void SetPercent(int percent) = 0;
    virtual void ShowProgress() {}
    virtual void HideProgress() {}
    virtual bool TestAndClearCancel() = 0;
};
