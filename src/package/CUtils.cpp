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

CBlowfish MakeCipher(int keyNumber)
{
    if (keyNumber >= 1 && keyNumber <= 3)
        return CBlowfish(kKeys[keyNumber - 1], 8);
    return CBlowfish(nullptr, 0);
}

// Packs groups of `bits` bits, most significant first, into bytes; only complete bytes are kept.
class CBitPacker {
public:
    explicit CBitPacker(int bits) : m_bits(bits) {}
    void Push(unsigned value)
    {
        m_buffer = (m_buffer << m_bits) | value;
        m_count += m_bits;
        if (m_count >= 8) {
            m_count -= 8;
            m_out.push_back(char((m_buffer >> m_count) & 0xFF));
        }
    }
    std::string Take() { return std::move(m_out); }

private:
    int m_bits;
    unsigned m_buffer = 0;
    int m_count = 0;
    std::string m_out;
};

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
        buffer &= (1u << count) - 1;
    }
    if (count > 0)
        emit((buffer << (bits - count)) & mask);
}

bool IsSpace(char c)
{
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
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    CSha1 sha1;
    std::array<unsigned char, 65536> chunk;
    std::size_t got;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) sha1.Update(chunk.data(), got);
    if (std::ferror(file.get()))
        return false;
    fingerprint = sha1.Final();
    return !fingerprint.empty();
}

std::string CUtils::EncodeBase32(const std::string& bytes)
{
    std::string text;
    int inGroup = 0;
    UnpackBits(bytes, 5, [&](unsigned value) {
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
    CBitPacker packer(5);
    for (char c : text) {
        if (c == '-')
            continue;
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        std::size_t value = kBase32Alphabet.find(c);
        if (value == std::string_view::npos)
            break;
        packer.Push(unsigned(value));
    }
    return packer.Take();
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
    CBitPacker packer(6);
    for (char c : text) {
        std::size_t value = kBase64Alphabet.find(c);
        if (value == std::string_view::npos)
            break;
        packer.Push(unsigned(value));
    }
    return packer.Take();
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
    CBitPacker packer(4);
    for (char c : text) {
        if (c >= 'A' && c <= 'F')
            c = char(c - 'A' + 'a');
        std::size_t value = kHexDigits.find(c);
        if (value == std::string_view::npos)
            break;
        packer.Push(unsigned(value));
    }
    return packer.Take();
}

std::string CUtils::EncodeString(const std::string& text, int encoding, bool encipher, int keyNumber)
{
    std::string buffer = text;
    if (encipher) {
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
    MakeCipher(keyNumber).Decipher(reinterpret_cast<std::uint8_t*>(buffer.data()), buffer.size());
    return Trim(std::string_view(buffer.data(), std::min(buffer.size(), buffer.find('\0'))));
}
