// Fuzzes the sealed reader. The first byte picks how the rest is used:
//   even: the rest is a sealed file, opened under fixed keys and fed in pieces of a size the byte also
//         picks; whatever it holds, the reader must not fail on it, and a stream it accepts must have
//         ended with its final chunk;
//   odd:  the rest is a record name length, a bit position and content, sealed under the fixed keys, one
//         bit flipped (unless the position is zero) and opened again: the untouched stream must give back
//         the name and content exactly, and a flipped bit must be refused.
#include "keys.h"
#include "sealed_format.h"
#include "sealed_key.h"
#include "sealed_reader.h"
#include "sealed_record.h"
#include "sealed_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace ktf::sealed;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Theory password "Ab3x", keyword "key1": the seed corpus is sealed under them.
const uint8_t* FixedKey(const Header& header)
{
    static uint8_t leastCostKey[kKeyBytes];
    static uint8_t otherKey[kKeyBytes] = {1, 2, 3};
    // Deriving at a file's own cost is cheap only at the least cost; others use a key that opens nothing.
    if (!(header.cost == kMinCost))
        return otherKey;
    ktf::KeyText theory, keyword;
    theory.Assign("Ab3x");
    keyword.Assign("key1");
    Check(DeriveKey(theory, keyword, header.cost, header.salt, leastCostKey));
    return leastCostKey;
}

class Collect final : public SealedSink, public PlainSink {
public:
    bool Put(const uint8_t* data, size_t size) override
    {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }
    bool Named(const Record& record) override
    {
        Check(record.nameLength <= kMaxRecordName && record.name[record.nameLength] == '\0');
        Check(std::memchr(record.name, 0, record.nameLength) == nullptr);
        name.assign(record.name, record.name + record.nameLength);
        ++named;
        return true;
    }
    std::vector<uint8_t> bytes;
    std::vector<char> name;
    int named = 0;
};

SealedReader::Status Open(const uint8_t* data, size_t size, size_t piece, Collect& out)
{
    Header header;
    if (DecodeHeader(data, size, header) != HeaderCheck::Valid)
        return SealedReader::Status::WrongKeysOrDamaged;
    const auto reader = std::make_unique<SealedReader>();
    reader->Begin(FixedKey(header), data);
    SealedReader::Status status = SealedReader::Status::Ok;
    for (size_t at = kHeaderBytes; at < size && status == SealedReader::Status::Ok;) {
        const size_t n = std::min(piece, size - at);
        status = reader->Feed(data + at, n, out);
        at += n;
    }
    if (status == SealedReader::Status::Ok)
        status = reader->End(out);
    Check(status != SealedReader::Status::Ok || (reader->Finished() && out.named == 1));
    Check(out.named <= 1);
    return status;
}

void OpenAsGiven(const uint8_t* data, size_t size, uint8_t choice)
{
    Collect out;
    const SealedReader::Status status = Open(data, size, 1 + choice * 997u, out);
    if (status == SealedReader::Status::Ok) {
        // Every chunk opened: the sizes add up.
        const size_t body = size - kHeaderBytes;
        const size_t chunks = body / kSealedChunkBytes + (body % kSealedChunkBytes != 0);
        Check(out.bytes.size() + kRecordFixedBytes + out.name.size() + chunks * kTagBytes == body);
    }
}

void SealFlipAndOpen(const uint8_t* data, size_t size)
{
    if (size < 4)
        return;
    const size_t nameLength = std::min<size_t>(data[0], size - 4);
    const size_t flipAt = static_cast<size_t>(data[1]) << 16 | static_cast<size_t>(data[2]) << 8 | data[3];
    const uint8_t* name = data + 4;
    const uint8_t* content = name + nameLength;
    const size_t contentSize = size - 4 - nameLength;

    Header header;
    header.cost = kMinCost;
    const uint8_t* key = FixedKey(header);
    const auto writer = std::make_unique<SealedWriter>();
    writer->Begin(key, kMinCost, header.salt);
    Collect sealed;
    sealed.bytes.assign(writer->HeaderBytes(), writer->HeaderBytes() + kHeaderBytes);
    uint8_t record[kMaxRecordBytes];
    const size_t recordSize = EncodeRecord(reinterpret_cast<const char*>(name), nameLength, ktf::FileInfo{}, record);
    Check(writer->Push(record, recordSize, sealed) && writer->Push(content, contentSize, sealed) &&
          writer->Finish(sealed));

    const bool flipped = flipAt != 0;
    if (flipped)
        sealed.bytes[flipAt / 8 % sealed.bytes.size()] ^= static_cast<uint8_t>(1u << (flipAt % 8));
    Collect out;
    const SealedReader::Status status = Open(sealed.bytes.data(), sealed.bytes.size(), kSealedChunkBytes, out);
    if (flipped) {
        Check(status != SealedReader::Status::Ok);
        return;
    }
    const bool nameHasZero = std::memchr(name, 0, nameLength) != nullptr;
    Check(status == (nameHasZero ? SealedReader::Status::Damaged : SealedReader::Status::Ok));
    if (!nameHasZero) {
        Check(out.name.size() == nameLength &&
              (nameLength == 0 || std::memcmp(out.name.data(), name, nameLength) == 0));
        Check(out.bytes.size() == contentSize && std::equal(out.bytes.begin(), out.bytes.end(), content));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || !CryptoReady())
        return 0;
    if (data[0] % 2 == 0)
        OpenAsGiven(data + 1, size - 1, data[0]);
    else
        SealFlipAndOpen(data + 1, size - 1);
    return 0;
}
