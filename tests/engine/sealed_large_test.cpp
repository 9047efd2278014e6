// A sealed stream past 4 GiB, sealed and opened chunk by chunk in memory: the chunk counter and the
// content count go past 32 bits, and the stream still ends exactly at its final chunk.
#include "sealed_key.h"
#include "sealed_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace ktf_test {
namespace {

using namespace ktf::sealed;

// Hands every sealed chunk straight to the reader.
class Relay final : public SealedSink {
public:
    Relay(SealedReader& reader, PlainSink& plain) : reader_(reader), plain_(plain) {}
    bool Put(const uint8_t* data, size_t size) override
    {
        return reader_.Feed(data, size, plain_) == SealedReader::Status::Ok;
    }

private:
    SealedReader& reader_;
    PlainSink& plain_;
};

class Counter final : public PlainSink {
public:
    bool Named(const Record& record) override { return record.nameLength == 3; }
    bool Put(const uint8_t* data, size_t size) override
    {
        for (size_t i = 0; i < size; ++i)
            mismatches += data[i] != static_cast<uint8_t>(bytes + i);
        bytes += size;
        return true;
    }
    uint64_t bytes = 0;
    uint64_t mismatches = 0;
};

TEST(SealedLarge, AStreamPastFourGibibytesOpensExactly)
{
    const uint64_t size = (uint64_t{1} << 32) + kChunkBytes + 12345;
    uint8_t salt[kSaltBytes] = {};
    uint8_t key[kKeyBytes];
    ASSERT_TRUE(DeriveKey(Key(kSealTheory), Key(kSealKeyword), kTestCost, salt, key));
    const auto writer = std::make_unique<SealedWriter>();
    const auto reader = std::make_unique<SealedReader>();
    writer->Begin(key, kTestCost, salt);
    reader->Begin(key, writer->HeaderBytes());
    Counter counter;
    Relay relay(*reader, counter);

    uint8_t record[kMaxRecordBytes];
    ASSERT_TRUE(writer->Push(record, EncodeRecord("big", 3, ktf::FileInfo{}, record), relay));
    std::vector<uint8_t> block(1 << 20);
    for (uint64_t done = 0; done < size;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), size - done));
        for (size_t i = 0; i < n; ++i)
            block[i] = static_cast<uint8_t>(done + i);
        ASSERT_TRUE(writer->Push(block.data(), n, relay));
        done += n;
    }
    ASSERT_TRUE(writer->Finish(relay));
    EXPECT_EQ(reader->End(counter), SealedReader::Status::Ok);
    EXPECT_EQ(counter.bytes, size);
    EXPECT_EQ(counter.mismatches, 0u);
}

} // namespace
} // namespace ktf_test
