/*
 * Writes and reads the record carried at the start of the first chunk: two times, then the file
 * name behind a two-byte length. EncodeRecord fills out at the fixed offsets 0, 12 and 24 and
 * checks only the name's length. DecodeRecord checks every field before accepting it. Both return
 * the record's size, so the reader can skip to the content.
 */
#include "sealed_record.h"

#include <cstring>

namespace ktf::sealed {
namespace {

void PutLe(uint8_t* out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLe(const uint8_t* in, int bytes)
{
    uint64_t value = 0;
    // Reads from the highest byte down, so the bytes 34 12 give 0x1234.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | in[i];
    return value;
}

void PutTime(uint8_t* out, const FileTime& time)
{
    PutLe(out, static_cast<uint64_t>(time.seconds), 8);
    PutLe(out + 8, static_cast<uint32_t>(time.nanoseconds), 4);
}

bool GetTime(const uint8_t* in, FileTime& time)
{
    time.seconds = static_cast<int64_t>(GetLe(in, 8));
    const uint64_t nanoseconds = GetLe(in + 8, 4);
    time.nanoseconds = static_cast<int32_t>(nanoseconds);
    // Nanoseconds must stay below one second: 999999999 passes and 1000000000 makes the record
    // invalid, while seconds accept any 64-bit pattern.
    return nanoseconds < 1000000000;
}

} // namespace

size_t EncodeRecord(const char* name, size_t length, const FileInfo& times, uint8_t out[kMaxRecordBytes])
{
    // A name of 1024 bytes fits; one of 1025 returns 0, and nothing is written.
    if (length > kMaxRecordName)
        return 0;
    PutTime(out, times.lastAccess);
    PutTime(out + 12, times.lastWrite);
    PutLe(out + 24, length, 2);
    std::memcpy(out + kRecordFixedBytes, name, length);
    return kRecordFixedBytes + length;
}

size_t DecodeRecord(const uint8_t* bytes, size_t size, Record& record)
{
    if (size < kRecordFixedBytes)
        return 0;
    if (!GetTime(bytes, record.lastAccess) || !GetTime(bytes + 12, record.lastWrite))
        return 0;
    const auto length = static_cast<size_t>(GetLe(bytes + 24, 2));
    // The subtraction cannot wrap after the size check above; a length of 10 with only 5 name
    // bytes left fails.
    if (length > kMaxRecordName || size - kRecordFixedBytes < length)
        return 0;
    const uint8_t* name = bytes + kRecordFixedBytes;
    // A zero byte inside the name would cut it short as a C string, so such a record is refused.
    if (std::memchr(name, 0, length) != nullptr)
        return 0;
    std::memcpy(record.name, name, length);
    record.name[length] = '\0';
    record.nameLength = length;
    return kRecordFixedBytes + length;
}

} // namespace ktf::sealed
