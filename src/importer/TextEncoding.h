#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

// How the bytes of a text transcript stand for its characters.
enum ETextEncoding {
    ENCODING_8BIT = 0,  // Windows-1252, or the code page the user chose
    ENCODING_UTF8 = 1,
    ENCODING_UTF16LE = 2,
    ENCODING_UTF16BE = 3,
};

// The encoding the first bytes of a file declare by a byte-order mark, or that UTF-16 text without one
// shows by its zero bytes; nothing when they do neither.
std::optional<ETextEncoding> EncodingFromStart(std::string_view head);

// Whether the whole file is valid UTF-8 with at least one character of more than one byte. Reads it from
// its start to its end.
bool IsMultiByteUtf8(std::FILE* file);

// "Windows-1252 (8-bit)", "UTF-8", "UTF-16 (little-endian)", "UTF-16 (big-endian)".
const char* EncodingName(int encoding);
