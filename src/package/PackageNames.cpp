/*
 * Name rules for files inside a package: reducing names read from the package to bare file names,
 * comparing names while ignoring ASCII case, the fixed list of names the package keeps for itself,
 * and turning an exhibit's file name into plain ASCII. Every comparison here goes through
 * LowerCaseCopy, which folds only A to Z, so bytes above 0x7F must match exactly.
 */
#include "package/PackageNames.h"

#include "formats/TextConversion.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Plain-ASCII stand-ins for the Windows-1252 bytes 0x80 to 0xFF: letters lose their accents, quotes and
// dashes become their ASCII forms, anything else becomes "_".
constexpr const char* kAsciiOfHighBytes[128] = {
    "E", "_", ",", "f", ",", "_", "_",  "_", "^", "_", "S", "_", "OE", "_", "Z",  "_",   // 80
    "_", "'", "'", "'", "'", "-", "-",  "-", "~", "_", "s", "_", "oe", "_", "z",  "Y",   // 90
    " ", "_", "c", "L", "_", "Y", "_",  "S", "_", "c", "a", "_", "_",  "-", "R",  "_",   // A0
    "_", "_", "2", "3", "'", "u", "_",  "-", "_", "1", "o", "_", "_",  "_", "_",  "_",   // B0
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I",  "I", "I",  "I",   // C0
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U",  "Y", "Th", "ss",  // D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i",  "i", "i",  "i",   // E0
    "d", "n", "o", "o", "o", "o", "o",  "_", "o", "u", "u", "u", "u",  "y", "th", "y",   // F0
};

// Characters a Windows file name cannot hold; AsciiPackageFileName turns each into "_".
constexpr std::string_view kWindowsForbidden = "\\/:*?\"<>|";

}  // namespace

std::string ReducePackageName(const std::string& name)
{
    // Both separators are honoured on every platform, so "docs/a.pdf" and "docs\a.pdf" both give
    // "a.pdf".
    std::size_t slash = name.find_last_of("/\\");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // A drive prefix with no separator after it, as in "C:a.pdf", is dropped here to give "a.pdf".
    if (base.size() >= 2 && base[1] == ':' && std::isalpha(static_cast<unsigned char>(base[0])))
        base.erase(0, 2);
    if (base.empty() || base == "." || base == "..")
        return std::string();
    return base;
}

std::string LowerCaseCopy(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return lower;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // Folding never changes the length, so the size check only exits early and never alters the
    // result.
    return a.size() == b.size() && LowerCaseCopy(a) == LowerCaseCopy(b);
}

const std::vector<std::string>& ReservedPackageNames()
{
    // A function-local static, built once on the first call and shared by every later call.
    static const std::vector<std::string> names = {"transcript.txt", "transcript.ptf", "transcript.xml",
                                                   "transcript.vid", "transcript.exh", "transcript.eex",
                                                   "comments.txt"};
    return names;
}

bool IsReservedPackageName(const std::string& name)
{
    const std::vector<std::string>& reserved = ReservedPackageNames();
    return std::any_of(reserved.begin(), reserved.end(),
                       [&](const std::string& member) { return EqualsIgnoringCase(member, name); });
}

std::string AsciiPackageFileName(const std::string& fileName)
{
    std::string ascii;
    // Walks the bytes AsCp1252 returns; a byte at or above 0x80 is replaced by table entry byte -
    // 0x80, so one byte may become up to two characters.
    for (char c : AsCp1252(fileName)) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            ascii += kAsciiOfHighBytes[byte - 0x80];
        } else if (byte < 0x20 || byte == 0x7F || kWindowsForbidden.find(c) != std::string_view::npos) {
            ascii += '_';
        } else {
            ascii += c;
        }
    }
    return ascii;
}
