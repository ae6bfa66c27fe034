/*
 * Locates, reads and rewrites the file behind one root of the settings store. Read caps the text
 * at MAX_HIVE_BYTES, stamps the file version it read and parses it. Update takes an advisory lock,
 * re-reads the hive under it, keeps a damaged hive's old text, applies the caller's change and
 * renames a complete new file over the hive. Failures come back as errno values.
 */
#include "control/CHiveFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

namespace {

// A writer waits up to ten seconds for the lock, retrying every five milliseconds.
constexpr auto LOCK_WAIT = std::chrono::seconds(10);
constexpr auto LOCK_POLL = std::chrono::milliseconds(5);

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder()
{
    std::string home = Variable("HOME");
    if (!home.empty()) {
        return home;
    }
    // Without HOME, the user's entry in the password database gives the home folder; empty when
    // neither exists.
    struct passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

const char* HiveFileName(HKEY root)
{
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return "HKCR.reg";
        case HKEY_CURRENT_USER:
            return "HKCU.reg";
        case HKEY_LOCAL_MACHINE:
            return "HKLM.reg";
        case HKEY_USERS:
            return "HKU.reg";
    }
    return nullptr;
}

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    // For example "/etc/kapmaker/HKLM.reg" gives "/etc/kapmaker", "/HKLM.reg" gives "/" and
    // "HKLM.reg" gives ".".
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

int MakeFolders(const std::string& folder, mode_t mode)
{
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    }
    std::string parent = FolderOf(folder);
    // FolderOf returns "/" and "." unchanged, which ends the recursion at the top of the path.
    if (parent != folder) {
        if (int error = MakeFolders(parent, mode)) {
            return error;
        }
    }
    return (mkdir(folder.c_str(), mode) == 0 || errno == EEXIST) ? 0 : errno;
}

int WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing without an error would loop forever, so it is reported as
        // EIO.
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// Where a hive that is a symbolic link really lives, so that replacing it keeps the link.
std::string ResolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(path.c_str(), resolved)) {
        return resolved;
    }
    return path;
}

int ReadText(int fd, std::string& text, bool& truncated)
{
    text.clear();
    char buffer[65536];
    while (true) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        // text never grows past MAX_HIVE_BYTES, so room cannot underflow; e.g. with 8388000 bytes
        // kept and 65536 read, only 608 more are kept and truncated is set.
        std::size_t room = static_cast<std::size_t>(CHiveFile::MAX_HIVE_BYTES) - text.size();
        text.append(buffer, std::min(room, static_cast<std::size_t>(got)));
        if (static_cast<std::size_t>(got) > room) {
            truncated = true;
            return 0;
        }
    }
}

}  // namespace

CHiveFile::CHiveFile(HKEY root) : m_root(root), m_szPath(PathFor(root)) {}

std::string CHiveFile::PathFor(HKEY root)
{
    const char* name = HiveFileName(root);
    if (!name) {
        return "";
    }
    std::string folder = Variable("KAPMAKER_REGISTRY_DIR");
    // Example: HKEY_CURRENT_USER with neither KAPMAKER_REGISTRY_DIR nor XDG_CONFIG_HOME set gives
    // "$HOME/.config/kapmaker/HKCU.reg"; with no home folder either, the path is empty.
    if (folder.empty() && root == HKEY_CURRENT_USER) {
        folder = Variable("XDG_CONFIG_HOME");
        if (folder.empty()) {
            std::string home = HomeFolder();
            folder = home.empty() ? "" : home + "/.config";
        }
        folder = folder.empty() ? "" : folder + "/kapmaker";
    } else if (folder.empty()) {
        folder = "/etc/kapmaker";
    }
    return folder.empty() ? "" : folder + "/" + name;
}

