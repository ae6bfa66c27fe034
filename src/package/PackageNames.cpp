#include "package/PackageNames.h"

#include <algorithm>
#include <cctype>

std::string ReducePackageName(const std::string& name)
{
    std::size_t slash = name.find_last_of("/\\");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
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
    return a.size() == b.size() && LowerCaseCopy(a) == LowerCaseCopy(b);
}
