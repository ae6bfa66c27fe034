/*
 * Records every message Present receives and answers questions from a queue of scripted results;
 * one mutex guards the record and the queue.
 */
#include "control/CScriptedPresenter.h"

void CScriptedPresenter::ScriptAnswer(EMessageResult answer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers.push_back(answer);
}

std::vector<SShownMessage> CScriptedPresenter::Shown() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_shown;
}

void CScriptedPresenter::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_shown.clear();
    m_answers.clear();
}

EMessageResult CScriptedPresenter::Present(EMessageKind kind, const std::string& caption,
                                           const std::string& text, void* owner)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_shown.push_back({kind, caption, text, owner});
    // Only questions consume a scripted answer; any other kind returns Ok and leaves the queue
    // untouched.
    if (kind != EMessageKind::Question) {
        return EMessageResult::Ok;
    }
    if (m_answers.empty()) {
        // An exhausted script answers No.
        return EMessageResult::No;
    }
    EMessageResult answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
