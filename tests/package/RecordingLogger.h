/*
 * Stands in for ILogger in tests and keeps formatted log lines and warnings under one mutex, so
 * worker threads may log while a test later checks for exact lines with HasLine. Warnings and
 * errors, plain or formatted, go into warnings and are answered Ok. Yes/no questions are answered
 * No, information boxes are dropped, and the last error text is stored as given.
 */
#pragma once

#include "control/ILogger.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

// A logger that keeps every log line ("Source: text") and every warning, and answers boxes with Ok.
class RecordingLogger : public ILogger {
public:
    void Log(const char* source, const char* format, va_list args) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Lines read "Source: text", the form tests match, e.g. "CVideoCollection: List now has 4
        // members".
        lines.push_back(std::string(source) + ": " + Format(format, args));
    }
    EMessageResult ShowWarningFormatted(const char* format, va_list args) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        warnings.push_back(Format(format, args));
        return EMessageResult::Ok;
    }
    // Every yes/no question is answered No.
    EMessageResult AskYesNo(const char*) override { return EMessageResult::No; }
    EMessageResult ShowWarning(const char* text) override { return Keep(text); }
    EMessageResult ShowError(const char* text) override { return Keep(text); }
    EMessageResult ShowInformation(const char*) override { return EMessageResult::Ok; }
    void SetLastErrorText(const char* text) override { lastError = text; }
    std::string GetLastErrorText() const override { return lastError; }
    std::string GetSystemErrorText(std::uint32_t) const override { return {}; }
    bool IsLoggingOn() const override { return true; }
    void SetLoggingOn(bool) override {}
    void SetOwnerWindow(void*) override {}

    // Only a whole-line exact match counts; a line that merely contains the text does not.
    bool HasLine(const std::string& line) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& kept : lines)
            if (kept == line)
                return true;
        return false;
    }

    std::vector<std::string> lines;
    std::vector<std::string> warnings;
    std::string lastError;

private:
    static std::string Format(const char* format, va_list args)
    {
        char text[4096];
        // Formatted text longer than 4095 characters is cut by vsnprintf to fit the 4096-byte
        // buffer with its terminator.
        std::vsnprintf(text, sizeof text, format, args);
        return text;
    }
    EMessageResult Keep(const char* text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        warnings.push_back(text);
        return EMessageResult::Ok;
    }
    // Mutable so that the const HasLine can lock it.
    mutable std::mutex m_mutex;
};
