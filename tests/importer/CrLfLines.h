#pragma once

#include <string>
#include <vector>

// The lines as a file written on Windows holds them: each followed by CR LF.
inline std::string CrLf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}
