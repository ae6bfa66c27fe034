#pragma once

#include "control/IMessagePresenter.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// A message box as a scripted presenter saw it.
struct SShownMessage {
    EMessageKind eKind;
    std::string szCaption;
    std::string szText;
    void* pOwner;
};

// Records every message box and answers from a script, for tests of anything that talks to the user.
// A question with no scripted answer left is answered No; the other boxes answer OK.
class CScriptedPresenter : public IMessagePresenter {
public:
    void ScriptAnswer(EMessageResult answer);
    std::vector<SShownMessage> Shown() const;
    void Clear();

    EMessageResult Present(EMessageKind kind, const std::string& caption, const std::string& text,
                           void* owner) override;

private:
    mutable std::mutex m_lock;
    std::deque<EMessageResult> m_answers;
    std::vector<SShownMessage> m_shown;
};
