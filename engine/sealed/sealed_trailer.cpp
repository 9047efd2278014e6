/*
 * Writes and reads the 24-byte trailer of a self-extracting file: the magic, a version byte, then
 * the sealed part's offset and length as little-endian 64-bit numbers. EncodeTrailer fills every
 * field. DecodeTrailer accepts a trailer only when its fields place the sealed part exactly
 * between the program and the trailer.
 */
#include "sealed_trailer.h"

#include "sealed_format.h"

#include <cstring>

namespace ktf::sealed {
namespace {

// Field offsets are: version at 7, sealed offset at 8, sealed byte count at 16. The static_assert
// ties these offsets to the 24-byte size.
constexpr size_t kVersionAt = sizeof kTrailerMagic;
constexpr size_t kOffsetAt = kVersionAt + 1;
constexpr size_t kBytesAt = kOffsetAt + 8;
static_assert(kBytesAt + 8 == kTrailerBytes);

void PutLe64(uint8_t* out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Reads from the last byte down, so in[0] ends up as the lowest byte: bytes 01 02 00 00 00 00 00
// 00 give 0x0201.
uint64_t GetLe64(const uint8_t* in)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

} // namespace

void EncodeTrailer(const Trailer& trailer, uint8_t out[kTrailerBytes])
{
    std::memcpy(out, kTrailerMagic, sizeof kTrailerMagic);
    out[kVersionAt] = kTrailerVersion;
    PutLe64(out + kOffsetAt, trailer.sealedOffset);
    PutLe64(out + kBytesAt, trailer.sealedBytes);
}

bool DecodeTrailer(const uint8_t* bytes, size_t size, uint64_t fileSize, Trailer& trailer)
{
    if (size < kTrailerBytes || fileSize < kTrailerBytes ||
        std::memcmp(bytes, kTrailerMagic, sizeof kTrailerMagic) != 0 || bytes[kVersionAt] != kTrailerVersion)
        return false;
    const uint64_t offset = GetLe64(bytes + kOffsetAt);
    const uint64_t sealedBytes = GetLe64(bytes + kBytesAt);
    // This cannot underflow, because fileSize was checked against kTrailerBytes above. For a
    // 1000-byte file, before is 976, so an offset of 200 requires sealedBytes of exactly 776.
    const uint64_t before = fileSize - kTrailerBytes;
    // Compared without adding, so that no pair of values can wrap around.
    if (offset == 0 || offset > before || sealedBytes != before - offset || sealedBytes < kHeaderBytes)
        return false;
    trailer = {offset, sealedBytes};
    return true;
}

} // namespace ktf::sealed
