/*
 * Holds the file-system helpers of the application: finding its own executable, reporting its
 * version, opening a document with an external opener, and keeping numbered temporary folders.
 * LaunchOpener checks the path, starts the opener with posix_spawnp and turns failures into
 * SHELL_* codes, which ShellErrorText turns into messages; ShellOpen joins the two. GetTempDir
 * prefers a working root, then a folder remembered in the settings as "tempDir<n>" that still
 * belongs to this user, then a fresh mkdtemp folder, which it records. Emptying and deleting work
 * relative to open folder descriptors with O_NOFOLLOW and the *at calls, so links inside are
 * removed rather than followed, and recursion stops at 256 levels.
 */
#include "control/CFileUtils.h"

#include "Version.h"
#include "control/AppLog.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "control/TempFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Bounds the recursion of DeleteContents.
constexpr int MAX_DELETE_DEPTH = 256;
// Longer shell messages are cut short by snprintf.
constexpr int ERROR_TEXT_BUFFER = 200;

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    // Device and inode are compared, so two spellings of one file, or a link to it, match; an
    // empty path or one stat cannot read never matches.
    return !a.empty() && !b.empty() && stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string FileNameOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names in an open directory, or false when it cannot be listed to its end.
bool ListNames(int directoryFd, std::vector<std::string>& names)
{
    // The duplicate is what closedir closes, leaving the caller's descriptor open; if fdopendir
    // fails the duplicate is closed here.
    int listFd = dup(directoryFd);
    DIR* listing = listFd < 0 ? nullptr : fdopendir(listFd);
    if (!listing) {
        if (listFd >= 0) {
            close(listFd);
        }
        return false;
    }
    // The duplicate shares its file offset with the caller's descriptor, so an earlier listing may
    // have left it at the end; rewinding starts from the first entry.
    rewinddir(listing);
    // readdir returns null both at the end and on error; only errno, reset before each call, tells
    // them apart.
    errno = 0;
    while (struct dirent* entry = readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
        errno = 0;
    }
    bool complete = errno == 0;
    closedir(listing);
    return complete;
}

// A temporary-directory name prefix that cannot leave its folder.
std::string SafePrefix(const char* prefix)
{
    // A null prefix gives ""; "kap/x" gives "kap_x".
    std::string safe = prefix ? prefix : "";
    for (char& c : safe) {
        c = c == '/' ? '_' : c;
    }
    return safe;
}

int ShellResultOfSpawnError(int error)
{
    // A missing opener (ENOENT) and every other error not listed here count as no association.
    switch (error) {
        case ENOMEM:
        case EAGAIN:
            return SHELL_OUT_OF_MEMORY;
        case ENOEXEC:
            return SHELL_BAD_FORMAT;
        default:
            return SHELL_NO_ASSOCIATION;
    }
}

}  // namespace

std::string RunningExecutablePath()
{
    char path[PATH_MAX];
    // The link text is not NUL-terminated, so its length bounds the string; a failed read gives
    // "".
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "";
}

std::string ShellErrorText(int shellResult, const std::string& path)
{
    switch (shellResult) {
        case SHELL_OUT_OF_MEMORY:
            return "The operating system is out of memory or resources.";
        case SHELL_FILE_NOT_FOUND:
            return "The specified file was not found. ";
        case SHELL_PATH_NOT_FOUND:
            return "The specified path was not found.";
        case SHELL_ACCESS_DENIED:
            return "The operating system denied access to the specified file. ";
        case SHELL_BAD_FORMAT:
            return "The .exe file is invalid (non-Win32\xAE .exe or error in .exe image).";
        case SHELL_SHARING_VIOLATION:
            return "A sharing violation occurred.";
        case SHELL_ASSOCIATION_INCOMPLETE:
            return "The file name association is incomplete or invalid.";
        case SHELL_NO_ASSOCIATION:
            // Only this code builds a message from the path; unknown codes, SHELL_SUCCESS among
            // them, give "", which callers read as success.
            break;
        default:
            return "";
    }
    char text[ERROR_TEXT_BUFFER];
    std::string name = FileNameOf(path);
    // The type is taken from the file name only: "/tmp/a.b/notes" has none, while "report.pdf"
    // gives 'pdf'.
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) {
        std::snprintf(text, sizeof text,
                      "Cannot view file '%s'\n\nThe type of the file cannot be established", path.c_str());
    } else {
        std::snprintf(text, sizeof text,
                      "Cannot view file '%s'\n\nNo application is associated with files of type '%s'.",
                      path.c_str(), name.c_str() + dot + 1);
    }
    return text;
}

