#pragma once

#include "control/ILogger.h"

#include <string>

// The kind of message box the logger asks for: its icon and its buttons.
enum class EMessageKind {
    Warning,      // exclamation icon, OK
    Question,     // exclamation icon, Yes and No
    Error,        // stop icon, OK
    Information,  // information icon, OK
};

// Shows the logger's message boxes. The program chooses the presenter: Qt message boxes on the desktop,
// stderr with a configured answer on the command line, a scripted presenter in tests.
class IMessagePresenter {
public:
    virtual ~IMessagePresenter() = default;
    virtual EMessageResult Present(EMessageKind kind, const std::string& caption, const std::string& text,
                                   void* owner) = 0;
};
