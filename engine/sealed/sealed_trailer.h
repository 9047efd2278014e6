// The layout of a self-extracting sealed file: the receiver program, then a complete sealed file (header and
// chunks, exactly as a ".KT4" file holds them), then a trailer that tells where the sealed part lies. The
// program finds its own content from the trailer, so it has no fixed size.
//
//   trailer  magic "KT4SFX" 0x1A (7) | trailer version (1) | sealed offset LE64 (8) | sealed bytes LE64 (8)
//                                                                                         = 24 bytes
// The trailer is not sealed: it only locates the sealed part, whose header is the additional data of every
// chunk, so a changed trailer can point nowhere readable but never at a different content.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ktf::sealed {

inline constexpr uint8_t kTrailerMagic[7] = {'K', 'T', '4', 'S', 'F', 'X', 0x1A};
inline constexpr uint8_t kTrailerVersion = 1;
inline constexpr size_t kTrailerBytes = sizeof kTrailerMagic + 1 + 8 + 8;
// The largest receiver program a self-extracting file is made with: far above any real one, low enough
// that a wrong file named as the program is refused before it is copied.
inline constexpr uint64_t kMaxProgramBytes = uint64_t{64} << 20;

struct Trailer {
    uint64_t sealedOffset = 0; // where the sealed header starts: the receiver program's size
    uint64_t sealedBytes = 0;  // the sealed header and chunks
};

void EncodeTrailer(const Trailer& trailer, uint8_t out[kTrailerBytes]);

// Reads the trailer from the last kTrailerBytes bytes of a file of fileSize bytes. False unless they are a
// trailer of this version whose sealed part starts after a program (offset above zero), holds at least a
// header and ends exactly where the trailer starts.
bool DecodeTrailer(const uint8_t* bytes, size_t size, uint64_t fileSize, Trailer& trailer);

} // namespace ktf::sealed
