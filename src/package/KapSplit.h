#pragma once

#include <cstdint>
#include <string>

// Where the comments part of a package ends: the offset just past its first 0x1A byte.
struct SKapSplit {
    bool bFoundEnd = false;  // false: the package is corrupt (no 0x1A)
    std::uint64_t iArchiveOffset = 0;
    std::uint64_t iPackageSize = 0;
    std::string szComments;  // the bytes before the 0x1A (at most 4,095 kept)
};
// Reads the package up to its first 0x1A. False when it cannot be opened.
bool SplitKapFile(const std::string& path, SKapSplit& split);

// The number after the first "<NumberOfFiles>" in the comments text, 0 when absent.
int FileCountFromComments(const std::string& comments);
