/*
 * Converts between Windows-1252 bytes, UTF-8 and UTF-16, with every conversion passing through
 * code points. NextCodePoint decodes UTF-8 strictly, and Cp1252ToCodePoint and CodePointToCp1252
 * map single bytes through the table for the 0x80 to 0x9F range. AppendCp1252 turns an unmappable
 * code point into '?'. Conversions into Windows-1252 substitute '?', while Utf8ToUtf16 and
 * Utf16ToCp1252 fail on malformed input and then leave out unchanged.
 */
#include "formats/TextConversion.h"

#include <array>

namespace {

// Never a valid code point, so it can mark a decoding failure in the same return value.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// The code points of the bytes 0x80 to 0x9F; 0 marks the five bytes Windows-1252 leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendCp1252(std::string& out, char32_t codePoint)
{
    unsigned char byte = CodePointToCp1252(codePoint);
    // Code point 0 maps to byte 0 and is kept, so only a real miss becomes '?'.
    out.push_back(byte == 0 && codePoint != 0 ? '?' : static_cast<char>(byte));
}

// Length of the UTF-8 sequence that starts with lead, or 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The code point that starts at utf8[at], or kMalformed; at moves past what was read.
char32_t NextCodePoint(std::string_view utf8, std::size_t& at)
{
    auto lead = static_cast<unsigned char>(utf8[at]);
    int length = SequenceLength(lead);
    if (length == 0 || at + length > utf8.size()) {
        ++at;
        return kMalformed;
    }
    // A one-byte sequence keeps the whole byte. A multibyte lead keeps 7 minus length bits: 5 bits
    // for two bytes, 4 for three and 3 for four.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(utf8[at + k]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kMalformed;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values above U+10FFFF are rejected. For example, E0 80 80
    // decodes to 0, which is below 0x800.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < kSmallest[length] || surrogate || codePoint > 0x10FFFF) {
        ++at;
        return kMalformed;
    }
    at += length;
    return codePoint;
}

char32_t Cp1252ToCodePoint(unsigned char byte)
{
    // ASCII and 0xA0 to 0xFF have the same code point as the byte; the five undefined bytes become
    // U+FFFD.
    if (byte < 0x80 || byte >= 0xA0) {
        return byte;
    }
    char16_t codePoint = kHighControls[byte - 0x80];
    return codePoint != 0 ? codePoint : 0xFFFD;
}

}  // namespace

std::u16string Cp1252ToUtf16(std::string_view cp1252)
{
    std::u16string text;
    text.reserve(cp1252.size());
    for (char byte : cp1252) {
        // Each byte gives one UTF-16 unit, since every result lies below 0x10000.
        text.push_back(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(byte))));
    }
    return text;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string utf8;
    utf8.reserve(cp1252.size());
    for (char byte : cp1252) {
        char32_t c = Cp1252ToCodePoint(static_cast<unsigned char>(byte));
        // At most three UTF-8 bytes are needed because no code point here exceeds 0xFFFF; for
        // example, 0xE9 becomes C3 A9.
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

unsigned char CodePointToCp1252(char32_t codePoint)
{
    // Code points 0x80 to 0x9F are not passed through; they go to the table search like any other.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // Skipping the zero entries keeps the undefined bytes from ever being returned.
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return 0;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t codePoint = NextCodePoint(utf8, at);
        if (codePoint == kMalformed) {
            out.push_back('?');
        } else {
            AppendCp1252(out, codePoint);
        }
    }
    return out;
}

bool Utf8ToUtf16(std::string_view utf8, std::u16string& out)
{
    std::u16string text;
    text.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        char32_t codePoint = NextCodePoint(utf8, at);
        if (codePoint == kMalformed) {
            return false;
        }
        // Code points beyond 0xFFFF become a surrogate pair. For example, U+1F600 less 0x10000 is
        // 0xF600, which gives D83D and DE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(codePoint));
        }
    }
    out = std::move(text);
    return true;
}

bool Utf16ToCp1252(std::u16string_view utf16, std::string& out)
{
    std::string text;
    text.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char16_t unit = utf16[i];
        // A valid pair stands for a character outside Windows-1252, so the whole pair becomes one
        // '?'.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) {
                return false;
            }
            ++i;
            text.push_back('?');
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false;
        }
        AppendCp1252(text, unit);
    }
    // out is assigned only here, so a false return leaves it as it was.
    out = std::move(text);
    return true;
}

// Text that is not well-formed UTF-8 is returned unchanged, taken as already Windows-1252;
// otherwise it is converted from UTF-8.
std::string AsCp1252(std::string_view name)
{
    std::size_t at = 0;
    while (at < name.size()) {
        if (NextCodePoint(name, at) == kMalformed) {
            return std::string(name);
        }
    }
    return Utf8ToCp1252(name);
}
