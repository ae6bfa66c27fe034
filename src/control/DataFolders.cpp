/*
 * Returns the first existing folder of the installed share location and the one beside the
 * program, lexically normalised, or empty.
 */
#include "control/DataFolders.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string FindDataFolder(const std::string& appDirectory, const std::string& name)
{
    // Without a program folder the candidates would start at the root, so none is tried.
    if (appDirectory.empty()) {
        return "";
    }
    for (const std::string& folder :
         {appDirectory + "/../share/kapmaker/" + name, appDirectory + "/" + name}) {
        if (IsDirectory(folder)) {
            return std::filesystem::path(folder).lexically_normal().string();
        }
    }
    return "";
}
