/*
 * Turns the DOM's UTF-16 text into Windows-1252 one byte per character, and restores original
 * characters where it can. Text is walked code point by code point with NextCodePoint. Each
 * character goes through NearestWindows1252, which tries the code page's own byte, then the first
 * letter of a GLib compatibility decomposition, then a short table of look-alikes, and finally
 * '?'. KeepCharactersOutsideWindows1252 uses the same per-character alignment to bring back the
 * original characters that the 8-bit form had to replace.
 */
#include "importer/Windows1252Text.h"

#include "importer/CSingleByteCodePage.h"

#include <glib.h>

#include <algorithm>
#include <vector>

namespace {

// Letters and punctuation that have no Windows-1252 form and no decomposition into one.
struct SNearest {
    char32_t character;
    char byte;
};
constexpr SNearest kNearestPunctuation[] = {
    {0x2010, '-'},  {0x2011, '-'}, {0x2012, '-'},    {0x2015, '\x97'}, {0x2032, '\''}, {0x2033, '"'},
    {0x2035, '`'},  {0x2043, '-'}, {0x2212, '-'},    {0x2219, '\xb7'}, {0x2215, '/'},  {0x2044, '/'},
    {0x201B, '\''}, {0x201F, '"'}, {0x25CF, '\x95'}, {0x2027, '\xb7'}, {0xFE63, '-'},  {0xFF0D, '-'},
    {0x0141, 'L'},  {0x0142, 'l'}, {0x0110, '\xd0'}, {0x0111, 'd'},    {0x0126, 'H'},  {0x0127, 'h'},
    {0x0131, 'i'},  {0x0166, 'T'}, {0x0167, 't'},
};

// A negative result means the character has no byte in the code page; the callers test for byte >=
// 0.
int Windows1252Byte(char32_t character)
{
    return CSingleByteCodePage::Windows1252().Encode(character);
}

// The first character of the compatibility decomposition, when it has a Windows-1252 form and everything
// after it is a combining mark ("é" in another form, "ł" has none, the full-width "Ａ" is "A").
int DecomposedByte(char32_t character)
{
    gunichar parts[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
    const gsize count = g_unichar_fully_decompose(character, TRUE, parts, G_UNICHAR_MAX_DECOMPOSITION_LENGTH);
    // No decomposition shows as zero parts or as the character itself.
    if (count == 0 || (count == 1 && parts[0] == character)) {
        return -1;
    }
    for (gsize k = 1; k < count; ++k) {
        if (!g_unichar_ismark(parts[k])) {
            return -1;
        }
    }
    // Can still be negative when the base letter itself has no Windows-1252 byte.
    return Windows1252Byte(parts[0]);
}

}  // namespace

char32_t NextCodePoint(std::u16string_view text, std::size_t& index)
{
    const char16_t first = text[index++];
    // Only a high surrogate directly followed by a low one is joined; a lone half is returned as
    // its own unit.
    if (first >= 0xD800 && first < 0xDC00 && index < text.size() && text[index] >= 0xDC00 &&
        text[index] < 0xE000) {
        const char16_t second = text[index++];
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (second - 0xDC00);
    }
    return first;
}

void AppendCodePoint(std::u16string& text, char32_t character)
{
    if (character < 0x10000) {
        text.push_back(static_cast<char16_t>(character));
        return;
    }
    // 0x1F600 becomes 0xF600, which splits into 0xD800 + 0x3D and 0xDC00 + 0x200.
    character -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (character >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (character & 0x3FF)));
}

bool HasWindows1252Form(char32_t character)
{
    return Windows1252Byte(character) >= 0;
}

char NearestWindows1252(char32_t character)
{
    if (int byte = Windows1252Byte(character); byte >= 0) {
        return static_cast<char>(byte);
    }
    if (int byte = DecomposedByte(character); byte >= 0) {
        return static_cast<char>(byte);
    }
    for (const SNearest& entry : kNearestPunctuation) {
        if (entry.character == character) {
            return entry.byte;
        }
    }
    return '?';
}

std::string ToWindows1252(std::u16string_view text)
{
    std::string narrow;
    // The UTF-16 length is an upper bound, because a surrogate pair yields a single byte.
    narrow.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        narrow.push_back(NearestWindows1252(NextCodePoint(text, index)));
    }
    return narrow;
}

int CountWithoutWindows1252Form(std::u16string_view text)
{
    int count = 0;
    for (std::size_t index = 0; index < text.size();) {
        const char32_t character = NextCodePoint(text, index);
        // Characters below 0x80 are never counted.
        count += character >= 0x80 && !HasWindows1252Form(character);
    }
    return count;
}

std::u16string KeepCharactersOutsideWindows1252(std::u16string_view before, std::string_view beforeNarrow,
                                                std::string_view after, std::u16string_view afterWide)
{
    // Each entry is one or two UTF-16 units, so it lines up with one byte of beforeNarrow.
    std::vector<std::u16string_view> characters;  // before's characters, one for each byte of beforeNarrow
    for (std::size_t index = 0; index < before.size();) {
        const std::size_t start = index;
        NextCodePoint(before, index);
        characters.push_back(before.substr(start, index - start));
    }
    // When the lengths do not line up, no place can be matched, and after is stored as given.
    if (characters.size() != beforeNarrow.size() || after.size() > beforeNarrow.size() ||
        afterWide.size() != after.size()) {
        return std::u16string(afterWide);
    }
    // After is taken as a piece from the end only when it is not also a piece from the start.
    // "Łódź" has 8-bit form "Lódz"; after "dz" matches at offset 2.
    const bool endPiece = beforeNarrow.substr(0, after.size()) != after &&
                          beforeNarrow.substr(beforeNarrow.size() - after.size()) == after;
    const std::size_t offset = endPiece ? beforeNarrow.size() - after.size() : 0;
    std::u16string kept;
    kept.reserve(afterWide.size());
    for (std::size_t k = 0; k < after.size(); ++k) {
        // In that example "dz" keeps "d" and "ź", since both bytes match; a byte that differs,
        // such as a blanked column, takes after's own character.
        kept += after[k] == beforeNarrow[offset + k] ? characters[offset + k] : afterWide.substr(k, 1);
    }
    return kept;
}
