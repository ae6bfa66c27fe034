#pragma once

#include <string>

// Writes a report's text to `target` through the program's working folder, put in place only when complete
// (see PlaceOutputFile). False with the reason naming the file.
bool WriteReportFile(const std::string& workingFolder, const std::string& target, const std::string& text,
                     std::string& error);
