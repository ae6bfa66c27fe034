/*
 * Provides shared text helpers for the exhibit code: case folding, trimming, case-insensitive
 * equality, filling fixed-size fields, splitting and joining '/'-separated paths, printf-style
 * formatting into a std::string, and passing log calls on to a logger that may be absent.
 */
#include "exhibits/ExhibitText.h"

#include "control/ILogger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace exhibit_text {

std::string ToLower(std::string text)
{
    for (char& c : text) {
        c = ToLower(c);
    }
    return text;
}

std::string Trim(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsSpace(text[first])) {
        ++first;
    }
    while (last > first && IsSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToLower(x) == ToLower(y); });
}

int CountNonSpace(const std::string& text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsSpace(c); }));
}

void CopyFixed(char* field, std::size_t size, const std::string& text)
{
    // At most size-1 bytes are copied and the rest is zero-filled, so the field always ends in a
    // zero. Example: 14 characters into a 12-byte field keep 11.
    std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, size - length);
}

std::string RemoveTrailingSeparators(const std::string& folder)
{
    std::size_t end = folder.find_last_not_of('/');
    if (end == std::string::npos) {
        // The result is empty for "" and "/" for a run of slashes only. For instance "a//" leaves
        // "a".
        return folder.empty() ? folder : "/";
    }
    return folder.substr(0, end + 1);
}

SPathParts SplitPath(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {"", path};
    }
    // Example: "dir/sub/file.pdf" gives folder "dir/sub" and file "file.pdf", and "/file" gives
    // folder "/".
    return {RemoveTrailingSeparators(path.substr(0, slash + 1)), path.substr(slash + 1)};
}

std::string JoinPath(const std::string& folder, const std::string& fileName)
{
    // This avoids a doubled separator. An empty folder still gets one, so the result is "/name".
    if (!folder.empty() && folder.back() == '/') {
        return folder + fileName;
    }
    return folder + "/" + fileName;
}

std::string StemOf(const std::string& path)
{
    std::string name = SplitPath(path).szFileName;
    std::size_t dot = name.find_last_of('.');
    // A dot at position 0 keeps a name like ".hidden" whole, and only the last extension goes:
    // "a.b.pdf" gives "a.b".
    return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // vsnprintf consumes a va_list, so the length is measured on a copy and the original stays
    // usable for the real write.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length from a formatting error yields an empty string.
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        // The size passed is one more than the text, so the terminating zero lands in the string's
        // own trailing slot.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

void LogV(ILogger* logger, const char* source, const char* format, va_list args)
{
    if (logger) {
        logger->Log(source, format, args);
    }
}

}  // namespace exhibit_text
