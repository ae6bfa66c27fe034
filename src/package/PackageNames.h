#pragma once

#include <string>
#include <vector>

// A name read from a package (an archive entry, a file name in the exhibit index) reduced to a bare file
// name inside the package: folders on either separator and a drive prefix are dropped. Returns an empty
// text when nothing usable is left ("", ".", "..").
std::string ReducePackageName(const std::string& name);

// Case-insensitive (ASCII) equality, the way names inside a package are compared.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
std::string LowerCaseCopy(const std::string& text);

// The names of the package's own members (transcript, DOM, video sync file, index files, comments file). An
// exhibit never takes one of them; compared ignoring case.
bool IsReservedPackageName(const std::string& name);
const std::vector<std::string>& ReservedPackageNames();

// The name an exhibit file takes inside a package: its file name (UTF-8, or Windows-1252 bytes that are not
// UTF-8) in plain ASCII, so that every reader of the index and of the archive, whatever character set it
// decodes them in, finds the same name. Accented letters lose their accents; characters that a Windows
// file name cannot hold, and any other character, become "_".
std::string AsciiPackageFileName(const std::string& fileName);
