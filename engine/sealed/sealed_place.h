// Where a file's sealed part lies and what its header says, without any key: a plain sealed file (its
// header at offset 0) or a self-extracting one (a receiver program, the sealed part, and the trailer that
// locates it). Used to open a file, and to tell what a file is before asking for keys.
#pragma once

#include "files/file_ops.h"
#include "sealed_format.h"

#include <cstddef>
#include <cstdint>

namespace ktf::sealed {

enum class SealedKind {
    NotSealed,      // neither: no sealed magic at the start, and no trailer pointing at one
    Sealed,         // a ".KT4" file: the sealed part is the whole file
    SelfExtracting, // a receiver program, then the sealed part, then the trailer
};

struct SealedPlace {
    SealedKind kind = SealedKind::NotSealed;
    uint64_t offset = 0; // where the sealed header starts: the receiver program's size
    uint64_t bytes = 0;  // the sealed header and chunks
};

// Where the sealed part of a file of fileSize bytes would lie, from its first headSize bytes and its last
// tailSize bytes. A sealed magic at the start makes it a plain sealed file whatever its end; otherwise a
// valid trailer makes it a candidate self-extracting file, whose header (at offset) is still to be read.
SealedPlace LocateSealed(const uint8_t* head, size_t headSize, const uint8_t* tail, size_t tailSize, uint64_t fileSize);

struct SealedDescription {
    SealedKind kind = SealedKind::NotSealed;
    HeaderCheck check = HeaderCheck::NotSealed;
    Header header;                          // as decoded; meaningful unless check is NotSealed
    uint8_t headerBytes[kHeaderBytes] = {}; // as read: the additional data of every chunk
    uint64_t receiverBytes = 0;             // the receiver program in front of a self-extracting file
    uint64_t sealedBytes = 0;               // the sealed part (header and chunks)
    uint64_t fileSize = 0;
};

// Tells what the file is from its start, its trailer and the header these point at. A self-extracting
// file's kind is SelfExtracting only when its trailer points at a sealed magic; then, as for a plain
// sealed file, check says whether this engine reads the header. False only when the file cannot be read.
bool DescribeSealed(FileOps& files, FileHandle file, uint64_t fileSize, SealedDescription& description);
// The same for a path; false when it cannot be opened (or is not a regular file) or read.
bool DescribeSealedFile(FileOps& files, const char* path, SealedDescription& description);

} // namespace ktf::sealed
