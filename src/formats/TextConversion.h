#pragma once

#include <string>
#include <string_view>

// Conversions between the program's 8-bit text (Windows-1252), UTF-8 (file names, library text) and UTF-16
// (text from automation objects).

// A character Windows-1252 lacks, and a malformed UTF-8 sequence, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Text from outside (a file name, a command-line argument) as the program's 8-bit text: converted from UTF-8
// when it is well-formed UTF-8, else taken as Windows-1252 already (a name an older system wrote).
std::string AsCp1252(std::string_view name);

// False when the text holds an unpaired surrogate; out is then left as it was. A character Windows-1252
// lacks becomes '?'.
bool Utf16ToCp1252(std::u16string_view utf16, std::string& out);

// False when the text is not well-formed UTF-8; out is then left as it was.
bool Utf8ToUtf16(std::string_view utf8, std::u16string& out);

// Windows-1252 text for display: a byte the code page leaves undefined becomes U+FFFD.
std::u16string Cp1252ToUtf16(std::string_view cp1252);
std::string Cp1252ToUtf8(std::string_view cp1252);

// The Windows-1252 byte for a Unicode code point, or 0 when the code page has none.
unsigned char CodePointToCp1252(char32_t codePoint);