ETempDirState InspectTempDir(const std::string& path)
{
    struct stat info {};
    // Empty or relative paths are never used.
    if (path.empty() || path.front() != '/') {
        return ETempDirState::FOREIGN;
    }
    // lstat does not follow a link, so a link counts as foreign; only a path that does not exist
    // counts as missing, and any other error counts as foreign.
    if (lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? ETempDirState::MISSING : ETempDirState::FOREIGN;
    }
    // Usable means a folder owned by the effective user that neither group nor others may write.
    bool ours =
        S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    return ours ? ETempDirState::USABLE : ETempDirState::FOREIGN;
}

CFileUtils::CFileUtils(IEXEApp* app) : m_pApp(app), m_szModulePath(RunningExecutablePath())
{
    // SetModulePathFromClassId may still supply the module path later.
    if (m_szModulePath.empty()) {
        Log("Failed to get path of currently-executing application");
    }
}

CFileUtils::~CFileUtils()
{
    Log("CFileUtils::~CFileUtils()");
}

void CFileUtils::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "CFileUtils", format, args);
    va_end(args);
}

void CFileUtils::SetModulePathFromClassId(const char* classId)
{
    CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr;
    if (!registry || !classId) {
        return;
    }
    // The class's registered module path is read from its InprocServer32 key under the default
    // value name; an empty value leaves the current path.
    std::string key = std::string("CLSID\\{") + classId + "}\\InprocServer32";
    char path[260];
    if (registry->ReadStringValue(HKEY_CLASSES_ROOT, key.c_str(), "", path, sizeof path, false) && path[0]) {
        m_szModulePath = path;
    }
}

bool CFileUtils::GetFileVersion(const std::string& path, int& major, int& minor, int& build, int& revision)
{
    // Only this program's module or executable has a version here, and the answer is the build's
    // own version numbers; any other file gets false.
    if (!SameFile(path, m_szModulePath) && !SameFile(path, RunningExecutablePath())) {
        Log("Warning - can't get size of version information from file %s", path.c_str());
        return false;
    }
    m_iMajor = KAP_VERSION_MAJOR;
    m_iMinor = KAP_VERSION_MINOR;
    m_iBuild = KAP_VERSION_PATCH;
    m_iRevision = KAP_VERSION_TWEAK;
    major = m_iMajor;
    minor = m_iMinor;
    build = m_iBuild;
    revision = m_iRevision;
    return true;
}

