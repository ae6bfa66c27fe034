/*
 * Turns Ctrl-C, SIGTERM and SIGHUP into either a cancel request or an end of the program. One
 * handler for all three passes each ending signal's number through a pipe to a detached thread,
 * which removes the working folder and exits. Begin and EndCancellableWork open a window in which
 * one Ctrl-C only sets a flag that TakeCancelRequest reads and clears.
 */
#include "Interrupts.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

namespace {

std::atomic<bool> g_cancellable{false};
std::atomic<bool> g_cancelRequested{false};
int g_endPipe[2] = {-1, -1};

extern "C" void OnSignal(int signal)
{
    // The exchange also closes the window, so a second Ctrl-C during the same work goes on to the
    // pipe and ends the program.
    if (signal == SIGINT && g_cancellable.exchange(false)) {
        g_cancelRequested = true;  // the next Ctrl-C ends the program
        return;
    }
    unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t written = ::write(g_endPipe[1], &number, 1);
}

// Waits for a signal that ends the program, then removes the working folder and ends it.
void EndOnSignal(std::string workingFolder)
{
    unsigned char number = 0;
    while (::read(g_endPipe[0], &number, 1) != 1) {
    }
    std::error_code ignored;
    if (!workingFolder.empty())
        std::filesystem::remove_all(workingFolder, ignored);
    ::_exit(128 + number);
}

}  // namespace

void InstallInterruptHandling(const std::string& workingFolder)
{
    if (::pipe2(g_endPipe, O_CLOEXEC) != 0)
        return;
    std::thread(EndOnSignal, workingFolder).detach();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void BeginCancellableWork()
{
    g_cancelRequested = false;
    g_cancellable = true;
}

void EndCancellableWork()
{
    g_cancellable = false;
}

bool TakeCancelRequest()
{
    return g_cancelRequested.exchange(false);
}
