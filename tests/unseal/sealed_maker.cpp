/*
 * Produces sealed data and self-extracting files for tests from the sealed:: key, record, writer
 * and trailer code. SealBytes derives a key from the two passwords and a fresh random salt, then
 * has a SealedWriter put the header, one record with the inner name and times, and the content
 * into a byte vector. WriteSelfExtracting appends that data and a trailer holding both sizes to a
 * receiver program. FirstChunkOffset gives where the first chunk starts in such a file.
 */
#include "sealed_maker.h"

#include "sealed_format.h"
#include "sealed_key.h"
#include "sealed_record.h"
#include "sealed_trailer.h"
#include "sealed_writer.h"
#include "test_files.h"

#include <memory>
#include <stdexcept>

namespace ktf::unseal::test {

namespace fs = std::filesystem;

namespace {

// Appends each chunk to a vector it holds by reference, so the vector must outlive the sink; Put
// always succeeds.
class VectorSink final : public sealed::SealedSink {
public:
    explicit VectorSink(std::vector<uint8_t>& out) : out_(out) {}
    bool Put(const uint8_t* data, size_t size) override
    {
        out_.insert(out_.end(), data, data + size);
        return true;
    }

private:
    std::vector<uint8_t>& out_;
};

KeyText KeyOf(const char* text)
{
    KeyText key;
    key.Assign(text);
    return key;
}

} // namespace

std::vector<uint8_t> SealBytes(const std::vector<uint8_t>& content, const std::string& innerName, const char* theory,
                               const char* keyword, int64_t lastWriteNanos)
{
    // Checked first, since the random salt and key derivation below need the crypto library
    // started.
    if (!sealed::CryptoReady())
        throw std::runtime_error("libsodium cannot start");
    // The same cost and salt go to DeriveKey and Begin.
    const sealed::Cost cost{kTestPasses, kTestKiB};
    uint8_t salt[sealed::kSaltBytes];
    // A fresh salt on each call, so equal inputs give different sealed bytes.
    sealed::RandomBytes(salt, sizeof salt);
    uint8_t key[sealed::kKeyBytes];
    if (!sealed::DeriveKey(KeyOf(theory), KeyOf(keyword), cost, salt, key))
        throw std::runtime_error("no key");
    auto writer = std::make_unique<sealed::SealedWriter>();
    writer->Begin(key, cost, salt);

    FileInfo times;
    // 1104537600123456789 splits into 1104537600 s and 123456789 ns; the access time is set to the
    // same value.
    times.lastWrite.seconds = lastWriteNanos / 1000000000;
    times.lastWrite.nanoseconds = static_cast<int32_t>(lastWriteNanos % 1000000000);
    times.lastAccess = times.lastWrite;
    uint8_t record[sealed::kMaxRecordBytes];
    const size_t recordBytes = sealed::EncodeRecord(innerName.data(), innerName.size(), times, record);
    if (recordBytes == 0)
        throw std::runtime_error("the name does not fit a record");

    // The output starts with the header Begin produced; the pushes then append the record before
    // the content, and Finish ends the data.
    std::vector<uint8_t> out(writer->HeaderBytes(), writer->HeaderBytes() + sealed::kHeaderBytes);
    VectorSink sink(out);
    if (!writer->Push(record, recordBytes, sink) || !writer->Push(content.data(), content.size(), sink) ||
        !writer->Finish(sink))
        throw std::runtime_error("sealing failed");
    return out;
}

void WriteSelfExtracting(const fs::path& path, const std::vector<uint8_t>& program, const std::vector<uint8_t>& sealed)
{
    std::vector<uint8_t> bytes = program;
    bytes.insert(bytes.end(), sealed.begin(), sealed.end());
    uint8_t trailer[sealed::kTrailerBytes];
    // The trailer at the very end records the program size and the sealed size.
    sealed::EncodeTrailer({program.size(), sealed.size()}, trailer);
    bytes.insert(bytes.end(), trailer, trailer + sizeof trailer);
    ktf_test::WriteBytes(path, bytes);
    // owner_all replaces every permission bit with 0700, so the owner can run the file.
    fs::permissions(path, fs::perms::owner_all);
}

size_t FirstChunkOffset(size_t programBytes)
{
    // The first chunk follows the program bytes and the fixed-size header directly.
    return programBytes + sealed::kHeaderBytes;
}

} // namespace ktf::unseal::test
