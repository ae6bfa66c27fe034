#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Blowfish (16 rounds, 64-bit blocks) as the package index files use it: the initial words of pi are
// taken with their bytes reversed, and a block is read as two little-endian 32-bit halves. Files written
// by the desktop program depend on both. Built for one call and discarded.
class CBlowfish {
public:
    // A null key leaves the initial values in place (no key schedule).
    CBlowfish(const std::uint8_t* key, std::size_t keyLength);

    void EncipherBlock(std::uint8_t* block) const;  // 8 bytes, in place
    void DecipherBlock(std::uint8_t* block) const;

    // ECB over whole blocks; a trailing partial block is left unchanged.
    void Encipher(std::uint8_t* data, std::size_t length) const;
    void Decipher(std::uint8_t* data, std::size_t length) const;

private:
    std::uint32_t F(std::uint32_t x) const;
    void EncipherHalves(std::uint32_t& left, std::uint32_t& right) const;
    void DecipherHalves(std::uint32_t& left, std::uint32_t& right) const;
    void ScheduleKey(const std::uint8_t* key, std::size_t keyLength);

    std::array<std::uint32_t, 18> m_P{};
    std::array<std::array<std::uint32_t, 256>, 4> m_S{};
};
