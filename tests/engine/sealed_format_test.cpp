// The sealed level's layout and stream, in memory: what a header may ask, how the restored name is chosen,
// and that chunks open the same however the bytes arrive.
#include "names.h"
#include "restored_name.h"
#include "sealed_test_support.h"
#include "sealed_trailer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ktf_test {
namespace {

using namespace ktf::sealed;

// Deterministic bytes, each the low 8 bits of i * 7 + i / 251; the i / 251 term shifts the run
// once every 251 bytes, so byte 256 is 1 while byte 0 is 0, and the pattern does not repeat every
// 256 bytes.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

TEST(SealedTrailer, LocatesTheSealedPartOnlyWhenItFillsTheFileBetweenProgramAndTrailer)
{
    // kFile is the one file size these parts fill exactly: 1000 program bytes, 5000 sealed bytes
    // and the trailer; the refused cases below are measured against it.
    constexpr uint64_t kProgram = 1000, kSealed = 5000, kFile = kProgram + kSealed + kTrailerBytes;
    uint8_t bytes[kTrailerBytes];
    EncodeTrailer({kProgram, kSealed}, bytes);
    Trailer read;
    ASSERT_TRUE(DecodeTrailer(bytes, sizeof bytes, kFile, read));
    EXPECT_EQ(read.sealedOffset, kProgram);
    EXPECT_EQ(read.sealedBytes, kSealed);

    // Every case must fail to decode. The first two and the last pair the true parts with a wrong
    // file size. The other three keep offset + size + trailer equal to kFile (the wrap case only
    // modulo 2^64), so only where the sealed part lies can refuse them.
    struct Case {
        const char* what;
        Trailer trailer;
        uint64_t fileSize;
    };
    // clang-format off
    const Case cases[] = {
        {"file longer than the parts",  {kProgram, kSealed},        kFile + 1},
        {"file shorter than the parts", {kProgram, kSealed},        kFile - 1},
        {"no program before it",        {0, kSealed + kProgram},    kFile},
        {"sealed part under a header",  {kFile - kTrailerBytes - 10, 10}, kFile},
        {"offset wraps around",         {~uint64_t{0}, kSealed + kProgram + 1}, kFile},
        {"file shorter than a trailer", {kProgram, kSealed},        kTrailerBytes - 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        // In the wrap case ~0 + 6001 overflows to 6000, which is kProgram + kSealed, so an
        // unchecked 64-bit sum would place the parts exactly; the decoder must refuse it anyway.
        EncodeTrailer(c.trailer, bytes);
        EXPECT_FALSE(DecodeTrailer(bytes, sizeof bytes, c.fileSize, read)) << c.what;
    }
    EncodeTrailer({kProgram, kSealed}, bytes);
    // Byte 7 is taken here as the trailer's version byte; the trailer is freshly encoded first, so
    // the version is its only difference.
    bytes[7] = kTrailerVersion + 1;
    EXPECT_FALSE(DecodeTrailer(bytes, sizeof bytes, kFile, read)) << "another trailer version";
    EncodeTrailer({kProgram, kSealed}, bytes);
    // Re-encoded again, so that flipping the low bit of byte 0 is the only change, and that alone
    // must fail the magic check.
    bytes[0] ^= 1;
    EXPECT_FALSE(DecodeTrailer(bytes, sizeof bytes, kFile, read)) << "another magic";
}

TEST(SealedHeader, CostsOutsideTheLimitsAndOtherFilesAreRefusedBeforeAnyWork)
{
    Header header;
    header.cost = kDefaultCost;
    uint8_t bytes[kHeaderBytes];
    EncodeHeader(header, bytes);
    Header read;
    // ASSERT rather than EXPECT, because the cases below reuse header and mean nothing unless the
    // default cost round-trips.
    ASSERT_EQ(DecodeHeader(bytes, sizeof bytes, read), HeaderCheck::Valid);
    EXPECT_EQ(read.cost, kDefaultCost);

    // Costs are written {opsLimit, memKiB}. kMinCost and kMaxCost themselves are Valid, so both
    // limits are inclusive. One pass past kMaxCost and one KiB below kMinCost are refused, as are
    // zero passes and 0xFFFFFFFF KiB.
    struct Case {
        const char* what;
        Cost cost;
        HeaderCheck expected;
    };
    // clang-format off
    const Case cases[] = {
        {"least cost", kMinCost, HeaderCheck::Valid},
        {"greatest cost", kMaxCost, HeaderCheck::Valid},
        {"no passes", {0, 65536}, HeaderCheck::CostOutOfLimits},
        {"too many passes", {kMaxCost.opsLimit + 1, 65536}, HeaderCheck::CostOutOfLimits},
        {"too little memory", {3, kMinCost.memKiB - 1}, HeaderCheck::CostOutOfLimits},
        {"4 TiB of memory", {3, 0xFFFFFFFFu}, HeaderCheck::CostOutOfLimits},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Only the cost changes from case to case; the rest of the header stays as encoded from
        // the default.
        header.cost = c.cost;
        EncodeHeader(header, bytes);
        EXPECT_EQ(DecodeHeader(bytes, sizeof bytes, read), c.expected) << c.what;
    }

    // Back to a valid cost, so the checks below fail on version, length and magic alone.
    header.cost = kDefaultCost;
    EncodeHeader(header, bytes);
    bytes[8] = 2;
    EXPECT_EQ(DecodeHeader(bytes, sizeof bytes, read), HeaderCheck::UnknownVersion);
    // The version byte still holds 2 here, yet a buffer one byte short gives NotSealed, so the
    // length is checked before the version.
    EXPECT_EQ(DecodeHeader(bytes, kHeaderBytes - 1, read), HeaderCheck::NotSealed) << "cut short";
    // Version 2 is still in place, yet a changed first byte gives NotSealed rather than
    // UnknownVersion, so the magic decides before the version.
    bytes[0] = 'k';
    EXPECT_EQ(DecodeHeader(bytes, sizeof bytes, read), HeaderCheck::NotSealed);
}

TEST(SealedRecord, CarriesNameAndTimesAndRefusesWhatNoWriterMakes)
{
    ktf::FileInfo times;
    // A negative seconds value and the greatest valid nanosecond count, both of which must come
    // back unchanged.
    times.lastAccess = {-5, 999999999};
    times.lastWrite = {1700000000, 123456789};
    uint8_t bytes[kMaxRecordBytes];
    // The name is passed as 5 bytes, two of them above 0x7F, and no terminator is counted.
    const size_t size = EncodeRecord("n\xC3\xA4me", 5, times, bytes);
    // The record takes its fixed part plus exactly the name's bytes, here kRecordFixedBytes + 5.
    ASSERT_EQ(size, kRecordFixedBytes + 5);
    Record record;
    // DecodeRecord returns the number of bytes it consumed; each refusal below returns 0.
    ASSERT_EQ(DecodeRecord(bytes, size, record), size);
    EXPECT_STREQ(record.name, "n\xC3\xA4me");
    EXPECT_EQ(record.lastAccess, times.lastAccess);
    EXPECT_EQ(record.lastWrite, times.lastWrite);

    EXPECT_EQ(DecodeRecord(bytes, size - 1, record), 0u) << "name cut";
    uint8_t zeroInName[kMaxRecordBytes];
    std::memcpy(zeroInName, bytes, size);
    // The name begins right after the fixed part, so this makes its second byte zero while the
    // stated length stays 5.
    zeroInName[kRecordFixedBytes + 1] = 0;
    EXPECT_EQ(DecodeRecord(zeroInName, size, record), 0u) << "zero byte in the name";
    uint8_t badNanos[kMaxRecordBytes];
    std::memcpy(badNanos, bytes, size);
    // Every other byte stays as encoded, so only the nanosecond range check can refuse this copy.
    badNanos[23] = 0x7F; // last-write nanoseconds far past a second
    EXPECT_EQ(DecodeRecord(badNanos, size, record), 0u) << "nanoseconds out of range";
}

TEST(SealedNames, ARestoredNameMustBePlainElseTheOwnNameGivesIt)
{
    // Fallback, traced: a refused record name gives the sealed path less ".KT4" or ".KT4.exe", so
    // "/d/Zq1.KT4" gives "/d/Zq1". When nothing is left before ".KT4", or there is no ".KT4",
    // ".out" is appended to the whole own name instead.
    struct Case {
        const char* sealedPath;
        std::string recordName;
        const char* expected; // the output path
        RestoredFrom from;
    };
    // clang-format off
    const Case cases[] = {
        {"/d/Zq1.KT4", "report.txt", "/d/report.txt", RestoredFrom::Record},
        {"Zq1.KT4", "report.txt", "report.txt", RestoredFrom::Record},
        {"/d/Zq1.KT4", "../escape", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", "a/b", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", "..", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", ".", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", "", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", "tab\there", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", "esc\x1b[2J", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", "del\x7f", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", "Zq1.KT4", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", std::string(300, 'a'), "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4.exe", "../x", "/d/Zq1", RestoredFrom::OwnName},
        {"/d/Zq1.KT4", "ends in a dot.", "/d/ends in a dot.", RestoredFrom::Record},
        {"/d/.KT4", "../x", "/d/.KT4.out", RestoredFrom::OwnNameOut},
        {"/d/renamed", "a/b", "/d/renamed.out", RestoredFrom::OwnNameOut},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The record name goes in as pointer and length, so the empty name and the 300-byte one
        // are judged by their exact size, not by a terminator.
        const OutputName out =
            ChooseOutputName(ktf::PosixNameRules(), c.sealedPath, c.recordName.data(), c.recordName.size());
        // Apart from separators, dot names and control bytes, a name equal to the sealed file's
        // own name is also refused; the sealed path's directory, or the lack of one, is kept in
        // front.
        EXPECT_STREQ(out.path, c.expected) << c.recordName;
        EXPECT_EQ(out.from, c.from) << c.recordName;
    }
    // Windows separators are separators there, and it would store a name without its trailing dots and
    // spaces, so that the file written would not be the one named.
    for (const std::string name : {"a\\b", "c:x", "report.", "report "}) {
        // The fallback strips ".KT4" from a backslash path the same way, so each of these names
        // gives C:\d\Zq1.
        const OutputName windows =
            ChooseOutputName(ktf::SingleByteWindowsNameRules(), "C:\\d\\Zq1.KT4", name.data(), name.size());
        EXPECT_STREQ(windows.path, "C:\\d\\Zq1") << name;
    }
}

TEST(SealedStream, OpensTheSameWhateverPiecesTheBytesArriveIn)
{
    // Two full chunks plus 300 bytes of content, with the record in front, so the plaintext runs
    // past two chunks.
    const std::vector<uint8_t> content = Pattern(2 * kChunkBytes + 300);
    const std::vector<uint8_t> stream = SealInMemory("report.txt", content);
    for (size_t piece :
         {size_t{0}, size_t{1}, kTagBytes, kSealedChunkBytes - 1, kSealedChunkBytes, kSealedChunkBytes + 1}) {
        // Piece sizes include one byte, one tag, and just below, at and above one sealed chunk, so
        // feed boundaries fall at many different places relative to tags and chunks.
        const Opened opened = OpenInMemory(stream, piece);
        ASSERT_EQ(opened.status, SealedReader::Status::Ok) << piece;
        EXPECT_EQ(opened.name, "report.txt");
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing both whole vectors.
        EXPECT_TRUE(opened.content == content) << piece;
    }
}

TEST(SealedStream, TheFinalTagEndsTheStreamWhereverTheChunksEnd)
{
    // Record and content filling the first chunk exactly, one byte short of it and one byte past it.
    const size_t record = kRecordFixedBytes + 1;
    // With the 1-byte name "r", a size of kChunkBytes - record makes the record and content fill
    // the first chunk exactly; one byte less leaves the chunk short, and one byte more starts a
    // second chunk.
    for (size_t size : {kChunkBytes - record - 1, kChunkBytes - record, kChunkBytes - record + 1}) {
        const std::vector<uint8_t> content = Pattern(size);
        std::vector<uint8_t> stream = SealInMemory("r", content);
        // The chunk count is the ceiling of plaintext over kChunkBytes. An exact fill gives
        // (kChunkBytes + kChunkBytes - 1) / kChunkBytes = 1, so no empty final chunk is added; one
        // byte more gives 2.
        const size_t chunks = (record + size + kChunkBytes - 1) / kChunkBytes;
        EXPECT_EQ(stream.size(), kHeaderBytes + record + size + chunks * kTagBytes) << size;
        EXPECT_TRUE(OpenInMemory(stream).content == content) << size;
        // Without its last chunk the stream ends at a boundary and is refused.
        if (chunks > 1) {
            // Only the header and the whole first sealed chunk are kept. That chunk is intact, so
            // the refusal comes from the stream stopping before its final chunk, not from a torn
            // chunk.
            stream.resize(kHeaderBytes + kSealedChunkBytes);
            EXPECT_EQ(OpenInMemory(stream).status, SealedReader::Status::Damaged) << size;
        }
    }
}

} // namespace
} // namespace ktf_test
