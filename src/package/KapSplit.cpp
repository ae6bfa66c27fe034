/*
 * Splits a package file into its leading comments text and the archive that starts just past the
 * first 0x1A byte. The file is read in 4 KiB blocks, so it is never held whole.
 * FileCountFromComments reads one figure from the kept comments text.
 */
#include "package/KapSplit.h"

#include "package/CCommentsFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// Comments beyond this many bytes are not kept, but the search for 0x1A goes on through later
// blocks.
constexpr std::size_t kCommentsKept = 4095;
}

bool SplitKapFile(const std::string& path, SKapSplit& split)
{
    split = SKapSplit();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    struct stat info;
    if (::fstat(::fileno(file.get()), &info) != 0)
        return false;
    split.iPackageSize = std::uint64_t(info.st_size);
    char buffer[4096];
    std::uint64_t offset = 0;
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        const void* end = std::memchr(buffer, 0x1A, got);
        std::size_t used = end ? std::size_t(static_cast<const char*>(end) - buffer) : got;
        if (split.szComments.size() < kCommentsKept)
            split.szComments.append(buffer, std::min(used, kCommentsKept - split.szComments.size()));
        if (end) {
            split.bFoundEnd = true;
            // offset counts the bytes of earlier blocks; adding the bytes before the 0x1A and one
            // for the 0x1A itself gives the archive's first byte, so a 0x1A at index 10 of the
            // second block gives 4096 + 10 + 1 = 4107.
            split.iArchiveOffset = offset + used + 1;
            return true;
        }
        offset += got;
    }
    // Reaching the end without a 0x1A still returns true; bFoundEnd stays false for the caller to
    // report.
    return true;
}

int FileCountFromComments(const std::string& comments)
{
    static const std::string kTag = "<NumberOfFiles>";
    std::size_t at = comments.find(kTag);
    // Only the 16 characters after the tag are handed to LeadingInteger.
    return at == std::string::npos ? 0 : LeadingInteger(comments.substr(at + kTag.size(), 16));
}
