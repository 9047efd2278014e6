/*
 * Seals and opens whole streams in memory for the sealed level's tests. SealInMemory derives a key
 * from the test theory and keyword with a fresh random salt. It puts the writer's header bytes
 * first, then pushes a name record and the content through a sink that appends to the same vector.
 * OpenInMemory decodes that header and derives the key again from its cost and salt. It then feeds
 * the rest to a reader, stops at the first status that is not Ok, and calls End only if every feed
 * succeeded.
 */
#include "sealed_test_support.h"

#include "sealed_key.h"

#include <algorithm>
#include <memory>

namespace ktf_test {
namespace {

using namespace ktf::sealed;

// One object serves as both sink kinds: Put appends and never fails, and Named copies exactly
// nameLength bytes, so the name needs no terminator.
class VectorSink final : public SealedSink, public PlainSink {
public:
    explicit VectorSink(std::vector<uint8_t>& out) : out_(out) {}
    bool Put(const uint8_t* data, size_t size) override
    {
        out_.insert(out_.end(), data, data + size);
        return true;
    }
    bool Named(const Record& record) override
    {
        name.assign(record.name, record.nameLength);
        return true;
    }
    std::string name;

private:
    std::vector<uint8_t>& out_;
};

} // namespace

ktf::KeyText Key(const char* text)
{
    ktf::KeyText key;
    key.Assign(text);
    return key;
}

std::vector<uint8_t> SealInMemory(const std::string& name, const std::vector<uint8_t>& content, const Cost& cost,
                                  const char* keyword)
{
    uint8_t salt[kSaltBytes];
    uint8_t key[kKeyBytes];
    RandomBytes(salt, sizeof salt);
    // An empty vector is what a failed derivation gives back.
    if (!DeriveKey(Key(kSealTheory), Key(keyword), cost, salt, key))
        return {};
    const auto writer = std::make_unique<SealedWriter>();
    writer->Begin(key, cost, salt);
    // The header is copied first so that the sink's appends land after it, where the reader starts
    // reading at kHeaderBytes.
    std::vector<uint8_t> stream(writer->HeaderBytes(), writer->HeaderBytes() + kHeaderBytes);
    VectorSink sink(stream);
    uint8_t record[kMaxRecordBytes];
    const size_t recordSize = EncodeRecord(name.data(), name.size(), ktf::FileInfo{}, record);
    writer->Push(record, recordSize, sink);
    writer->Push(content.data(), content.size(), sink);
    writer->Finish(sink);
    return stream;
}

Opened OpenInMemory(const std::vector<uint8_t>& stream, size_t piece, const char* keyword)
{
    Opened opened;
    Header header;
    opened.headerValid = DecodeHeader(stream.data(), stream.size(), header) == HeaderCheck::Valid;
    if (!opened.headerValid)
        return opened;
    uint8_t key[kKeyBytes];
    if (!DeriveKey(Key(kSealTheory), Key(keyword), header.cost, header.salt, key))
        return opened;
    const auto reader = std::make_unique<SealedReader>();
    reader->Begin(key, stream.data());
    VectorSink sink(opened.content);
    size_t at = kHeaderBytes;
    // Piece 0 feeds the whole remainder at once; for example, a 100-byte stream after a 40-byte
    // header with piece 25 is fed as 25, 25 and 10 bytes.
    const size_t step = piece == 0 ? stream.size() : piece;
    while (at < stream.size() && opened.status == SealedReader::Status::Ok) {
        const size_t size = std::min(step, stream.size() - at);
        opened.status = reader->Feed(stream.data() + at, size, sink);
        at += size;
    }
    // A failed feed's status is kept as the result, and End is skipped; the name is copied
    // whatever the status.
    if (opened.status == SealedReader::Status::Ok)
        opened.status = reader->End(sink);
    opened.name = sink.name;
    return opened;
}

} // namespace ktf_test
