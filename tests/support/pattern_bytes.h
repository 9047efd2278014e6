// Bytes of a fixed pseudo-random pattern, the same on every platform: the tests' file contents. Header only,
// so that the Windows test programs compile it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ktf_test {

// Different for every seed.
inline std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

} // namespace ktf_test
