#pragma once

#include <QString>

#include <string_view>

// The transcript's 8-bit Windows-1252 text as the windows show it: one character for each byte, so that
// columns stay byte columns. Control characters show as spaces.
QString Cp1252ToDisplay(std::string_view bytes);
