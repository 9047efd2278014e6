// The name a sealed file gets on disk: random letters and digits of the name scramble's ring, 8 to 12 of
// them, then ".KT4", and ".exe" after it for a self-extracting one. It says nothing of the original name,
// its length or the keys.
#pragma once

#include <cstddef>

namespace ktf::sealed {

inline constexpr size_t kMinOutsideLetters = 8;
inline constexpr size_t kMaxOutsideLetters = 12;
inline constexpr char kProgramExtension[] = ".exe";
inline constexpr size_t kMaxOutsideNameBytes = kMaxOutsideLetters + 4 + sizeof kProgramExtension - 1;

// Writes a fresh name (a program's when program is set) and its terminator; returns its length.
size_t MakeOutsideName(char out[kMaxOutsideNameBytes + 1], bool program = false);

} // namespace ktf::sealed
