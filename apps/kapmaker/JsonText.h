#pragma once

#include <string>
#include <string_view>
#include <vector>

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped. Text the program holds
// in Windows-1252 (names, transcript lines) is turned into UTF-8 first; file names are printed as the file
// system holds them.
std::string JsonText(std::string_view utf8);
// The same, or null for an empty text: a report never stands "" for "not known".
std::string JsonTextOrNull(std::string_view utf8);
// A JSON array of UTF-8 texts.
std::string JsonTextList(const std::vector<std::string>& utf8);
