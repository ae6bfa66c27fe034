/*
 * Converts strings to and from hex, hyphen-grouped base32 and base64 text, optionally enciphering
 * with Blowfish under one of three fixed 8-byte keys first, and fingerprints files by SHA-1. The
 * encoders share UnpackBits, which splits bytes into 4-, 5- or 6-bit digits, and the decoders
 * share DecodeDigits, which reassembles them. EncodeString pads to whole cipher blocks;
 * DecodeString deciphers, cuts at the first NUL and trims the padding off again.
 */
#include "package/CUtils.h"

#include "package/CBlowfish.h"
#include "package/CSha1.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace {

constexpr std::string_view kBase32Alphabet = "ABCDEFGHJKMNPQRSTUWXYZ0123456789";
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kHexDigits = "0123456789abcdef";

constexpr std::uint8_t kKeys[3][8] = {
    {0x4B, 0x70, 0x37, 0x26, 0x76, 0x51, 0x32, 0x23},
    {0x65, 0x58, 0x21, 0x39, 0x68, 0x42, 0x34, 0x7A},
    {0x54, 0x72, 0x40, 0x35, 0x6E, 0x53, 0x38, 0x63},
};

// Key numbers 1 to 3 pick a row of kKeys; any other number builds a cipher with no key.
CBlowfish MakeCipher(int keyNumber)
{
    if (keyNumber >= 1 && keyNumber <= 3)
        return CBlowfish(kKeys[keyNumber - 1], 8);
    return CBlowfish(nullptr, 0);
}

// Turns digits of `bits` bits each back into bytes, most significant first, keeping only complete bytes.
// Decoding stops at the first character outside the alphabet (after `normalise`); hyphens are skipped when
// `skipHyphens` is set.
template <typename Normalise>
std::string DecodeDigits(const std::string& text, std::string_view alphabet, int bits, bool skipHyphens,
                         Normalise normalise)
{
    std::string bytes;
    unsigned buffer = 0;
    int count = 0;
    for (char c : text) {
        if (skipHyphens && c == '-')
            continue;
        std::size_t value = alphabet.find(normalise(c));
        if (value == std::string_view::npos)
            break;
        // Worked, hex "ab": 'a' adds 4 bits (count 4) and 'b' makes 8, so one byte 0xab is
        // emitted; a trailing odd digit never completes a byte and is dropped, and base64 '='
        // signs, being outside the alphabet, end decoding.
        buffer = (buffer << bits) | unsigned(value);
        count += bits;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(char((buffer >> count) & 0xFF));
        }
    }
    return bytes;
}

// Emits the bytes `bits` bits at a time, most significant first; the last group is zero-filled.
template <typename Emit>
void UnpackBits(const std::string& bytes, int bits, Emit emit)
{
    unsigned buffer = 0;
    int count = 0;
    const unsigned mask = (1u << bits) - 1;
    for (unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        count += 8;
        while (count >= bits) {
            count -= bits;
            emit((buffer >> count) & mask);
        }
        // Keeps only the bits not yet emitted, so the buffer never overflows.
        buffer &= (1u << count) - 1;
    }
    if (count > 0)
        emit((buffer << (bits - count)) & mask);
}

bool IsSpace(char c)
{
    // The C-locale whitespace set, tested directly so the result depends neither on locale nor on
    // whether char is signed.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

bool CUtils::FingerprintFile(const std::string& path, std::string& fingerprint)
{
    fingerprint.clear();
    // Binary mode so the bytes hashed are exactly the file's bytes.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    CSha1 sha1;
    std::array<unsigned char, 65536> chunk;
    std::size_t got;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) sha1.Update(chunk.data(), got);
    if (std::ferror(file.get()))
        return false;
    // The fingerprint is the raw 20-byte digest, not text; a read error or hashing failure leaves
    // it empty and returns false.
    fingerprint = sha1.Final();
    return !fingerprint.empty();
}

std::string CUtils::EncodeBase32(const std::string& bytes)
{
    std::string text;
    int inGroup = 0;
    UnpackBits(bytes, 5, [&](unsigned value) {
        // A hyphen goes before every fifth digit: 3 bytes make 24 bits, rounded up to 5 digits,
        // giving four digits, a hyphen and one digit.
        if (inGroup == 4) {
            text.push_back('-');
            inGroup = 0;
        }
        text.push_back(kBase32Alphabet[value]);
        ++inGroup;
    });
    return text;
}

std::string CUtils::DecodeBase32(const std::string& text)
{
    return DecodeDigits(text, kBase32Alphabet, 5, true,
                        [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
}

std::string CUtils::EncodeBase64(const std::string& bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    UnpackBits(bytes, 6, [&](unsigned value) { text.push_back(kBase64Alphabet[value]); });
    while (text.size() % 4 != 0) text.push_back('=');
    return text;
}

std::string CUtils::DecodeBase64(const std::string& text)
{
    return DecodeDigits(text, kBase64Alphabet, 6, false, [](char c) { return c; });
}

std::string CUtils::EncodeHex(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    UnpackBits(bytes, 4, [&](unsigned value) { text.push_back(kHexDigits[value]); });
    return text;
}

std::string CUtils::DecodeHex(const std::string& text)
{
    return DecodeDigits(text, kHexDigits, 4, false,
                        [](char c) { return c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c; });
}

std::string CUtils::EncodeString(const std::string& text, int encoding, bool encipher, int keyNumber)
{
    std::string buffer = text;
    if (encipher) {
        // Pads with spaces to a multiple of 8 bytes, the Blowfish block size, and to at least 16:
        // 5 characters give 16 bytes, 17 give 24.
        std::size_t length = std::max<std::size_t>(text.size(), 16);
        buffer.resize((length + 7) / 8 * 8, ' ');
        MakeCipher(keyNumber).Encipher(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
    }
    switch (encoding) {
        case ENCODING_HEX:
            return EncodeHex(buffer);
        case ENCODING_BASE32:
            return EncodeBase32(buffer);
        case ENCODING_BASE64:
            return EncodeBase64(buffer);
        default:
            // An unknown encoding gives an empty string, whether or not the text was enciphered.
            return std::string();
    }
}

std::string CUtils::DecodeString(const std::string& encoded, int encoding, int keyNumber)
{
    std::string buffer;
    switch (encoding) {
        case ENCODING_HEX:
            buffer = DecodeHex(encoded);
            break;
        case ENCODING_BASE32:
            buffer = DecodeBase32(encoded);
            break;
        case ENCODING_BASE64:
            buffer = DecodeBase64(encoded);
            break;
        default:
            return std::string();
    }
    // Deciphering is not optional here, so only text that EncodeString enciphered with the same
    // key number comes back readable.
    MakeCipher(keyNumber).Decipher(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
    // The text ends at the first NUL, or at the end when there is none; trimming then removes the
    // space padding, along with any whitespace the original text had at its ends.
    return Trim(std::string_view(buffer.data(), std::min(buffer.size(), buffer.find('\0'))));
}
