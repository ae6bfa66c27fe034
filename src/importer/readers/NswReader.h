#pragma once

#include <string>
#include <string_view>

// True for a New South Wales page-marker line: a point and three numbers separated by slashes
// (" .12/3/2004"), blanks allowed before each part.
bool IsNswPageMarker(std::string_view line);