std::string CFileUtils::ChangeExtension(const std::string& path, const std::string& extension)
{
    std::size_t nameStart = path.find_last_of('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    std::size_t dot = path.find_last_of('.');
    // A dot before the file name is ignored: "/a.b/c" with "txt" gives "/a.b/c.txt", and
    // "/x/report.doc" with "pdf" gives "/x/report.pdf". The extension is passed without its dot.
    std::string stem = (dot == std::string::npos || dot < nameStart) ? path : path.substr(0, dot);
    return stem + "." + extension;
}

std::string CFileUtils::GetDirectoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    // Keeps the final '/': "/a/b.txt" gives "/a/", and "b.txt" gives "".
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string CFileUtils::ShellOpen(void*, const std::string& path)
{
    // The window is not used; empty text means the opener started.
    return ShellErrorText(LaunchOpener(path), path);
}

int CFileUtils::LaunchOpener(const std::string& path)
{
    std::string folder = GetDirectoryOf(path);
    struct stat info {};
    // The folder is checked first, so a missing folder reports a path error rather than a missing
    // file; a bare name skips this check.
    if (!folder.empty() && (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        return SHELL_PATH_NOT_FOUND;
    }
    if (stat(path.c_str(), &info) != 0) {
        // Only EACCES means access denied; every other stat error counts as a missing file.
        return errno == EACCES ? SHELL_ACCESS_DENIED : SHELL_FILE_NOT_FOUND;
    }
    if (access(path.c_str(), R_OK) != 0) {
        return SHELL_ACCESS_DENIED;
    }
    std::string argument = path.front() == '-' ? "./" + path : path;  // never taken for an option
    // posix_spawnp wants non-const char* arguments; both strings live until the call returns.
    char* argv[] = {m_szOpenCommand.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's standard output goes to /dev/null; its input and error output are inherited.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // The opener command is looked up in PATH, and failure comes back as the return value rather
    // than in errno.
    int error = posix_spawnp(&child, m_szOpenCommand.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error) {
        Log("ShellOpen could not start '%s': %s", m_szOpenCommand.c_str(), std::strerror(error));
        return ShellResultOfSpawnError(error);
    }
    // The opener shows the document for as long as it likes; its end is collected on the side.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return SHELL_SUCCESS;
}

std::string CFileUtils::GetTempDir(const char* prefix, bool clean, int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "tempDir%d", number);
    // A working root bypasses the settings completely; nothing is read or recorded for it.
    if (!m_szWorkingRoot.empty()) {
        return WorkingRootTempDir(prefix, clean, number);
    }
    CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr;
    std::string stored = registry ? registry->ReadString(name) : "";
    // Stored values of three characters or fewer, such as "" or "/tm", are ignored and a new
    // folder is made.
    if (stored.size() <= 3) {
        return InventTempDir(prefix, clean, number);
    }
    switch (InspectTempDir(stored)) {
        case ETempDirState::USABLE:
            Log("The Registry said temp dir %d is at %s and this directory is accessible", number,
                stored.c_str());
            if (clean) {
                EmptyDirectory(stored);
            }
            return stored;
        case ETempDirState::MISSING:
            Log("The Registry said temp dir %d is at %s but this directory is not accessible", number,
                stored.c_str());
            // The remembered path is rebuilt with owner-only access and recorded again.
            if (mkdir(stored.c_str(), 0700) == 0) {
                Log("We have created a new directory '%s'", stored.c_str());
                return RememberTempDir(number, stored, clean);
            }
            Log("_mkdir failed to make directory '%s'", stored.c_str());
            break;
        case ETempDirState::FOREIGN:
            Log("The Registry said temp dir %d is at %s but this is not a directory of this user (a symbolic link, a file, or a folder others own or may write); a new one is made",
                number, stored.c_str());
            break;
    }
    // A foreign or unmakeable remembered folder is replaced by a fresh one, which overwrites the
    // setting.
    return InventTempDir(prefix, clean, number);
}

std::string CFileUtils::WorkingRootTempDir(const char* prefix, bool clean, int number)
{
    // Root "/w", prefix "kap/x" and number 2 give "/w/kap_x2". An existing entry is accepted here,
    // but the check below only lets through a folder owned by this user.
    std::string path = m_szWorkingRoot + "/" + SafePrefix(prefix) + std::to_string(number);
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        Log("_mkdir failed to make directory '%s'", path.c_str());
        // Unlike GetTempDir's own path, a failure here gives "" with no fallback to the system
        // temporary folder.
        return "";
    }
    if (InspectTempDir(path) != ETempDirState::USABLE) {
        Log("'%s' is not a directory of this user; it is not used", path.c_str());
        return "";
    }
    if (clean) {
        EmptyDirectory(path);
    }
    return path;
}

std::string CFileUtils::InventTempDir(const char* prefix, bool clean, int number)
{
    // mkdtemp replaces "XXXXXX" in place with unique characters and makes the folder with
    // owner-only access.
    std::string path = TmpFolder() + "/" + SafePrefix(prefix) + std::to_string(number) + "XXXXXX";
    if (!mkdtemp(path.data())) {
        // Saved before logging, which may change errno.
        int error = errno;
        Log("_tempname failed to give us a unique file name");
        Log("No directory could be made from '%s': %s", path.c_str(), std::strerror(error));
        return "";
    }
    Log("We have invented a unique name '%s'", path.c_str());
    Log("We have created a new directory '%s'", path.c_str());
    return RememberTempDir(number, path, clean);
}

std::string CFileUtils::RememberTempDir(int number, const std::string& path, bool clean)
{
    char name[32];
    std::snprintf(name, sizeof name, "tempDir%d", number);
    if (CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr) {
        // Recorded even when the store is about to be asked again; without a store the path is
        // still returned, only not remembered.
        registry->WriteString(name, path.c_str());
    }
    if (clean) {
        EmptyDirectory(path);
    }
    return path;
}

// Returns the number of entries left undeleted, or -1 when the folder cannot be opened or listed;
// O_NOFOLLOW makes a link in place of the folder fail to open.
int CFileUtils::EmptyDirectory(const std::string& directory)
{
    Log("emptyDirectory is emptying directory '%s'", directory.c_str());
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::vector<std::string> names;
    if (fd < 0 || !ListNames(fd, names)) {
        Log("emptyDirectory cannot list directory '%s': %s", directory.c_str(), std::strerror(errno));
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    int failures = 0;
    bool madeWritable = false;
    for (const std::string& name : names) {
        std::string path = directory + "/" + name;
        // Without AT_REMOVEDIR this removes files and links only, so a subfolder fails and is
        // counted.
        int result = unlinkat(fd, name.c_str(), 0);
        // Only permission errors trigger the repair; madeWritable stays false when fstat or fchmod
        // fails, so the next denied entry tries again.
        if (result != 0 && (errno == EACCES || errno == EPERM) && !madeWritable) {
            // Deleting needs write access to the folder; give it to ourselves once, as the owner.
            struct stat info {};
            madeWritable = fstat(fd, &info) == 0 && fchmod(fd, info.st_mode | S_IRWXU) == 0;
            result = unlinkat(fd, name.c_str(), 0);
        }
        if (result == 0) {
            continue;
        }
        ++failures;
        // errno still holds the last unlinkat's error.
        if (errno == EACCES || errno == EPERM) {
            Log("Failed to delete file '%s' because it is read-only (and we can't turn the read-only flag off) or because someone has it open",
                path.c_str());
        } else if (errno == ENOENT || errno == ENAMETOOLONG || errno == ENOTDIR) {
            Log("Failed to delete file '%s' because the path is bad", path.c_str());
        } else {
            Log("Failed to delete file '%s' - not sure why", path.c_str());
        }
    }
    close(fd);
    return failures;
}

void CFileUtils::DeleteTempDirAndContents(const std::string& directory)
{
    if (directory.empty()) {
        Log("DeleteTempDirAndContents was called with an empty directory path");
        return;
    }
    std::string path = directory;
    // One final '/' is dropped unless the path is just "/"; "//" shrinks to "/" and is refused
    // below.
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    Log("Delete directory '%s' and its contents", path.c_str());
    if (path == "/") {
        Log("DeleteTempDirAndContents refuses to delete the root directory");
        return;
    }
    struct stat info {};
    // A link at the top is refused here, and O_NOFOLLOW on the open below guards the same case.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        Log("DeleteTempDirAndContents does not follow the symbolic link '%s'", path.c_str());
        return;
    }
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        DeleteContents(fd, path, 0);
        close(fd);
    }
    // rmdir is tried even when the folder could not be opened, so an empty but unreadable folder
    // still goes.
    if (rmdir(path.c_str()) == 0) {
        return;
    }
    // Systems report a non-empty folder as either ENOTEMPTY or EEXIST.
    if (errno == ENOTEMPTY || errno == EEXIST) {
        Log("DeleteTempDirAndContents failed to delete directory '%s' (E NOT EMPTY)", path.c_str());
    } else if (errno == ENOENT) {
        Log("DeleteTempDirAndContents failed to delete directory '%s' (E NO ENT)", path.c_str());
    } else {
        Log("DeleteTempDirAndContents failed to delete directory '%s' (%s)", path.c_str(),
            std::strerror(errno));
    }
}

