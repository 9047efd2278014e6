// Fixed parameters of the ways, the payload transform and the scramblers. Files written with other
// values cannot be read back, so these never change once released.
#pragma once

#include "ktf_config.h"

#include <array>
#include <cstdint>

namespace ktf {

// clang-format off

// Way C: band thresholds on the signed front byte, and the masks of bands 8 and 9.
inline constexpr std::array<int, 8> kWayCThresholds = {40, 52, 60, 72, 84, 100, 108, 117};
inline constexpr uint8_t kWayCMask1 = 0x5B;
inline constexpr uint8_t kWayCMask2 = 0xC6;

// Way A: bit j of the byte goes to bit position kWayAPermutations[s][j].
inline constexpr std::array<std::array<uint8_t, 8>, 4> kWayAPermutations = {{
    {3, 6, 0, 5, 7, 1, 4, 2},
    {5, 2, 7, 0, 3, 4, 1, 6},
    {1, 4, 6, 7, 2, 0, 5, 3},
    {6, 0, 3, 2, 5, 7, 1, 4},
}};

// Way B: rotations for selector 1 and for selectors 0 and 3, permutation for selector 2.
inline constexpr int kWayBRotation1 = 3;
inline constexpr int kWayBRotation03 = 5;
inline constexpr std::array<uint8_t, 8> kWayBPermutation2 = {4, 7, 1, 6, 0, 3, 5, 2};

// Selector mask.
inline constexpr uint8_t kSelectorMask = 0x35;

// Payload transform: keyword bytes in [kXorBandLow, kXorBandHigh] mix by XOR, others by addition.
inline constexpr uint8_t kXorBandLow = 0x21;
inline constexpr uint8_t kXorBandHigh = 0x4F;
inline constexpr uint8_t kDriftAddend = 0x6B;

// Name scramble shifts and additive text scramble addends, used in turn.
inline constexpr std::array<int, 12> kNameShifts = {5, 17, 11, 29, 3, 23, 41, 7, 19, 13, 37, 31};
inline constexpr std::array<int, 12> kTextAddends = {7, 23, 61, 2, 45, 88, 14, 39, 70, 5, 52, 93};

// clang-format on

// Self-extracting container: the stub is exactly this long, the name block follows it, then the payload.
inline constexpr int64_t kStubSize = KTF_STUB_SIZE;
inline constexpr int64_t kNameBlockSize = 256;
inline constexpr int64_t kPayloadOffset = kStubSize + kNameBlockSize;

// Engine buffer limits (each plus a terminator).
inline constexpr int kMaxKeyBytes = 255;
inline constexpr int kMaxPathBytes = 259;
inline constexpr int kMaxExtractPathBytes = 255;

} // namespace ktf
