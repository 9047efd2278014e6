// The payload transform 64 bytes at a time with AVX-512 and GFNI, where the processor has them.
//
// The keyword mix is three vector steps; a position's way is eight masked matrix steps (one per byte of
// an 8-byte lane, since a lane has one matrix), a nibble addition and an XOR (vector_ways.h).
#pragma once

#include "vector_ways.h"

#include <cstddef>
#include <cstdint>

namespace ktf {

// True when this build and processor run the functions below (x86-64 with AVX-512BW and GFNI; never in
// Windows builds, whose compilers do not keep 64-byte stack alignment).
bool VectorTransformAvailable();

// The keyword mix of the bytes to be transformed: each pattern holds one byte per data byte; drift may be
// null (no drift at this level).
struct MixRun {
    const uint8_t* xorPattern;
    const uint8_t* addPattern;
    const uint8_t* drift;
};

// Mix, then the way of each byte's position, starting at position (0 <= position < ways.length).
void VectorEncrypt(const VectorWays& ways, const MixRun& mix, uint8_t* data, size_t size, int position);
// The inverse: ways, then unmix.
void VectorDecrypt(const VectorWays& ways, const MixRun& mix, uint8_t* data, size_t size, int position);

} // namespace ktf
