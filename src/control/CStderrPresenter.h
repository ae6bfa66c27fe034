#pragma once

#include "control/IMessagePresenter.h"

#include <cstdio>
#include <mutex>
#include <string>

// Message boxes for a program without windows: every text goes to a stream (stderr by default) with its
// caption, and a yes/no question takes the answer the user configured on the command line.
class CStderrPresenter : public IMessagePresenter {
public:
    explicit CStderrPresenter(EMessageResult questionAnswer = EMessageResult::No, std::FILE* stream = stderr);

    EMessageResult Present(EMessageKind kind, const std::string& caption, const std::string& text,
                           void* owner) override;
    // Put in place of every message's own caption (the command line's "kapmaker COMMAND"); empty: the
    // message's caption.
    void SetCaption(const std::string& caption);

private:
    EMessageResult m_eQuestionAnswer;
    std::FILE* m_pStream;
    std::string m_szCaption;
    std::mutex m_lock;
};
