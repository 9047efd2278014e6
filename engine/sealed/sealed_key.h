// The key of a sealed file: Argon2id over both keys, each preceded by its length, with the file's salt
// and cost. The library's one-time set-up also lives here.
#pragma once

#include "keys.h"
#include "sealed_format.h"

#include <cstdint>

namespace ktf::sealed {

// Initialises the cryptographic library once; false if it cannot run (no usable random source).
bool CryptoReady();

// Fills bytes with random bytes of the system's source.
void RandomBytes(uint8_t* bytes, size_t size);

// Derives the stream key; false if the cost is outside the limits or the memory could not be had.
bool DeriveKey(const KeyText& theory, const KeyText& keyword, const Cost& cost, const uint8_t salt[kSaltBytes],
               uint8_t key[kKeyBytes]);

// Overwrites secret bytes in a way the compiler keeps.
void Wipe(void* bytes, size_t size);

} // namespace ktf::sealed
