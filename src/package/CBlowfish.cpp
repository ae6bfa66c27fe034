/*
 * Enciphers and deciphers 8-byte blocks in place with a 16-round Feistel network driven by an
 * 18-word round-key array and four 256-word substitution tables. The constructor fills both from
 * the initial-word table. Given a key, it then runs the schedule, which first mixes key bytes into
 * the round keys and then overwrites every round key and table word with the output of repeated
 * encipherment. Block calls split the 8 bytes into two little-endian words, run them through the
 * halves routines and write them back the same way. Encipher and Decipher step through a buffer
 * one block at a time.
 */
#include "package/CBlowfish.h"

#include "package/CBlowfishTables.h"

#include <utility>

namespace {

std::uint32_t ReadLittleEndian(const std::uint8_t* bytes)
{
    // Byte 0 is the least significant, so bytes 01 02 03 04 read as 0x04030201.
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

void WriteLittleEndian(std::uint32_t word, std::uint8_t* bytes)
{
    // This is the inverse of ReadLittleEndian: 0x04030201 is written as 01 02 03 04.
    for (int i = 0; i < 4; ++i) bytes[i] = std::uint8_t(word >> (8 * i));
}

}  // namespace

CBlowfish::CBlowfish(const std::uint8_t* key, std::size_t keyLength)
{
    // The words are consumed in order: the first 18 fill m_P, and the next 1024 fill the four
    // S-boxes one box after another, which is exactly kBlowfishInitialWordCount.
    const std::uint32_t* word = kBlowfishInitialWords;
    for (auto& p : m_P) p = *word++;
    for (auto& box : m_S)
        for (auto& s : box) s = *word++;
    // ScheduleKey wraps its cursor modulo keyLength, so it needs a non-null key and a length above
    // zero.
    if (key != nullptr && keyLength > 0)
        ScheduleKey(key, keyLength);
}

void CBlowfish::ScheduleKey(const std::uint8_t* key, std::size_t keyLength)
{
    std::size_t next = 0;
    for (auto& p : m_P) {
        std::uint32_t data = 0;
        for (int i = 0; i < 4; ++i) {
            // Key bytes are packed big-endian and cycled. A 3-byte key AB CD EF gives ABCDEFAB for
            // P[0] and CDEFABCD for P[1].
            data = data << 8 | key[next];
            next = (next + 1) % keyLength;
        }
        p ^= data;
    }
    // The chain starts from an all-zero block. Each encipherment already uses the entries replaced
    // before it, so the order matters. It takes 9 calls for m_P plus 512 for the S-boxes.
    std::uint32_t left = 0, right = 0;
    for (std::size_t i = 0; i < m_P.size(); i += 2) {
        EncipherHalves(left, right);
        m_P[i] = left;
        m_P[i + 1] = right;
    }
    for (auto& box : m_S) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            EncipherHalves(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

std::uint32_t CBlowfish::F(std::uint32_t x) const
{
    // Each byte of x, from most to least significant, indexes one S-box. The four results are
    // combined by add, xor, add, and the additions wrap modulo 2^32.
    return ((m_S[0][x >> 24] + m_S[1][(x >> 16) & 0xFF]) ^ m_S[2][(x >> 8) & 0xFF]) + m_S[3][x & 0xFF];
}

void CBlowfish::EncipherHalves(std::uint32_t& left, std::uint32_t& right) const
{
    // Rounds use P[0] to P[15]. The extra swap after the loop undoes the last round's swap before
    // P[16] and P[17] are applied.
    for (int i = 0; i < 16; ++i) {
        left ^= m_P[i];
        right ^= F(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= m_P[16];
    left ^= m_P[17];
}

void CBlowfish::DecipherHalves(std::uint32_t& left, std::uint32_t& right) const
{
    // Applies the same rounds with the round keys in reverse, P[17] down to P[2], then P[1] and
    // P[0], which inverts EncipherHalves.
    for (int i = 17; i > 1; --i) {
        left ^= m_P[i];
        right ^= F(left);
        std::swap(left, right);
    }
    std::swap(left, right);
    right ^= m_P[1];
    left ^= m_P[0];
}

void CBlowfish::EncipherBlock(std::uint8_t* block) const
{
    std::uint32_t left = ReadLittleEndian(block), right = ReadLittleEndian(block + 4);
    EncipherHalves(left, right);
    WriteLittleEndian(left, block);
    WriteLittleEndian(right, block + 4);
}

void CBlowfish::DecipherBlock(std::uint8_t* block) const
{
    std::uint32_t left = ReadLittleEndian(block), right = ReadLittleEndian(block + 4);
    DecipherHalves(left, right);
    WriteLittleEndian(left, block);
    WriteLittleEndian(right, block + 4);
}

void CBlowfish::Encipher(std::uint8_t* data, std::size_t length) const
{
    // For length 20, blocks start at offsets 0 and 8, and bytes 16 to 19 are left alone.
    for (std::size_t offset = 0; offset + 8 <= length; offset += 8) EncipherBlock(data + offset);
}

void CBlowfish::Decipher(std::uint8_t* data, std::size_t length) const
{
    for (std::size_t offset = 0; offset + 8 <= length; offset += 8) DecipherBlock(data + offset);
}
