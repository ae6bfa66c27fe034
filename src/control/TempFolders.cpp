/*
 * Picks temporary folders from environment variables. TempFolder takes the first non-empty value
 * without checking that it exists, while TmpFolder takes the first value naming an existing
 * directory. Both fall back to /tmp.
 */
#include "control/TempFolders.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    // An empty path fails before stat is called, so an unset variable is skipped.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string TempFolder()
{
    for (const char* name : {"TEMP", "TMPDIR"}) {
        std::string value = Variable(name);
        if (!value.empty()) {
            return value;
        }
    }
    return "/tmp";
}

std::string TmpFolder()
{
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        std::string value = Variable(name);
        if (IsDirectory(value)) {
            return value;
        }
    }
    return "/tmp";
}
