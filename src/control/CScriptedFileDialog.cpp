/*
 * Hands scripted answers to Run in the order they were queued and records every request Run
 * receives; one mutex guards both lists.
 */
#include "control/CScriptedFileDialog.h"

void CScriptedFileDialog::ScriptChoice(std::vector<std::string> paths, int filterIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.push_back({EFileDialogOutcome::CHOSEN, std::move(paths), filterIndex});
}

void CScriptedFileDialog::ScriptCancel()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.push_back({EFileDialogOutcome::CANCELLED, {}, 1});
}

void CScriptedFileDialog::ScriptFailure()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.push_back({EFileDialogOutcome::FAILED, {}, 1});
}

std::vector<SFileDialogRequest> CScriptedFileDialog::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns a copy so the caller can read it while Run keeps appending.
    return m_requests;
}

SFileDialogAnswer CScriptedFileDialog::Run(const SFileDialogRequest& request)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push_back(request);
    if (m_answers.empty()) {
        // With the script exhausted the dialog reports a cancel, keeping the request's own filter
        // index.
        return {EFileDialogOutcome::CANCELLED, {}, request.iFilterIndex};
    }
    SFileDialogAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
