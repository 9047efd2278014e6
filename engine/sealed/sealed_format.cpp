/*
 * Turns a sealed header into its fixed byte layout and back, and holds the cost limits a header
 * must keep. EncodeHeader writes the magic and then each field at a constant offset. DecodeHeader
 * reads the same offsets back and only then checks the version and the cost, so a refused header
 * still leaves the caller its decoded fields. Integers are little-endian whatever the machine's
 * byte order.
 */
#include "sealed_format.h"

#include <cstring>

namespace ktf::sealed {
namespace {

// Writes value as four bytes, least significant first: 0x01020304 gives 04 03 02 01.
void PutLe32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLe32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

// Field offsets.
constexpr size_t kVersionAt = sizeof kMagic;
constexpr size_t kOpsAt = kVersionAt + 1;
constexpr size_t kMemAt = kOpsAt + 4;
constexpr size_t kSaltAt = kMemAt + 4;
constexpr size_t kStreamHeaderAt = kSaltAt + kSaltBytes;
// Ties the offsets to the header's size: after the 8-byte magic and the 1-byte version, the two
// 4-byte fields put the salt at 17, the stream header at 17 + 16 = 33, and the end at 33 + 24 =
// 57.
static_assert(kStreamHeaderAt + kStreamHeaderBytes == kHeaderBytes);

} // namespace

bool CostInLimits(const Cost& cost)
{
    // Both bounds are inclusive for each field: {16, 1048576} passes, while {17, 8} fails on the
    // passes alone.
    return cost.opsLimit >= kMinCost.opsLimit && cost.opsLimit <= kMaxCost.opsLimit && cost.memKiB >= kMinCost.memKiB &&
           cost.memKiB <= kMaxCost.memKiB;
}

void EncodeHeader(const Header& header, uint8_t out[kHeaderBytes])
{
    std::memcpy(out, kMagic, sizeof kMagic);
    out[kVersionAt] = header.version;
    PutLe32(out + kOpsAt, header.cost.opsLimit);
    PutLe32(out + kMemAt, header.cost.memKiB);
    std::memcpy(out + kSaltAt, header.salt, kSaltBytes);
    std::memcpy(out + kStreamHeaderAt, header.streamHeader, kStreamHeaderBytes);
}

bool HasSealedMagic(const uint8_t* bytes, size_t size)
{
    return size >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

HeaderCheck DecodeHeader(const uint8_t* bytes, size_t size, Header& header)
{
    // A short buffer is refused before any field is read, so no byte past size is touched.
    if (size < kHeaderBytes || !HasSealedMagic(bytes, size))
        return HeaderCheck::NotSealed;
    header.version = bytes[kVersionAt];
    header.cost = {GetLe32(bytes + kOpsAt), GetLe32(bytes + kMemAt)};
    std::memcpy(header.salt, bytes + kSaltAt, kSaltBytes);
    std::memcpy(header.streamHeader, bytes + kStreamHeaderAt, kStreamHeaderBytes);
    // The fields are filled before the checks, so on UnknownVersion or CostOutOfLimits the caller
    // can still show what the header asked for.
    if (header.version != kFormatVersion)
        return HeaderCheck::UnknownVersion;
    if (!CostInLimits(header.cost))
        return HeaderCheck::CostOutOfLimits;
    return HeaderCheck::Valid;
}

} // namespace ktf::sealed
