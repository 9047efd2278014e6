/*
 * Seals plaintext chunk by chunk with libsodium's XChaCha20-Poly1305 secretstream. Begin starts
 * the stream and encodes the header, whose bytes then serve as the additional data of every chunk.
 * Push fills plain_ and seals a full buffer only once more bytes arrive. Finish seals whatever is
 * held under the final tag. Begin must precede Push and Finish, since the stream state and header_
 * come from it.
 */
#include "sealed_writer.h"

#include "sealed_key.h"

#include <sodium.h>

#include <cstring>

// The format's sizes must equal the library's, or the chunk buffers and the header field would not
// match what the library writes.
static_assert(ktf::sealed::kStreamHeaderBytes == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(ktf::sealed::kTagBytes == crypto_secretstream_xchacha20poly1305_ABYTES);

namespace ktf::sealed {

struct SealedWriter::State {
    crypto_secretstream_xchacha20poly1305_state stream;
};

SealedWriter::SealedWriter() : state_(new State{}) {}

SealedWriter::~SealedWriter()
{
    Wipe(state_, sizeof *state_);
    delete state_;
    Wipe(plain_, sizeof plain_);
}

void SealedWriter::Begin(const uint8_t key[kKeyBytes], const Cost& cost, const uint8_t salt[kSaltBytes])
{
    Header header;
    header.cost = cost;
    std::memcpy(header.salt, salt, kSaltBytes);
    // init_push writes the stream header into header.streamHeader, so the header can only be
    // encoded after this call.
    crypto_secretstream_xchacha20poly1305_init_push(&state_->stream, header.streamHeader, key);
    EncodeHeader(header, header_);
    held_ = 0;
}

bool SealedWriter::Push(const uint8_t* data, size_t size, SealedSink& sink)
{
    while (size > 0) {
        // A full buffer is sealed only when more input is waiting. An input of exactly kChunkBytes
        // therefore stays held, and Finish seals it as the final chunk; an empty stream gives one
        // empty final chunk.
        if (held_ == kChunkBytes && !SealHeld(false, sink))
            return false;
        const size_t take = std::min(size, kChunkBytes - held_);
        std::memcpy(plain_ + held_, data, take);
        held_ += take;
        data += take;
        size -= take;
    }
    return true;
}

bool SealedWriter::Finish(SealedSink& sink)
{
    return SealHeld(true, sink);
}

bool SealedWriter::SealHeld(bool final, SealedSink& sink)
{
    const uint8_t tag =
        final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
    unsigned long long sealedSize = 0;
    crypto_secretstream_xchacha20poly1305_push(&state_->stream, sealed_, &sealedSize, plain_, held_, header_,
                                               kHeaderBytes, tag);
    // The buffer is emptied before the sink is called, so a failed Put still leaves nothing held.
    held_ = 0;
    return sink.Put(sealed_, static_cast<size_t>(sealedSize));
}

} // namespace ktf::sealed
