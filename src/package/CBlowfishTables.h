#pragma once

#include <cstddef>
#include <cstdint>

// Initial words of the cipher: 18 for the P-array, then four S-boxes of 256.
inline constexpr std::size_t kBlowfishInitialWordCount = 18 + 4 * 256;
extern const std::uint32_t kBlowfishInitialWords[kBlowfishInitialWordCount];
