#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>

// Reads a pipe until its writer closes it (true) or the time runs out (false), keeping at most keep bytes.
bool ReadUntilClosed(int fd, std::chrono::milliseconds limit, std::string& output,
                     std::size_t keep = std::numeric_limits<std::size_t>::max());

// Waits for a child process and returns its wait status.
int WaitForChild(pid_t pid);

// How a child process ended, for messages: "exit status 3", "signal 11".
std::string DescribeChildEnd(int status);

// The outcome of work done in a child process.
struct SChildOutcome {
    bool bStarted = false;   // false: the process could not be made
    bool bFinished = false;  // false: it ran out of time and was stopped
    int iStatus = 0;         // wait status when it finished
    std::string output;      // everything it wrote
    bool Succeeded() const;  // finished with exit status 0
};

// Runs work in a forked copy of this process, so that a fault in it (a library meeting damaged input) cannot
// bring the program down. work writes its results to the descriptor it is given; the child ends when work
// returns, without running exit handlers.
SChildOutcome RunInChildProcess(const std::function<void(int outputFd)>& work,
                                std::chrono::milliseconds limit);

// Writes all of text to a descriptor; false when the reader has gone.
bool WriteAll(int fd, const std::string& text);
