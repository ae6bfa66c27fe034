#pragma once

#include "control/IMessagePresenter.h"

// The logger's message boxes as Qt message boxes, owned by the window the logger names. A worker thread
// that asks waits while the box is shown on the user-interface thread.
class CQtMessagePresenter : public IMessagePresenter {
public:
    EMessageResult Present(EMessageKind kind, const std::string& caption, const std::string& text,
                           void* owner) override;
};
