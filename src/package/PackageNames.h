#pragma once

#include <string>

// A name read from a package (an archive entry, a file name in the exhibit index) reduced to a bare file
// name inside the package: folders on either separator and a drive prefix are dropped. Returns an empty
// text when nothing usable is left ("", ".", "..").
std::string ReducePackageName(const std::string& name);

// Case-insensitive (ASCII) equality, the way names inside a package are compared.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
std::string LowerCaseCopy(const std::string& text);
