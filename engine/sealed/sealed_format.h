// The fixed layout of a sealed (level 4, ".KT4") file: its header and how the stream after it is cut into
// chunks. Pure byte layout, no cryptography: the header can be read (ktf info) without the keys.
//
//   header   magic "KT4SEAL" 0x1A (8) | format version (1) | opslimit LE32 (4) | memlimit in KiB LE32 (4)
//            | salt (16) | stream header (24)                                              = 57 bytes
//   chunks   every chunk seals kChunkBytes plaintext bytes (kSealedChunkBytes on disk), the last one fewer
//            or as many and tagged final; the header is the additional data of every chunk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ktf::sealed {

inline constexpr char kLevelSealed = '4';
inline constexpr char kSealedExtension[] = ".KT4";
// How a self-extracting sealed file's name ends.
inline constexpr char kSealedProgramExtension[] = ".KT4.exe";

inline constexpr uint8_t kMagic[8] = {'K', 'T', '4', 'S', 'E', 'A', 'L', 0x1A};
inline constexpr uint8_t kFormatVersion = 1;
inline constexpr size_t kSaltBytes = 16;         // crypto_pwhash_SALTBYTES
inline constexpr size_t kStreamHeaderBytes = 24; // crypto_secretstream_xchacha20poly1305_HEADERBYTES
inline constexpr size_t kKeyBytes = 32;          // crypto_secretstream_xchacha20poly1305_KEYBYTES
inline constexpr size_t kTagBytes = 17;          // crypto_secretstream_xchacha20poly1305_ABYTES
inline constexpr size_t kHeaderBytes = 8 + 1 + 4 + 4 + kSaltBytes + kStreamHeaderBytes;

inline constexpr size_t kChunkBytes = size_t{1} << 16;
inline constexpr size_t kSealedChunkBytes = kChunkBytes + kTagBytes;

// The cost of the key derivation (Argon2id): passes over memory and memory in KiB.
struct Cost {
    uint32_t opsLimit = 0;
    uint32_t memKiB = 0;

    friend bool operator==(const Cost&, const Cost&) = default;
};

// New files: 192 MiB and about 0.9 s of processor time on the build machine (measured 0.92 s; 3 passes
// over 256 MiB took 1.13 s, over 128 MiB 0.49 s).
inline constexpr Cost kDefaultCost{3, 192 * 1024};
// What a file may ask of the reader: a header beyond these is refused before any work, so that a hostile
// file cannot demand absurd memory or time. The lower ends are the algorithm's own minimums.
inline constexpr Cost kMinCost{1, 8};
inline constexpr Cost kMaxCost{16, 1024 * 1024};

bool CostInLimits(const Cost& cost);

struct Header {
    uint8_t version = kFormatVersion;
    Cost cost;
    uint8_t salt[kSaltBytes] = {};
    uint8_t streamHeader[kStreamHeaderBytes] = {};
};

void EncodeHeader(const Header& header, uint8_t out[kHeaderBytes]);

enum class HeaderCheck {
    Valid,
    NotSealed,       // another magic: not a sealed file
    UnknownVersion,  // a sealed file of another format version
    CostOutOfLimits, // asks for a key derivation outside kMinCost..kMaxCost
};

// Reads a header from its kHeaderBytes bytes (size fewer means the file is too short: NotSealed).
HeaderCheck DecodeHeader(const uint8_t* bytes, size_t size, Header& header);

// True when the first size bytes of a file start like a sealed file (its magic).
bool HasSealedMagic(const uint8_t* bytes, size_t size);

} // namespace ktf::sealed
