// Percent done of the decryption pass and the text the progress dialog shows for it.
#pragma once

#include <array>
#include <cstdint>

namespace ktf::unseal {

// consumed * 100 / total in integer division, exact for every 64-bit size; 100 when total is 0 and
// capped at 100.
int PercentDone(uint64_t consumed, uint64_t total);

// The percent text: 0..99 as exactly two digits ("07"), 100 or more as "100", below 0 as "00".
// Zero-terminated.
std::array<char, 4> PercentText(int percent);

} // namespace ktf::unseal
