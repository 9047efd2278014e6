// The name a sealed file gets on disk: random letters and digits of the name scramble's ring, 8 to 12 of
// them, then ".KT4". It says nothing of the original name, its length or the keys.
#pragma once

#include <cstddef>

namespace ktf::sealed {

inline constexpr size_t kMinOutsideLetters = 8;
inline constexpr size_t kMaxOutsideLetters = 12;
inline constexpr size_t kMaxOutsideNameBytes = kMaxOutsideLetters + 4;

// Writes a fresh name and its terminator; returns its length.
size_t MakeOutsideName(char out[kMaxOutsideNameBytes + 1]);

} // namespace ktf::sealed
