#pragma once

#include <cstdarg>
#include <cstring>
#include <string>

class ILogger;

// Small text and path helpers shared by the exhibit records, the list and the matcher.
namespace exhibit_text {

// The C locale's classes (the transcript's 8-bit text is never classified by a user locale).
inline bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsAlnum(char c)
{
    return IsAlpha(c) || IsDigit(c);
}
inline char ToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string ToLower(std::string text);

// The text with white space removed on both sides.
std::string Trim(const std::string& text);

// Byte-wise comparison of whole strings ignoring ASCII case.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

// Number of characters that are not white space.
int CountNonSpace(const std::string& text);

// Copies at most size - 1 characters into a zero-terminated fixed field.
void CopyFixed(char* field, std::size_t size, const std::string& text);

// The text of a fixed field, which need not be zero-terminated when it came from a file.
template <std::size_t N>
std::string FixedText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// printf-style formatting into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A path split into its folder (with trailing separators removed; "/" stays "/") and its file name.
struct SPathParts {
    std::string szFolder;
    std::string szFileName;
};
SPathParts SplitPath(const std::string& path);
std::string RemoveTrailingSeparators(const std::string& folder);
std::string JoinPath(const std::string& folder, const std::string& fileName);

// A file name without its folder and without its extension ("/a/Ex 12.pdf" gives "Ex 12").
std::string StemOf(const std::string& path);

// Writes one line to the run log under the given source; a null logger writes nothing.
void LogV(ILogger* logger, const char* source, const char* format, va_list args);

}  // namespace exhibit_text
