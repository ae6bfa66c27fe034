/*
 * Writes a report to a file named report in the working folder and lets PlaceOutputFile put it at
 * the target only once it is written in full. The working copy is removed whatever the outcome.
 */
#include "ReportOutputFile.h"

#include "control/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

bool WriteReportFile(const std::string& workingFolder, const std::string& target, const std::string& text,
                     std::string& error)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(target, ignored)) {
        error = "'" + target + "' is a folder; name the file to write";
        return false;
    }
    const std::string working = workingFolder + "/report";
    errno = 0;
    std::FILE* file = workingFolder.empty() ? nullptr : std::fopen(working.c_str(), "wb");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0)
        written = false;
    // errno is read right after the write, so it still describes that write. EIO is used when
    // errno is zero, and PlaceOutputFile may replace the reason.
    std::string reason =
        workingFolder.empty() ? "there is no working folder" : std::strerror(errno ? errno : EIO);
    bool placed = written && PlaceOutputFile(working, target, reason);
    std::remove(working.c_str());
    if (!placed)
        error = "cannot write '" + target + "': " + reason;
    return placed;
}
