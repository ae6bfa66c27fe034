#pragma once

#include <QString>

#include <string>

// The program's narrow text shown in Qt: UTF-8 where it is well formed (file names, and plain ASCII),
// otherwise Windows-1252, the code page of transcript text.
QString FromProgramText(const std::string& text);

// A path chosen in Qt as the program's narrow path: the file system's own bytes.
std::string ToProgramPath(const QString& path);
