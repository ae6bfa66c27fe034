#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

// Buttons a message box can answer with.
enum class EMessageResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The run log and the program's simple message boxes. One logger per process, reached through IEXEApp.
class ILogger {
public:
    virtual ~ILogger() = default;

    virtual void Log(const char* source, const char* format, va_list args) = 0;
    virtual EMessageResult ShowWarningFormatted(const char* format, va_list args) = 0;
    virtual EMessageResult AskYesNo(const char* text) = 0;
    virtual EMessageResult ShowWarning(const char* text) = 0;
    virtual EMessageResult ShowError(const char* text) = 0;
    virtual EMessageResult ShowInformation(const char* text) = 0;
    virtual void SetLastErrorText(const char* text) = 0;
    virtual std::string GetLastErrorText() const = 0;
    virtual std::string GetSystemErrorText(std::uint32_t code) const = 0;  // code: an errno value
    virtual bool IsLoggingOn() const = 0;
    virtual void SetLoggingOn(bool on) = 0;
    virtual void SetOwnerWindow(void* window) = 0;

    // printf-style conveniences over the va_list operations.
    void LogF(const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        va_list args;
        va_start(args, format);
        Log(source, format, args);
        va_end(args);
    }
    EMessageResult ShowWarningF(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        EMessageResult result = ShowWarningFormatted(format, args);
        va_end(args);
        return result;
    }
};
