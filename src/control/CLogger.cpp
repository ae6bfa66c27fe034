/*
 * Writes the run log and shows the program's message boxes. The constructor fixes the log path and
 * the presenter, and may open the file at once. Open, Log, WriteMarker and CloseFile share m_pFile
 * under m_lock, so lines from several threads never mix within a line. Each line starts with a
 * clock time and the source, padded or cut to 11 characters. Once the line count passes the limit,
 * the file is closed and later Log calls do nothing until Open runs again. Message boxes never
 * touch the file; they go through the current presenter, which is a stderr presenter when none is
 * given.
 */
#include "control/CLogger.h"

#include "control/CStderrPresenter.h"
#include "control/TempFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// ShowWarningFormatted formats into a stack buffer of this size, so vsnprintf cuts longer text to
// 299 characters plus the terminator.
constexpr int FORMATTED_WARNING_BUFFER = 300;

// localtime_r fills a tm owned by the caller, so threads logging at the same time never share one
// static result.
std::tm LocalNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

// m_szPath is built from m_szAppName, and m_pPresenter may point at m_pDefaultPresenter, so both
// depend on those members being declared, and so initialised, first. Example: an empty directory
// with the name "Foo" gives TempFolder() + "/Foo.log".
CLogger::CLogger(const std::string& directory, const std::string& caption, const std::string& appName,
                 void* owner, int lineLimit, bool append, bool openNow, IMessagePresenter* presenter)
    : m_iLineLimit(lineLimit > 0 ? lineLimit : DEFAULT_LINE_LIMIT),
      m_szCaption(caption),
      m_szAppName(appName.empty() ? "SomeApplication" : appName),
      m_bAppend(append),
      m_szPath((directory.empty() ? TempFolder() : directory) + "/" + m_szAppName + ".log"),
      m_hOwner(owner),
      m_pDefaultPresenter(std::make_unique<CStderrPresenter>()),
      m_pPresenter(presenter ? presenter : m_pDefaultPresenter.get())
{
    // Without openNow the file stays closed and logging stays off until Open or SetLoggingOn(true)
    // is called.
    if (openNow) {
        m_bLoggingOn = Open();
    }
}

CLogger::~CLogger()
{
    // Holding the lock means a Log call on another thread cannot write between the OFF marker and
    // the close.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pFile) {
        WriteMarker("*** Logging OFF ***");
        CloseFile();
    }
}

void CLogger::SetPresenter(IMessagePresenter* presenter)
{
    // Passing null brings back the stderr presenter instead of leaving no presenter at all.
    m_pPresenter = presenter ? presenter : m_pDefaultPresenter.get();
}

// The log lies in a shared folder under a fixed name, so it is never opened through a symbolic link and
// never taken over when someone else owns a file of that name.
std::FILE* CLogger::OpenLogFile() const
{
    // Write mode does not use O_TRUNC. The file is emptied only after the ownership check below,
    // so someone else's file is never cut. The 0600 mode applies only when the file is created.
    int flags = O_CREAT | O_NOFOLLOW | O_CLOEXEC | (m_bAppend ? O_RDWR | O_APPEND : O_WRONLY);
    int fd = open(m_szPath.c_str(), flags, 0600);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    // The open succeeded, but a file that is not regular, or whose owner is not the effective
    // user, is still refused.
    bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
    if (!ours || (!m_bAppend && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    // If fdopen fails, the descriptor still belongs to this code and is closed here; if it
    // succeeds, the FILE owns it.
    std::FILE* file = fdopen(fd, m_bAppend ? "a+" : "w");
    if (!file) {
        close(fd);
    }
    return file;
}

bool CLogger::Open()
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Reopening first closes any open file. In append mode, two blank lines separate this run from
    // earlier text, and the line count carries over instead of restarting.
    CloseFile();
    m_pFile = OpenLogFile();
    if (m_pFile && m_bAppend) {
        std::fputs("\n\n", m_pFile);
    }
    if (!m_bAppend) {
        m_iLineCount = 0;
    }
    if (m_pFile) {
        WriteMarker("*** Logging ON ***");
        return true;
    }
    m_szLastError = "Failed to open log file '" + m_szPath + "' for writing";
    std::string alert = "Cannot open file '" + m_szPath + "' for " + (m_bAppend ? "appending" : "writing");
    // The lock is released before the presenter runs, because the presenter may wait for the user.
    guard.unlock();
    m_pPresenter.load()->Present(EMessageKind::Warning, "Logger Alert", alert, nullptr);
    return false;
}

// The caller must hold m_lock and have a non-null m_pFile. The date is written month/day/two-digit
// year.
void CLogger::WriteMarker(const char* text)
{
    std::tm local = LocalNow();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m/%d/%y %H:%M:%S", &local);
    std::fprintf(m_pFile, "%s %s\n", stamp, text);
    std::fflush(m_pFile);
}

void CLogger::CloseFile()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

void CLogger::Log(const char* source, const char* format, va_list args)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_pFile) {
        return;
    }
    std::tm local = LocalNow();
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    // %-11.11s pads or cuts the source to exactly 11 columns; a null source gives 11 blanks.
    std::fprintf(m_pFile, "%s %-11.11s ", clock, source ? source : "");
    if (format) {
        std::vfprintf(m_pFile, format, args);
    }
    std::fputc('\n', m_pFile);
    std::fflush(m_pFile);
    if (++m_iLineCount > m_iLineLimit) {
        std::fputs("...log max-ed out!\n", m_pFile);
        CloseFile();
    }
}

EMessageResult CLogger::Present(EMessageKind kind, const char* text)
{
    // A null text shows as an empty message with the fixed caption and the current owner window.
    return m_pPresenter.load()->Present(kind, m_szCaption, text ? text : "", m_hOwner.load());
}

EMessageResult CLogger::ShowWarningFormatted(const char* format, va_list args)
{
    // The buffer starts empty, so a null format shows an empty warning rather than failing.
    char text[FORMATTED_WARNING_BUFFER] = "";
    if (format) {
        std::vsnprintf(text, sizeof text, format, args);
    }
    return Present(EMessageKind::Warning, text);
}

EMessageResult CLogger::AskYesNo(const char* text)
{
    return Present(EMessageKind::Question, text);
}

EMessageResult CLogger::ShowWarning(const char* text)
{
    return Present(EMessageKind::Warning, text);
}

EMessageResult CLogger::ShowError(const char* text)
{
    return Present(EMessageKind::Error, text);
}

EMessageResult CLogger::ShowInformation(const char* text)
{
    return Present(EMessageKind::Information, text);
}

void CLogger::SetLastErrorText(const char* text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_szLastError = text ? text : "";
}

std::string CLogger::GetLastErrorText() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_szLastError;
}

std::string CLogger::GetSystemErrorText(std::uint32_t code) const
{
    char buffer[256];
    // The text returned, which need not lie in buffer, is copied into the std::string before
    // buffer goes out of scope.
    return strerror_r(static_cast<int>(code), buffer, sizeof buffer);
}

bool CLogger::IsLoggingOn() const
{
    return m_bLoggingOn;
}

void CLogger::SetLoggingOn(bool on)
{
    // Turning on reopens through Open, which in write mode empties the file again. Turning off
    // clears the flag before taking the lock to close.
    if (on && !m_bLoggingOn) {
        m_bLoggingOn = Open();
    } else if (!on && m_bLoggingOn) {
        m_bLoggingOn = false;
        std::lock_guard<std::mutex> guard(m_lock);
        CloseFile();
    }
}

void CLogger::SetOwnerWindow(void* window)
{
    m_hOwner = window;
}
