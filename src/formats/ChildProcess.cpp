/*
 * Helpers for running work outside the main process and collecting what it writes. ReadUntilClosed
 * drains a pipe against a deadline, WaitForChild reaps the process, and RunInChildProcess combines
 * them around fork. CWordConverter uses the first two the same way, killing the child when the
 * deadline passes and reaping it afterwards.
 */
#include "formats/ChildProcess.h"

#include "formats/CFileDescriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

bool ReadUntilClosed(int fd, std::chrono::milliseconds limit, std::string& output, std::size_t keep)
{
    // One deadline covers the whole read, so each poll waits only for the time still left.
    auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wait{fd, POLLIN, 0};
        int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        // A signal that interrupts poll or read causes a retry; it is not taken as an end.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return true;  // nothing more can be read; the caller still waits for the writer
        }
        if (ready == 0) {
            return false;
        }
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        // Past keep bytes the data is dropped, but the pipe is still drained so the writer does
        // not block on a full pipe. With keep 400 and a first read of 1000 bytes, 400 are kept.
        if (output.size() < keep) {
            output.append(buffer, std::min(static_cast<std::size_t>(got), keep - output.size()));
        }
    }
}

int WaitForChild(pid_t pid)
{
    int status = 0;
    // Retries whenever a signal interrupts waitpid.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string DescribeChildEnd(int status)
{
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    // -1 stands for a status that is neither an exit nor a signal.
    return "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

bool SChildOutcome::Succeeded() const
{
    return bStarted && bFinished && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    // write may write less than asked, so the loop continues from where it stopped.
    while (done < text.size()) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

SChildOutcome RunInChildProcess(const std::function<void(int outputFd)>& work,
                                std::chrono::milliseconds limit)
{
    SChildOutcome outcome;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return outcome;
    }
    CFileDescriptor readEnd(pipeFds[0]);
    CFileDescriptor writeEnd(pipeFds[1]);
    pid_t pid = ::fork();
    if (pid < 0) {
        return outcome;
    }
    if (pid == 0) {
        // The child closes its copy of the read end and writes only to writeEnd.
        readEnd.Reset();
        // The child's exit code is 0 when work returns normally. It is 2 when work throws an
        // std::exception, after the exception's text goes to stderr. _exit then skips exit
        // handlers and any flushing of stdio buffers copied from the parent.
        int code = 0;
        try {
            work(writeEnd.Get());
        } catch (const std::exception& error) {
            WriteAll(STDERR_FILENO, std::string("child process: ") + error.what() + "\n");
            code = 2;
        }
        ::_exit(code);
    }
    outcome.bStarted = true;
    // The parent's copy of the write end is closed so that the pipe ends when the child exits.
    writeEnd.Reset();
    outcome.bFinished = ReadUntilClosed(readEnd.Get(), limit, outcome.output);
    if (!outcome.bFinished) {
        ::kill(pid, SIGKILL);
    }
    outcome.iStatus = WaitForChild(pid);
    return outcome;
}
