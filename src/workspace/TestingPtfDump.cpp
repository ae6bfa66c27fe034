/*
 * Writes the importer's transcript as PTF into a newly created file in the temporary folder and
 * reports the outcome through the workspace alert, removing the file again when writing or closing
 * fails.
 */
#include "workspace/TestingPtfDump.h"

#include "formats/CPtf.h"
#include "workspace/WorkspaceLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMaxNames = 100;

std::string DumpFolder()
{
    for (const char* name : {"TMP", "TEMP"}) {
        const char* value = std::getenv(name);
        // A value shorter than three characters is passed over, so an empty or very short TMP
        // falls through to TEMP and then to /tmp.
        if (value && std::string(value).size() >= 3)
            return value;
    }
    return "/tmp";
}

// A new file of the first free name; never opens an existing file or a link.
std::FILE* CreateDumpFile(std::string& path)
{
    const std::string folder = DumpFolder();
    for (int number = 1; number <= kMaxNames; ++number) {
        path = folder + (number == 1 ? "/transcript.ptf" : "/transcript-" + std::to_string(number) + ".ptf");
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            return ::fdopen(fd, "wb");
        // Only a name that already exists moves on to the next number. Any other open error ends
        // the search with no file, as do 100 taken names.
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

}  // namespace

void DumpTranscriptForTesting(ITranscriptImporter& importer, ILogger* logger)
{
    std::string path;
    std::FILE* file = CreateDumpFile(path);
    WorkspaceLog(logger, "Writing (new) PTF file to %s", path.c_str());
    bool written = file && CPtf(importer).Write(file);
    // A failed close counts as a failed write, since buffered data may not have reached the file.
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written && file)
        ::unlink(path.c_str());
    if (written)
        WorkspaceAlert(logger, "Exported transcript as PTF to '%s'", path.c_str());
    else
        WorkspaceAlert(logger, "Failed to export transcript as PTF to '%s'", path.c_str());
}
