#pragma once

#include <ostream>
#include <string>

// The diagnostic trace of the transcript model classes. It is off until a program or test switches it on,
// either by handing it a stream or by naming a file in the KAPMAKER_TRACE environment variable
// ("-" means standard error). Writes from several threads are serialised.
class LTrace {
public:
    static bool IsOn();
    static void SwitchOn(std::ostream* out);  // null switches the trace off
    static void Write(const std::string& text);
    // Writes "<label><value>" and a line end when the trace is on.
    static void WriteValue(const char* label, long long value);
};

// Brackets a traced operation with "Enter <name>" and "Exit <name>" lines.
class LTraceScope {
public:
    explicit LTraceScope(const char* name);
    ~LTraceScope();
    LTraceScope(const LTraceScope&) = delete;
    LTraceScope& operator=(const LTraceScope&) = delete;

private:
    const char* m_szName;
};
