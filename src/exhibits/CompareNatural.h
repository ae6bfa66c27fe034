#pragma once

#include <string>

// Orders exhibit names as people number them: case is ignored and digit runs compare by value, so
// "exhibit 2" < "exhibit 10" and "ex 1a" < "ex 19". Characters compare as signed 8-bit codes.
// Negative when a sorts first, 0 when equal, positive when b sorts first.
int CompareNatural(const std::string& a, const std::string& b);
