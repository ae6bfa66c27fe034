#include "control/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copies every byte of `in` to `out`; 0, or the errno of the failed read or write.
int CopyBytes(int in, int out)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(out, buffer.data() + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? errno : EIO;
            done += put;
        }
    }
}

// The descriptor of our standard output or error when the target is the file it writes to, else -1.
int OwnStream(const std::string& target)
{
    struct stat wanted {
    }, stream{};
    if (::stat(target.c_str(), &wanted) != 0)
        return -1;
    for (auto [fd, file] : {std::pair{STDOUT_FILENO, stdout}, std::pair{STDERR_FILENO, stderr}}) {
        if (::fstat(fd, &stream) == 0 && stream.st_dev == wanted.st_dev && stream.st_ino == wanted.st_ino) {
            std::fflush(file);
            return fd;
        }
    }
    return -1;
}

int WriteInPlace(int in, const std::string& target)
{
    int own = OwnStream(target);
    if (own >= 0)
        return CopyBytes(in, own);
    int out = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (out < 0)
        return errno;
    int error = CopyBytes(in, out);
    if (::close(out) != 0 && error == 0)
        error = errno;
    return error;
}

// Copies `in` into a new file beside `target` (same folder, hidden temporary name), synced; 0 and its name in
// `made`, or the errno of the failed step (nothing is left behind then).
int CopyBeside(int in, const std::string& target, std::string& made)
{
    fs::path path(target);
    std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
    made = folder + "/." + path.filename().string() + ".XXXXXX";
    int out = ::mkstemp(made.data());
    if (out < 0)
        return errno;
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(out, 0666 & ~mask);
    int error = CopyBytes(in, out);
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(made.c_str());
    return error;
}

int WriteBeside(int in, const std::string& target)
{
    std::string made;
    int error = CopyBeside(in, target, made);
    if (error == 0 && ::rename(made.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(made.c_str());
    }
    return error;
}

// Renames `from` to `to`, replacing what is there (never through a link) only when asked; 0 or the errno.
int RenameInto(const std::string& from, const std::string& to, bool replace)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), replace ? 0 : RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL || replace)
        return errno;
    // A file system that cannot refuse to replace: look first.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat first {
    }, second{};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code error;
    return fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal();
}

bool IsInPlaceOutput(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool PlaceOutputFile(const std::string& produced, const std::string& target, std::string& error)
{
    int in = ::open(produced.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = std::string("the working file cannot be read: ") + std::strerror(errno);
        return false;
    }
    int failure = IsInPlaceOutput(target) ? WriteInPlace(in, target) : WriteBeside(in, target);
    ::close(in);
    if (failure != 0)
        error = std::strerror(failure);
    return failure == 0;
}

bool MoveFileInto(const std::string& source, const std::string& target, bool replace, std::string& error)
{
    int failure = RenameInto(source, target, replace);
    if (failure == EXDEV) {
        int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        std::string made;
        failure = in < 0 ? errno : CopyBeside(in, target, made);
        if (in >= 0)
            ::close(in);
        if (failure == 0 && (failure = RenameInto(made, target, replace)) != 0)
            ::unlink(made.c_str());
        if (failure == 0)
            ::unlink(source.c_str());
    }
    if (failure != 0)
        error = std::strerror(failure);
    return failure == 0;
}