int CHiveFile::Read(CRegistryHive& hive, SHiveStamp& stamp, bool& truncated) const
{
    hive = CRegistryHive(m_root);
    truncated = false;
    if (m_szPath.empty()) {
        return ENOENT;
    }
    int fd = open(m_szPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    // Anything but a regular file, a folder included, is refused with EISDIR.
    int error = fstat(fd, &info) != 0 ? errno : (S_ISREG(info.st_mode) ? 0 : EISDIR);
    std::string text;
    if (!error) {
        error = ReadText(fd, text, truncated);
    }
    close(fd);
    if (error) {
        return error;
    }
    // The stamp comes from the same open file that was read, so it describes exactly that text.
    stamp = {info.st_dev, info.st_ino, info.st_size,
             static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
    hive = CRegistryHive::Parse(text, m_root);
    return 0;
}

int CHiveFile::LockExclusive(int& lockFd) const
{
    // The lock is on a separate file, which the rename never replaces, so every writer locks the
    // same file.
    lockFd = open((m_szPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        return errno;
    }
    auto deadline = std::chrono::steady_clock::now() + LOCK_WAIT;
    while (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() > deadline) {
            close(lockFd);
            lockFd = -1;
            return error;
        }
        std::this_thread::sleep_for(LOCK_POLL);
    }
    return 0;
}

int CHiveFile::WriteReplacing(const std::string& target, const std::string& text, mode_t mode) const
{
    // mkostemp replaces the six X's with a unique name in the target's own folder, so the rename
    // stays within one file system.
    std::string temporary = target + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // The new file gets the hive's mode before the rename publishes it.
    int error = fchmod(fd, mode) != 0 ? errno : WriteAll(fd, text);
    if (!error && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && !error) {
        error = errno;
    }
    // The rename replaces the target in one step; on any failure the temporary file is removed and
    // the target is left as it was.
    if (!error && rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return 0;
}

SHiveWrite CHiveFile::Update(const std::function<void(CRegistryHive&)>& change) const
{
    SHiveWrite result;
    auto fail = [&result](SHiveWrite::EStage stage, int error) {
        result.eFailedAt = stage;
        result.iError = error;
        return result;
    };
    if (m_szPath.empty()) {
        return fail(SHiveWrite::OPEN_KEY, ENOENT);
    }
    // The current user's folders are private (0700), the other roots' folders readable by all
    // (0755).
    if (int error = MakeFolders(FolderOf(m_szPath), m_root == HKEY_CURRENT_USER ? 0700 : 0755)) {
        return fail(SHiveWrite::OPEN_KEY, error);
    }
    int lockFd = -1;
    if (int error = LockExclusive(lockFd)) {
        return fail(SHiveWrite::OPEN_KEY, error);
    }
    CRegistryHive hive(m_root);
    SHiveStamp stamp;
    bool truncated = false;
    int error = Read(hive, stamp, truncated);
    // A cut-off hive is not rewritten, since that would drop its tail.
    if (error == 0 && truncated) {
        error = EFBIG;
    }
    if (error && error != ENOENT) {
        close(lockFd);
        return fail(SHiveWrite::OPEN_KEY, error);
    }
    error = 0;  // a hive that does not exist yet is written afresh
    // The rename goes to the link's target, so a hive that is a symbolic link stays one.
    std::string target = ResolvedTarget(m_szPath);
    struct stat info {};
    // An existing hive keeps its permission bits; a new one is 0600 for the current user and 0644
    // otherwise.
    mode_t mode = stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777)
                                                   : (m_root == HKEY_CURRENT_USER ? 0600 : 0644);
    result.damage = hive.Damage();
    // When parsing found damage, the old text is copied to "<target>.damaged" first; if that copy
    // fails, the hive is not changed.
    if (!result.damage.empty()) {
        std::string oldText;
        int fd = open(target.c_str(), O_RDONLY | O_CLOEXEC);
        bool ignored = false;
        error = fd < 0 ? errno : ReadText(fd, oldText, ignored);
        if (fd >= 0) {
            close(fd);
        }
        result.szDamagedCopy = target + ".damaged";
        error = error ? error : WriteReplacing(result.szDamagedCopy, oldText, mode);
    }
    if (!error) {
        change(hive);
        error = WriteReplacing(target, hive.Serialise(), mode);
    }
    // Closing the descriptor releases the lock; failures of the damaged copy or of the write
    // report SET_VALUE.
    close(lockFd);
    return error ? fail(SHiveWrite::SET_VALUE, error) : result;
}
