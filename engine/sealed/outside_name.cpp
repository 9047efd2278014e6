#include "outside_name.h"

#include "scramble.h"
#include "sealed_format.h"

#include <sodium.h>

#include <cstring>

namespace ktf::sealed {

size_t MakeOutsideName(char out[kMaxOutsideNameBytes + 1])
{
    const size_t letters = kMinOutsideLetters + randombytes_uniform(kMaxOutsideLetters - kMinOutsideLetters + 1);
    for (size_t i = 0; i < letters; ++i)
        out[i] = static_cast<char>(RingChar(static_cast<int>(randombytes_uniform(62))));
    std::memcpy(out + letters, kSealedExtension, sizeof kSealedExtension);
    return letters + sizeof kSealedExtension - 1;
}

} // namespace ktf::sealed
