// The filter form at level 4: standard input sealed to standard output, or a sealed stream opened. A
// sealed stream carries its own header, so decryption needs no level.
#pragma once

#include "console.h"
#include "key_sources.h"

#include <cstddef>
#include <cstdint>

namespace ktf::cli {

// Seals standard input under the keys at the given cost (Argon2id passes and KiB). Returns the exit status.
int SealStandardInput(const Keys& keys, int opsLimit, int memKiB, Console& console);

// Opens the sealed stream on standard input, whose first bytes (start[0..size)) were already read. Each
// chunk is written once it has opened; a stream found damaged later ends with status 1, what came before
// staying written. Returns the exit status.
int OpenSealedStandardInput(const uint8_t* start, size_t size, const Keys& keys, Console& console);

} // namespace ktf::cli
