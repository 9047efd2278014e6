/*
 * Finds where the sealed part of a file lies and describes it without keys. DescribeSealed reads
 * the first kHeaderBytes and, only when those lack the magic, the last kTrailerBytes. LocateSealed
 * decides from these alone; for a self-extracting candidate, the header is then read at the
 * trailer's offset. A read error is the only false result: a file that is not sealed returns true
 * with kind NotSealed.
 */
#include "sealed_place.h"

#include "sealed_trailer.h"

#include <cstdint>
#include <cstring>

namespace ktf::sealed {
namespace {

// Reads up to size bytes at offset; false on a read or seek error. got tells a shorter file.
bool ReadAt(FileOps& files, FileHandle file, uint64_t offset, uint8_t* data, size_t size, size_t& got)
{
    got = 0;
    // Seek takes a signed offset, so an offset above INT64_MAX fails as a read error instead of
    // being passed on.
    if (offset > static_cast<uint64_t>(INT64_MAX) || !files.Seek(file, static_cast<int64_t>(offset)))
        return false;
    return ReadFully(files, file, data, size, got);
}

} // namespace

SealedPlace LocateSealed(const uint8_t* head, size_t headSize, const uint8_t* tail, size_t tailSize, uint64_t fileSize)
{
    // A magic at the start wins even if the file also ends in a valid trailer.
    if (HasSealedMagic(head, headSize))
        return {SealedKind::Sealed, 0, fileSize};
    Trailer trailer;
    // The trailer is taken from the last kTrailerBytes of tail; a shorter tail leaves the file
    // NotSealed.
    if (tailSize >= kTrailerBytes && DecodeTrailer(tail + tailSize - kTrailerBytes, kTrailerBytes, fileSize, trailer))
        return {SealedKind::SelfExtracting, trailer.sealedOffset, trailer.sealedBytes};
    return {};
}

bool DescribeSealed(FileOps& files, FileHandle file, uint64_t fileSize, SealedDescription& description)
{
    description = SealedDescription{};
    description.fileSize = fileSize;
    uint8_t head[kHeaderBytes];
    size_t headSize = 0;
    if (!ReadAt(files, file, 0, head, sizeof head, headSize))
        return false;
    uint8_t tail[kTrailerBytes];
    size_t tailSize = 0;
    // The tail is read only when the head lacks the magic and the file is long enough to hold a
    // trailer; otherwise tailSize stays 0 and LocateSealed finds no trailer.
    if (!HasSealedMagic(head, headSize) && fileSize >= kTrailerBytes &&
        !ReadAt(files, file, fileSize - kTrailerBytes, tail, sizeof tail, tailSize))
        return false;
    const SealedPlace place = LocateSealed(head, headSize, tail, tailSize, fileSize);
    if (place.kind == SealedKind::NotSealed)
        return true;
    // got starts at headSize so the plain case checks the bytes already read; the self-extracting
    // case replaces it with what the read at the offset returned.
    size_t got = headSize;
    if (place.kind == SealedKind::Sealed)
        std::memcpy(description.headerBytes, head, headSize);
    else if (!ReadAt(files, file, place.offset, description.headerBytes, kHeaderBytes, got))
        return false;
    // A trailer pointing at anything but a sealed header locates nothing.
    if (!HasSealedMagic(description.headerBytes, got))
        return true;
    description.kind = place.kind;
    // check is still NotSealed when fewer than kHeaderBytes bytes follow the start of the magic,
    // though kind is already set.
    description.check = DecodeHeader(description.headerBytes, got, description.header);
    // For a plain sealed file the offset is 0, so no receiver bytes are counted.
    description.receiverBytes = place.offset;
    description.sealedBytes = place.bytes;
    return true;
}

bool DescribeSealedFile(FileOps& files, const char* path, SealedDescription& description)
{
    FileInfo info;
    const FileHandle file = files.OpenRead(path, info);
    if (file == kNoFile)
        return false;
    // A negative size from the file layer counts as unreadable, and the file is closed on every
    // path after it opened.
    const bool read = info.size >= 0 && DescribeSealed(files, file, static_cast<uint64_t>(info.size), description);
    files.Close(file);
    return read;
}

} // namespace ktf::sealed
