#pragma once

#include <functional>

// The way a worker thread reaches the user-interface thread: Run hands it a piece of work (a change to the
// workspace that the windows show, such as clearing it or restoring a package's exhibits) and returns when
// that work has run there. The desktop program implements it with a blocking queued call to its UI thread
// (running the work at once when called on the UI thread itself), so the UI thread must keep its event loop
// running while a worker runs; its message boxes and file dialogs marshal themselves the same way. Without
// one (the command line, which has no other thread) the workspace runs the work inline.
class IUiThread {
public:
    virtual ~IUiThread() = default;
    virtual void Run(const std::function<void()>& work) = 0;
};
