#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

// An 8-bit code page as two tables: the character of every byte, and the byte of every character the code
// page has. Bytes that the code page leaves undefined stand for the character of the same value, so that
// every byte survives a round trip.
class CSingleByteCodePage {
public:
    // Windows-1252, the program's 8-bit text.
    static const CSingleByteCodePage& Windows1252();
    // The Windows code page with this number (1250, 1251, 437, ...), or null when it is not a single-byte
    // code page that the system's converters know.
    static std::unique_ptr<CSingleByteCodePage> ForCodePage(int number);

    char32_t Decode(unsigned char byte) const { return m_decode[byte]; }
    // The byte of a character, or -1 when the code page has none.
    int Encode(char32_t character) const;

private:
    CSingleByteCodePage() = default;
    static std::unique_ptr<CSingleByteCodePage> FromConverter(const char* name);

    std::array<char32_t, 256> m_decode{};
    std::vector<std::pair<char32_t, unsigned char>> m_encode;  // sorted by character
};
