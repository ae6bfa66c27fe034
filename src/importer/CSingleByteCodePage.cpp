/*
 * Builds both tables of an 8-bit code page by passing each of the 256 bytes alone through an iconv
 * converter to native-order UTF-32. A byte the converter rejects keeps the character of its own
 * value, and a code page in which some byte begins a longer sequence yields null. Windows1252
 * builds its table once and falls back to a Latin-1 identity table when the converter is missing,
 * and Encode answers reverse lookups with an ASCII shortcut and a binary search of the sorted
 * pairs.
 */
#include "importer/CSingleByteCodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

// One byte through an open converter to UTF-32: the character, -1 for a byte the code page leaves
// undefined, -2 for the first byte of a longer sequence (a multi-byte code page).
long ConvertByte(iconv_t converter, unsigned char byte)
{
    char in[1] = {static_cast<char>(byte)};
    char32_t out[4] = {};
    char* inPointer = in;
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    // Resets the converter's shift state, so bytes converted earlier cannot change how this one
    // reads.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
        // EINVAL means incomplete input, which marks the byte as the start of a multi-byte
        // sequence.
        return errno == EINVAL ? -2 : -1;
    }
    // Only exactly one UTF-32 unit of output counts as a character; no output is treated as
    // undefined.
    return outLeft == sizeof out - sizeof(char32_t) ? static_cast<long>(out[0]) : -1;
}

}  // namespace

std::unique_ptr<CSingleByteCodePage> CSingleByteCodePage::FromConverter(const char* name)
{
    // The target uses native byte order, so out[0] can be read as a char32_t directly.
    iconv_t converter = iconv_open(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-32LE" : "UTF-32BE", name);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return nullptr;
    }
    std::unique_ptr<CSingleByteCodePage> page(new CSingleByteCodePage);
    bool singleByte = true;
    for (int byte = 0; byte < 256 && singleByte; ++byte) {
        const long character = ConvertByte(converter, static_cast<unsigned char>(byte));
        singleByte = character != -2;
        page->m_decode[byte] =
            character >= 0 ? static_cast<char32_t>(character) : static_cast<char32_t>(byte);
        page->m_encode.emplace_back(page->m_decode[byte], static_cast<unsigned char>(byte));
    }
    iconv_close(converter);
    if (!singleByte) {
        return nullptr;
    }
    // Sorting pairs orders equal characters by byte, so when two bytes decode to the same
    // character Encode returns the lower byte.
    std::sort(page->m_encode.begin(), page->m_encode.end());
    return page;
}

const CSingleByteCodePage& CSingleByteCodePage::Windows1252()
{
    // A function-local static is initialised once, on the first call, even with concurrent
    // callers.
    static const std::unique_ptr<CSingleByteCodePage> page = [] {
        std::unique_ptr<CSingleByteCodePage> made = FromConverter("WINDOWS-1252");
        if (!made) {  // a system without the converter: Latin-1, which agrees outside 0x80..0x9F
            made.reset(new CSingleByteCodePage);
            for (int byte = 0; byte < 256; ++byte) {
                made->m_decode[byte] = static_cast<char32_t>(byte);
                made->m_encode.emplace_back(static_cast<char32_t>(byte), static_cast<unsigned char>(byte));
            }
        }
        return made;
    }();
    return *page;
}

std::unique_ptr<CSingleByteCodePage> CSingleByteCodePage::ForCodePage(int number)
{
    // E.g. 1251 asks iconv for "CP1251".
    return FromConverter(("CP" + std::to_string(number)).c_str());
}

int CSingleByteCodePage::Encode(char32_t character) const
{
    // ASCII characters that map to themselves skip the binary search.
    if (character < 0x80 && m_decode[character] == character) {
        return static_cast<int>(character);
    }
    auto found = std::lower_bound(m_encode.begin(), m_encode.end(), std::make_pair(character, '\0'),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    return found != m_encode.end() && found->first == character ? found->second : -1;
}
