// The record at the start of a sealed stream: the original file's name and times, which travel inside the
// first chunk so that nothing outside the file tells them.
//
//   last access seconds LE64 | nanoseconds LE32 | last write seconds LE64 | nanoseconds LE32
//   | name length LE16 | name bytes (no terminator)
#pragma once

#include "files/file_ops.h"
#include "sealed_format.h"

#include <cstddef>
#include <cstdint>

namespace ktf::sealed {

// Longest name a record carries; a name is a file name without its folder.
inline constexpr size_t kMaxRecordName = 1024;
inline constexpr size_t kRecordFixedBytes = 12 + 12 + 2;
inline constexpr size_t kMaxRecordBytes = kRecordFixedBytes + kMaxRecordName;
static_assert(kMaxRecordBytes <= kChunkBytes, "the record fits the first chunk");

struct Record {
    FileTime lastAccess;
    FileTime lastWrite;
    char name[kMaxRecordName + 1] = {}; // zero-terminated; may hold any byte but zero only as terminator
    size_t nameLength = 0;
};

// Writes the record of name[0..length) and its times; returns its size, or 0 if the name is longer than
// kMaxRecordName. A stream that had no name (standard input) carries an empty one.
size_t EncodeRecord(const char* name, size_t length, const FileInfo& times, uint8_t out[kMaxRecordBytes]);

// Reads a record from the start of the first chunk's plaintext; returns its size, or 0 if the bytes hold
// no valid record (too short, a too long name, a zero byte in it, nanoseconds out of range).
size_t DecodeRecord(const uint8_t* bytes, size_t size, Record& record);

} // namespace ktf::sealed
