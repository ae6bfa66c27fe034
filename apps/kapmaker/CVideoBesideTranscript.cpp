/*
 * Resolves a video named by a transcript. An existing absolute path is kept as it is. Otherwise
 * the reduced file name is looked for in the transcript's folder and, when that file exists,
 * written back into path.
 */
#include "CVideoBesideTranscript.h"

#include "package/PackageNames.h"

#include <filesystem>

bool CVideoBesideTranscript::LocateVideo(std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::path(path).is_absolute() && fs::is_regular_file(path, error)) {
        return true;
    }
    // An empty reduced name leaves nothing to look for.
    const std::string name = ReducePackageName(path);
    if (name.empty()) {
        return false;
    }
    const fs::path beside = fs::path(m_szTranscriptPath).parent_path() / name;
    if (!fs::is_regular_file(beside, error)) {
        return false;
    }
    path = beside.string();
    return true;
}
