#pragma once

#include "control/IMessagePresenter.h"

#include <cstdio>
#include <mutex>

// Message boxes for a program without windows: every text goes to a stream (stderr by default) with its
// caption, and a yes/no question takes the answer the user configured on the command line.
class CStderrPresenter : public IMessagePresenter {
public:
    explicit CStderrPresenter(EMessageResult questionAnswer = EMessageResult::No, std::FILE* stream = stderr);

    EMessageResult Present(EMessageKind kind, const std::string& caption, const std::string& text,
                           void* owner) override;

private:
    EMessageResult m_eQuestionAnswer;
    std::FILE* m_pStream;
    std::mutex m_lock;
};
