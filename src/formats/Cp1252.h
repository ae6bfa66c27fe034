#pragma once

#include <string>
#include <string_view>

// Conversions into the program's 8-bit text, Windows-1252. A character the code page lacks becomes '?'.

// Malformed UTF-8 sequences become '?' as well.
std::string Utf8ToCp1252(std::string_view utf8);

// False when the text holds an unpaired surrogate; out then holds nothing.
bool Utf16ToCp1252(std::u16string_view utf16, std::string& out);

// The Windows-1252 byte for a Unicode code point, or 0 when the code page has none.
unsigned char CodePointToCp1252(char32_t codePoint);
