/*
 * Runs the wvWare converter as a child process on a Word document. Its standard output goes
 * straight into a newly created text file, and its error output is read back through a pipe.
 * Convert creates the file, starts the program with posix_spawnp and waits for it under a time
 * limit, using the ChildProcess helpers. On any failure Convert removes the file, and Fail records
 * the message as the last error and writes it to the log. ConfigurationPath and ParameterString
 * build the configuration choice and the argument line that every message quotes.
 */
#include "formats/CWordConverter.h"

#include "formats/CFileDescriptor.h"
#include "formats/ChildProcess.h"
#include "formats/IImportLog.h"

#include <fcntl.h>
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

// Only this many leading bytes of the converter's error output are kept; FirstLine then takes the
// text before the first newline for the failure message.
constexpr std::size_t kKeptErrorOutput = 400;

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

}  // namespace

// Groups the error numbers that open, pipe2 or posix_spawnp can report into a few message
// families. Any other value, such as EEXIST when the text file already exists, gives the
// unknown-error text.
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
    // An empty support directory skips the lookup. The error_code form keeps a failing check from
    // throwing: the failure just counts as no own configuration.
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
    // Only for messages: the spawned converter gets no redirection argument, because Convert sets
    // its standard output through the file actions.
    return "-x " + ConfigurationPath() + " -c CP1252 " + documentPath + " > " + textPath;
}

bool CWordConverter::Fail(const std::string& message)
{
    // Keeps the message and logs it when a log was given; returning false lets each caller end
    // with return Fail(...).
    m_szLastError = message;
    if (m_pLog) {
        m_pLog->Paragraph(message);
    }
    return false;
}

bool CWordConverter::Convert(const std::string& documentPath, const std::string& textPath)
{
    // Cleared first so that a successful run leaves no earlier error behind.
    m_szLastError.clear();
    std::string parameters = ParameterString(documentPath, textPath);
    // A new file only: never one that exists already, nor through a link.
    CFileDescriptor text(
        ::open(textPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (text.Get() < 0) {
        return Fail(ConverterStartFailure(errno, parameters));
    }
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        // errno is saved before unlink, which may overwrite it.
        int error = errno;
        ::unlink(textPath.c_str());
        return Fail(ConverterStartFailure(error, parameters));
    }
    CFileDescriptor errorRead(errorPipe[0]);
    CFileDescriptor errorWrite(errorPipe[1]);

    // The converter reads nothing (stdin from /dev/null), writes its text into the new file and
    // writes its errors into the pipe. The dup2 targets are made without close-on-exec, while the
    // O_CLOEXEC originals are closed on exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, text.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorWrite.Get(), STDERR_FILENO);

    std::string configuration = ConfigurationPath();
    // A document whose name starts with "-" must not be taken for an option.
    std::string document = documentPath.rfind('-', 0) == 0 ? "./" + documentPath : documentPath;
    // argv[0] is the program name as given, and posix_spawnp searches PATH when it has no slash.
    // The const_casts only fit the char* array that posix_spawn takes. For the guard above,
    // "-a.doc" is passed as "./-a.doc".
    std::vector<char*> argv = {m_szProgram.data(),
                               const_cast<char*>("-x"),
                               configuration.data(),
                               const_cast<char*>("-c"),
                               const_cast<char*>("CP1252"),
                               document.data(),
                               nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error number instead of setting errno.
    int error = ::posix_spawnp(&pid, m_szProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end of the pipe must be closed here, or the pipe never reports end of
    // file and ReadUntilClosed waits out the whole time limit. The parent no longer needs the text
    // file's descriptor.
    errorWrite.Reset();
    text.Reset();
    if (error != 0) {
        ::unlink(textPath.c_str());
        return Fail(ConverterStartFailure(error, parameters));
    }

    std::string errorOutput;
    // Reading ends when the converter closes its error output, normally by exiting, or when
    // m_timeLimit runs out.
    bool finished = ReadUntilClosed(errorRead.Get(), m_timeLimit, errorOutput, kKeptErrorOutput);
    // A converter that ran out of time is killed, and it is still waited for below so that it does
    // not stay a zombie.
    if (!finished) {
        ::kill(pid, SIGKILL);
    }
    int status = WaitForChild(pid);
    if (!finished) {
        ::unlink(textPath.c_str());
        return Fail("The converter did not finish in time (" + parameters + ")");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ::unlink(textPath.c_str());
        // A death by signal is reported shell-style as 128 plus the signal number, for example 139
        // for signal 11.
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Only the first line of the kept error output goes into the message, after ": " when
        // there is any.
        std::string reason = FirstLine(errorOutput);
        return Fail(IImportLog::Format("The converter failed with exit status %d (%s)%s%s", code,
                                       parameters.c_str(), reason.empty() ? "" : ": ", reason.c_str()));
    }
    return true;
}
