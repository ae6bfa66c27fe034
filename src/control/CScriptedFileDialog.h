#pragma once

#include "control/IFileDialogBackend.h"

#include <deque>
#include <mutex>
#include <vector>

// File dialogs for tests: records every request and gives the scripted answers in turn; with none
// left, the user cancels.
class CScriptedFileDialog : public IFileDialogBackend {
public:
    void ScriptChoice(std::vector<std::string> paths, int filterIndex = 1);
    void ScriptCancel();
    void ScriptFailure();
    std::vector<SFileDialogRequest> Requests() const;

    SFileDialogAnswer Run(const SFileDialogRequest& request) override;

private:
    mutable std::mutex m_lock;
    std::deque<SFileDialogAnswer> m_answers;
    std::vector<SFileDialogRequest> m_requests;
};
