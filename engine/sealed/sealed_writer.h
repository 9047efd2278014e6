// Seals a stream of plaintext into the chunks of a sealed file. Pure over memory: the caller hands the
// plaintext in and writes the header and the sealed chunks the sink receives.
#pragma once

#include "sealed_format.h"

#include <cstddef>
#include <cstdint>

namespace ktf::sealed {

// Receives the sealed chunks in order; false stops the writer (a write failed).
class SealedSink {
public:
    virtual ~SealedSink() = default;
    virtual bool Put(const uint8_t* data, size_t size) = 0;
};

// A chunk is sealed only once a byte after it is known, so that the last one, whatever its size, carries
// the final tag. Holds two chunk buffers: keep it in static storage or on the heap.
class SealedWriter {
public:
    SealedWriter();
    ~SealedWriter();
    SealedWriter(const SealedWriter&) = delete;
    SealedWriter& operator=(const SealedWriter&) = delete;

    // Starts a stream under key (from DeriveKey with this cost and salt) and builds its header.
    void Begin(const uint8_t key[kKeyBytes], const Cost& cost, const uint8_t salt[kSaltBytes]);
    // The header, to be written before the first chunk.
    const uint8_t* HeaderBytes() const { return header_; }

    // Adds plaintext; every chunk completed by it and followed by more goes to sink.
    bool Push(const uint8_t* data, size_t size, SealedSink& sink);
    // Seals what is held as the final chunk. The stream is over afterwards.
    bool Finish(SealedSink& sink);

private:
    bool SealHeld(bool final, SealedSink& sink);

    struct State;
    State* state_; // the library's stream state, kept out of this header
    uint8_t header_[kHeaderBytes] = {};
    size_t held_ = 0;
    uint8_t plain_[kChunkBytes];
    uint8_t sealed_[kSealedChunkBytes];
};

} // namespace ktf::sealed
