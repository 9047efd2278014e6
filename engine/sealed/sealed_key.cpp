/*
 * Sets up libsodium once, draws random bytes from it, and derives the stream key with Argon2id.
 * DeriveKey refuses before any work if the library is not ready or the cost is out of limits.
 * Otherwise it hashes a length-prefixed join of both keys and wipes that buffer afterwards.
 */
#include "sealed_key.h"

#include <sodium.h>

static_assert(ktf::sealed::kSaltBytes == crypto_pwhash_SALTBYTES);
static_assert(ktf::sealed::kKeyBytes == crypto_secretstream_xchacha20poly1305_KEYBYTES);

namespace ktf::sealed {
namespace {

void PutLe32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

bool CryptoReady()
{
    // A function-local static runs sodium_init on the first call only, and every later call
    // returns that saved result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void RandomBytes(uint8_t* bytes, size_t size)
{
    randombytes_buf(bytes, size);
}

bool DeriveKey(const KeyText& theory, const KeyText& keyword, const Cost& cost, const uint8_t salt[kSaltBytes],
               uint8_t key[kKeyBytes])
{
    if (!CryptoReady() || !CostInLimits(cost))
        return false;
    // Both keys, each after its length, so that no two pairs of keys give the same input.
    uint8_t input[2 * (4 + kMaxKeyBytes)];
    size_t length = 0;
    for (const KeyText* part : {&theory, &keyword}) {
        // Keys "ab" and "c" give 02 00 00 00 a b 01 00 00 00 c, which differs from the input for
        // "a" and "bc".
        PutLe32(input + length, static_cast<uint32_t>(part->length));
        length += 4;
        for (int i = 0; i < part->length; ++i)
            input[length++] = part->bytes[i];
    }
    // memKiB is widened to size_t before the multiplication, so 1048576 KiB becomes 1 GiB in bytes
    // without wrapping in 32 bits.
    const int result = crypto_pwhash(key, kKeyBytes, reinterpret_cast<const char*>(input), length, salt, cost.opsLimit,
                                     size_t{cost.memKiB} * 1024, crypto_pwhash_ALG_ARGON2ID13);
    // The joined keys are wiped whether or not the hash succeeded.
    sodium_memzero(input, sizeof input);
    return result == 0;
}

void Wipe(void* bytes, size_t size)
{
    sodium_memzero(bytes, size);
}

} // namespace ktf::sealed
