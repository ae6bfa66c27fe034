/*
 * Builds JSON string and array literals byte by byte; only quotes, backslashes and bytes below
 * 0x20 change, so multi-byte UTF-8 passes through as it is.
 */
#include "JsonText.h"

#include <cstdio>

std::string JsonText(std::string_view utf8)
{
    std::string json = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string JsonTextOrNull(std::string_view utf8)
{
    return utf8.empty() ? "null" : JsonText(utf8);
}

std::string JsonTextList(const std::vector<std::string>& utf8)
{
    std::string json = "[";
    for (std::size_t i = 0; i < utf8.size(); ++i) json += (i ? ", " : "") + JsonText(utf8[i]);
    return json + "]";
}
