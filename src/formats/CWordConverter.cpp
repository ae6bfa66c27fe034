#include "formats/CWordConverter.h"

#include "formats/IImportLog.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kKeptErrorOutput = 400;

// A file descriptor closed when it goes out of scope.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~CFileDescriptor() { Reset(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

// Reads what the child writes to its error output until it closes it or the time runs out.
bool CollectErrorOutput(int fd, std::chrono::milliseconds limit, std::string& output)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[512];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wait{fd, POLLIN, 0};
        int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return ready == 0 ? false : true;
        }
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        if (output.size() < kKeptErrorOutput) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
    }
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string FirstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    return line.substr(0, kKeptErrorOutput);
}

}  // namespace

std::string ConverterStartFailure(int error, const std::string& parameters)
{
    const char* format = "Unknown error (%s)";
    switch (error) {
        case ENOENT:
            format = "File not found (%s)";
            break;
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            format = "Path not found (%s)";
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            format = "Access denied (%s)";
            break;
        case ENOMEM:
        case EAGAIN:
            format = "Out of memory (%s)";
            break;
        case ENOEXEC:
        case ELIBBAD:
            format = "File is not a valid EXE (%s)";
            break;
        case ETXTBSY:
            format = "A sharing violation has occurred (%s)";
            break;
        case ELIBACC:
            format = "Can't find DLL (%s)";
            break;
        default:
            break;
    }
    return IImportLog::Format(format, parameters.c_str());
}

CWordConverter::CWordConverter(IImportLog* log, std::string supportDirectory)
    : m_pLog(log), m_szSupportDirectory(std::move(supportDirectory))
{
}

std::string CWordConverter::ConfigurationPath() const
{
    if (!m_szSupportDirectory.empty()) {
        std::filesystem::path own = std::filesystem::path(m_szSupportDirectory) / kConfigurationName;
        std::error_code ignored;
        if (std::filesystem::is_regular_file(own, ignored)) {
            return own.string();
        }
    }
    return kSystemConfiguration;
}

std::string CWordConverter::ParameterString(const std::string& documentPath,
                                            const std::string& textPath) const
{
    return "-x " + ConfigurationPath() + " -c CP1252 " + documentPath + " > " + textPath;
}

bool CWordConverter::Fail(const std::string& message)
{
    m_szLastError = message;
    if (m_pLog) {
        m_pLog->Paragraph(message);
    }
    return false;
}

bool CWordConverter::Convert(const std::string& documentPath, const std::string& textPath)
{
    m_szLastError.clear();
    std::string parameters = ParameterString(documentPath, textPath);
    CFileDescriptor text(::open(textPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (text.Get() < 0) {
        return Fail(ConverterStartFailure(errno, parameters));
    }
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        int error = errno;
        ::unlink(textPath.c_str());
        return Fail(ConverterStartFailure(error, parameters));
    }
    CFileDescriptor errorRead(errorPipe[0]);
    CFileDescriptor errorWrite(errorPipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, text.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorWrite.Get(), STDERR_FILENO);

    std::string configuration = ConfigurationPath();
    std::vector<char*> argv = {m_szProgram.data(),
                               const_cast<char*>("-x"),
                               configuration.data(),
                               const_cast<char*>("-c"),
                               const_cast<char*>("CP1252"),
                               const_cast<char*>(documentPath.c_str()),
                               nullptr};
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, m_szProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    errorWrite.Reset();
    text.Reset();
    if (error != 0) {
        ::unlink(textPath.c_str());
        return Fail(ConverterStartFailure(error, parameters));
    }

    std::string errorOutput;
    bool finished = CollectErrorOutput(errorRead.Get(), m_timeLimit, errorOutput);
    if (!finished) {
        ::kill(pid, SIGKILL);
    }
    int status = WaitFor(pid);
    if (!finished) {
        ::unlink(textPath.c_str());
        return Fail("The converter did not finish in time (" + parameters + ")");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ::unlink(textPath.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::string reason = FirstLine(errorOutput);
        return Fail(IImportLog::Format("The converter failed with exit status %d (%s)%s%s", code,
                                       parameters.c_str(), reason.empty() ? "" : ": ", reason.c_str()));
    }
    return true;
}
