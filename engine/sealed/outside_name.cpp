/*
 * Fills a caller's buffer with a fresh random name of ring characters, then the sealed extension
 * and, for a program, ".exe", and returns its length without the terminator.
 */
#include "outside_name.h"

#include "scramble.h"
#include "sealed_format.h"

#include <sodium.h>

#include <cstring>

namespace ktf::sealed {

size_t MakeOutsideName(char out[kMaxOutsideNameBytes + 1], bool program)
{
    const size_t letters = kMinOutsideLetters + randombytes_uniform(kMaxOutsideLetters - kMinOutsideLetters + 1);
    for (size_t i = 0; i < letters; ++i)
        out[i] = static_cast<char>(RingChar(static_cast<int>(randombytes_uniform(62))));
    size_t length = letters;
    // sizeof copies the terminator too, so the name is ended with or without the program
    // extension.
    std::memcpy(out + length, kSealedExtension, sizeof kSealedExtension);
    length += sizeof kSealedExtension - 1;
    if (program) {
        std::memcpy(out + length, kProgramExtension, sizeof kProgramExtension);
        length += sizeof kProgramExtension - 1;
    }
    return length;
}

} // namespace ktf::sealed