// Works relative to the open folder, so that no symbolic link inside it is ever followed.
void CFileUtils::DeleteContents(int directoryFd, const std::string& path, int depth)
{
    std::vector<std::string> names;
    // ListNames keeps the names read before a failure, and those are still deleted.
    if (!ListNames(directoryFd, names)) {
        Log("DeleteTempDirAndContents cannot list directory '%s'", path.c_str());
    }
    for (const std::string& name : names) {
        std::string entryPath = path + "/" + name;
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a link to a folder count as a file, so the link is removed; an
        // entry fstatat cannot read is also treated as a file.
        bool isFolder =
            fstatat(directoryFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        if (!isFolder) {
            Log("DeleteTempDirAndContents is deleting file '%s'", entryPath.c_str());
            if (unlinkat(directoryFd, name.c_str(), 0) != 0) {
                Log("Failed to delete file '%s'", entryPath.c_str());
            }
            continue;
        }
        Log("DeleteTempDirAndContents is recursing on sub-directory '%s'", name.c_str());
        int sub = openat(directoryFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Calls run with depth 0 through 256; at 256 subfolders are not entered, and their removal
        // below fails if they still hold anything.
        if (sub >= 0 && depth < MAX_DELETE_DEPTH) {
            DeleteContents(sub, entryPath, depth + 1);
        } else if (sub >= 0) {
            Log("DeleteTempDirAndContents stops at '%s': the folders nest too deep", entryPath.c_str());
        }
        if (sub >= 0) {
            close(sub);
        }
        // AT_REMOVEDIR removes only an empty folder, so this fails when the descent was stopped or
        // left entries behind.
        if (unlinkat(directoryFd, name.c_str(), AT_REMOVEDIR) != 0) {
            Log("Failed to delete subdirectory '%s'", entryPath.c_str());
        }
    }
}
