#pragma once

#include "control/ILogger.h"
#include "control/IMessagePresenter.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

// The run log: one plain-text file of time-stamped lines, "<dir>/<application>.log", and the program's
// simple message boxes, shown through a presenter with a fixed caption. Log may be called from any thread.
class CLogger : public ILogger {
public:
    static constexpr int DEFAULT_LINE_LIMIT = 3000;

    // An empty directory means the TEMP folder; an empty application name "SomeApplication"; a line limit
    // of 0 or less means 3000. Without a presenter message boxes go to stderr and questions answer No.
    CLogger(const std::string& directory, const std::string& caption, const std::string& appName, void* owner,
            int lineLimit, bool append, bool openNow, IMessagePresenter* presenter = nullptr);
    ~CLogger() override;
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    bool Open();
    const std::string& GetPath() const { return m_szPath; }
    void SetPresenter(IMessagePresenter* presenter);

    void Log(const char* source, const char* format, va_list args) override
        __attribute__((format(printf, 3, 0)));
    EMessageResult ShowWarningFormatted(const char* format, va_list args) override
        __attribute__((format(printf, 2, 0)));
    EMessageResult AskYesNo(const char* text) override;
    EMessageResult ShowWarning(const char* text) override;
    EMessageResult ShowError(const char* text) override;
    EMessageResult ShowInformation(const char* text) override;
    void SetLastErrorText(const char* text) override;
    std::string GetLastErrorText() const override;
    std::string GetSystemErrorText(std::uint32_t code) const override;
    bool IsLoggingOn() const override;
    void SetLoggingOn(bool on) override;
    void SetOwnerWindow(void* window) override;

private:
    std::FILE* OpenLogFile() const;
    void WriteMarker(const char* text);
    void CloseFile();
    EMessageResult Present(EMessageKind kind, const char* text);

    mutable std::mutex m_lock;
    std::FILE* m_pFile = nullptr;
    int m_iLineCount = 0;
    int m_iLineLimit;
    std::string m_szCaption;
    std::string m_szAppName;
    std::string m_szLastError;
    std::atomic<bool> m_bLoggingOn{false};
    bool m_bAppend;
    std::string m_szPath;
    std::atomic<void*> m_hOwner;
    std::unique_ptr<IMessagePresenter> m_pDefaultPresenter;
    std::atomic<IMessagePresenter*> m_pPresenter;
};
