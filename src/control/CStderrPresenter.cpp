#include "control/CStderrPresenter.h"

namespace {

const char* KindWord(EMessageKind kind)
{
    switch (kind) {
        case EMessageKind::Warning:
            return "warning";
        case EMessageKind::Question:
            return "question";
        case EMessageKind::Error:
            return "error";
        case EMessageKind::Information:
            return "information";
    }
    return "message";
}

}  // namespace

CStderrPresenter::CStderrPresenter(EMessageResult questionAnswer, std::FILE* stream)
    : m_eQuestionAnswer(questionAnswer == EMessageResult::Yes ? EMessageResult::Yes : EMessageResult::No),
      m_pStream(stream)
{
}

EMessageResult CStderrPresenter::Present(EMessageKind kind, const std::string& caption,
                                         const std::string& text, void*)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::fprintf(m_pStream, "%s: %s: %s", caption.c_str(), KindWord(kind), text.c_str());
    if (kind != EMessageKind::Question) {
        std::fputc('\n', m_pStream);
        std::fflush(m_pStream);
        return EMessageResult::Ok;
    }
    std::fprintf(m_pStream, " [answered %s]\n", m_eQuestionAnswer == EMessageResult::Yes ? "yes" : "no");
    std::fflush(m_pStream);
    return m_eQuestionAnswer;
}
