/*
 * Writes each message as one line to a stream, naming its caption and kind, and answers questions
 * with a yes or no fixed at construction; a mutex keeps concurrent calls on one presenter from
 * interleaving their output.
 */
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
    // Reached only for a value outside the four named kinds.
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
    // A caption set through SetCaption overrides the message's own.
    const std::string& shown = m_szCaption.empty() ? caption : m_szCaption;
    std::fprintf(m_pStream, "%s: %s: %s", shown.c_str(), KindWord(kind), text.c_str());
    if (kind != EMessageKind::Question) {
        std::fputc('\n', m_pStream);
        std::fflush(m_pStream);
        return EMessageResult::Ok;
    }
    std::fprintf(m_pStream, " [answered %s]\n", m_eQuestionAnswer == EMessageResult::Yes ? "yes" : "no");
    std::fflush(m_pStream);
    return m_eQuestionAnswer;
}

void CStderrPresenter::SetCaption(const std::string& caption)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_szCaption = caption;
}
