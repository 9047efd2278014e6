// Opens the chunks of a sealed file in order and checks that the stream ends exactly with its final
// chunk. Pure over memory: the caller hands the bytes after the header in, as they come.
#pragma once

#include "sealed_format.h"
#include "sealed_record.h"

#include <cstddef>
#include <cstdint>

namespace ktf::sealed {

// Receives what the reader has checked: the record once the first chunk has opened, then the content.
class PlainSink {
public:
    virtual ~PlainSink() = default;
    // false stops the reader (the output could not be made).
    virtual bool Named(const Record& record) = 0;
    virtual bool Put(const uint8_t* data, size_t size) = 0;
};

// Holds a chunk in both forms: keep it in static storage or on the heap.
class SealedReader {
public:
    enum class Status {
        Ok,
        WrongKeysOrDamaged, // the first chunk does not open: other keys, or a changed header or first chunk
        Damaged,            // a later chunk does not open, the stream is cut short or goes on after its end
        SinkFailed,         // the sink refused what it was given
    };

    SealedReader();
    ~SealedReader();
    SealedReader(const SealedReader&) = delete;
    SealedReader& operator=(const SealedReader&) = delete;

    // Starts reading a stream whose header (all kHeaderBytes) decoded as valid, under the derived key.
    void Begin(const uint8_t key[kKeyBytes], const uint8_t header[kHeaderBytes]);
    // Takes the next bytes; every chunk they complete is opened and handed on.
    Status Feed(const uint8_t* data, size_t size, PlainSink& sink);
    // The input has ended: opens a last, shorter chunk, and Ok only if the final chunk was reached.
    Status End(PlainSink& sink);

    bool Opened() const { return chunks_ > 0; } // the first chunk has opened
    bool Finished() const { return finished_; } // the final chunk has opened

private:
    Status OpenHeld(PlainSink& sink);
    Status Failure() const { return chunks_ == 0 ? Status::WrongKeysOrDamaged : Status::Damaged; }

    struct State;
    State* state_;
    uint8_t header_[kHeaderBytes] = {};
    uint64_t chunks_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    size_t held_ = 0;
    Record record_;
    uint8_t sealed_[kSealedChunkBytes];
    uint8_t plain_[kChunkBytes];
};

} // namespace ktf::sealed
