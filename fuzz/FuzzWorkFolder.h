#pragma once

// Where a fuzz target keeps the files it hands to the code under test: a folder of its own under the
// temporary folder, removed with everything in it when the target exits. (scripts/dev.sh also points the
// temporary folder at one it removes afterwards, for a target that crashes.)
#include "control/CScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

inline const std::string& FuzzWorkFolder(const char* target)
{
    static const CScratchFolder folder(target);
    return folder.Path();
}

// Writes the bytes as the named file of the target's folder and returns its path; empty when it cannot.
inline std::string WriteFuzzInput(const char* target, const std::string& name, const std::uint8_t* data,
                                  std::size_t size)
{
    if (FuzzWorkFolder(target).empty()) {
        return {};
    }
    std::string path = FuzzWorkFolder(target) + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return {};
    }
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? path : std::string();
}
