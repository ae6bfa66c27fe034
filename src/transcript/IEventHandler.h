#pragma once

struct LIndexEvent;

// A receiver of word index events: the word index window (type 2) and the exhibit window (type 13).
// Events are delivered on the user-interface thread.
class IEventHandler {
public:
    // True when the handler acted on the event; a handler ignores the types it does not know.
    virtual bool HandleEvent(const LIndexEvent& event) = 0;

protected:
    ~IEventHandler() = default;
};
