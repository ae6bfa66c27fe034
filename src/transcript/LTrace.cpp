/*
 * Keeps one process-wide trace target behind a mutex. State reads KAPMAKER_TRACE on first use,
 * SwitchOn replaces the target, and Write sends text to it and flushes. LTraceScope writes its
 * Enter line when it is built and its Exit line when it is destroyed, each only while the trace is
 * on.
 */
#include "transcript/LTrace.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

namespace {

struct STraceState {
    std::mutex mutex;
    std::ostream* out = nullptr;
    std::unique_ptr<std::ofstream> file;  // the stream opened for KAPMAKER_TRACE
};

STraceState& State()
{
    // The state is created once and never freed, so it is still there for any static object that
    // writes to the trace while the program shuts down.
    static STraceState* state = [] {
        auto* fresh = new STraceState;
        const char* target = std::getenv("KAPMAKER_TRACE");
        if (target != nullptr && *target != '\0') {
            if (std::string(target) == "-") {
                fresh->out = &std::cerr;
            } else {
                // The file is opened for appending, so several runs add to one file. When the file
                // cannot be opened, the trace stays off and one message goes to standard error.
                fresh->file = std::make_unique<std::ofstream>(target, std::ios::app);
                if (*fresh->file) {
                    fresh->out = fresh->file.get();
                } else {
                    std::cerr << "kapmaker: cannot open the trace file " << target << "\n";
                }
            }
        }
        return fresh;
    }();
    return *state;
}

}  // namespace

bool LTrace::IsOn()
{
    STraceState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.out != nullptr;
}

void LTrace::SwitchOn(std::ostream* out)
{
    STraceState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Only the pointer is kept, so the caller must keep the stream alive while the trace points at
    // it.
    state.out = out;
}

void LTrace::Write(const std::string& text)
{
    STraceState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.out != nullptr) {
        *state.out << text;
        // The stream is flushed after every write, so the output is complete up to the last line
        // written.
        state.out->flush();
    }
}

void LTrace::WriteValue(const char* label, long long value)
{
    if (IsOn()) {
        Write(label + std::to_string(value) + "\n");
    }
}

LTraceScope::LTraceScope(const char* name) : m_szName(name)
{
    if (LTrace::IsOn()) {
        LTrace::Write(std::string("Enter ") + m_szName + "\n");
    }
}

LTraceScope::~LTraceScope()
{
    if (LTrace::IsOn()) {
        LTrace::Write(std::string("Exit ") + m_szName + "\n");
    }
}
