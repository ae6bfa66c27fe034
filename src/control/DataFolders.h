#pragma once

#include <string>

// The program's shared data folders ("help", "Sample"). Installed, they lie in
// <program folder>/../share/kapmaker/<name>; the build tree mirrors that layout in <build>/share/kapmaker,
// so the same lookup serves both. A folder beside the program, <program folder>/<name>, is found as well.
// Empty when none of them exists.
std::string FindDataFolder(const std::string& appDirectory, const std::string& name);
