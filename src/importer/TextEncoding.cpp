/*
 * Works out how a text file encodes its characters. EncodingFromStart checks for a byte-order mark
 * and otherwise samples the head for the zero-byte pattern of UTF-16. IsMultiByteUtf8 validates
 * the whole file as UTF-8 block by block, carrying a character cut at a block end into the next
 * block.
 */
#include "importer/TextEncoding.h"

#include <glib.h>

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kUtf16SampleBytes = 4096;
constexpr std::size_t kBlockSize = 1 << 16;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// UTF-16 text without a byte-order mark, mostly of Latin characters: nearly every character has a zero
// byte on the same side, and hardly any has zero bytes on both.
std::optional<ETextEncoding> Utf16WithoutMark(std::string_view head)
{
    // At most 4096 bytes, rounded down to an even count so every pair is whole: a 4097-byte head
    // gives 2048 pairs.
    head = head.substr(0, std::min(head.size(), kUtf16SampleBytes) & ~std::size_t{1});
    const std::size_t pairs = head.size() / 2;
    if (pairs < 2) {
        return std::nullopt;
    }
    std::size_t zeroFirst = 0, zeroSecond = 0, zeroBoth = 0;
    for (std::size_t k = 0; k < head.size(); k += 2) {
        const bool first = head[k] == '\0', second = head[k + 1] == '\0';
        zeroBoth += first && second;
        zeroFirst += first && !second;
        zeroSecond += second && !first;
    }
    // More than one pair in twenty with both bytes zero rules out UTF-16.
    if (zeroBoth * 20 > pairs) {
        return std::nullopt;
    }
    // Little-endian needs a zero second byte in at least 70% of pairs and a zero first byte in
    // under 5%: with 100 pairs, counts of 80 and 2 pass, 80 and 5 do not.
    if (zeroSecond * 10 >= pairs * 7 && zeroFirst * 20 < pairs) {
        return ENCODING_UTF16LE;
    }
    if (zeroFirst * 10 >= pairs * 7 && zeroSecond * 20 < pairs) {
        return ENCODING_UTF16BE;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ETextEncoding> EncodingFromStart(std::string_view head)
{
    if (StartsWith(head, "\xEF\xBB\xBF")) {
        return ENCODING_UTF8;
    }
    if (StartsWith(head, "\xFF\xFE")) {
        return ENCODING_UTF16LE;
    }
    if (StartsWith(head, "\xFE\xFF")) {
        return ENCODING_UTF16BE;
    }
    return Utf16WithoutMark(head);
}

bool IsMultiByteUtf8(std::FILE* file)
{
    // The rewind lets callers pass a file they have already read from.
    std::rewind(file);
    std::array<char, kBlockSize + 4> buffer;
    std::size_t carried = 0;  // the start of a character cut at the end of the last block
    bool multiByte = false;
    for (;;) {
        const std::size_t read = std::fread(buffer.data() + carried, 1, kBlockSize, file);
        const std::size_t size = carried + read;
        if (size == 0) {
            return multiByte;
        }
        const char* end = nullptr;
        const bool valid = g_utf8_validate_len(buffer.data(), size, &end);
        const std::size_t good = static_cast<std::size_t>(end - buffer.data());
        multiByte = multiByte || std::any_of(static_cast<const char*>(buffer.data()), end,
                                             [](char c) { return (c & 0x80) != 0; });
        // An invalid tail is forgiven only when it could be a character cut by the block end: at
        // most three bytes, not a zero byte, and more data still to read.
        if (!valid && (read == 0 || size - good > 3 || buffer[good] == '\0')) {
            return false;
        }
        carried = size - good;
        std::copy(buffer.data() + good, buffer.data() + size, buffer.data());
        if (read == 0) {
            return carried == 0 && multiByte;
        }
    }
}

const char* EncodingName(int encoding)
{
    switch (encoding) {
        case ENCODING_UTF8:
            return "UTF-8";
        case ENCODING_UTF16LE:
            return "UTF-16 (little-endian)";
        case ENCODING_UTF16BE:
            return "UTF-16 (big-endian)";
        default:
            return "Windows-1252 (8-bit)";
    }
}
