/*
 * Decrypts a sealed stream chunk by chunk with libsodium's secretstream. Begin keeps the header as
 * additional data and starts the pull state. Feed gathers bytes into sealed_ until a whole
 * kSealedChunkBytes chunk is held; OpenHeld then decrypts it and hands the first chunk's record,
 * then the content, to the sink. End opens whatever partial chunk remains. Any failure sets
 * failed_, after which Feed and End return Failure() at once until Begin clears it.
 */
#include "sealed_reader.h"

#include "sealed_key.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace ktf::sealed {

struct SealedReader::State {
    crypto_secretstream_xchacha20poly1305_state stream;
};

SealedReader::SealedReader() : state_(new State{}) {}

SealedReader::~SealedReader()
{
    // The stream state and the last plaintext are wiped before release.
    Wipe(state_, sizeof *state_);
    delete state_;
    Wipe(plain_, sizeof plain_);
}

void SealedReader::Begin(const uint8_t key[kKeyBytes], const uint8_t header[kHeaderBytes])
{
    std::memcpy(header_, header, kHeaderBytes);
    Header fields;
    // The result is not checked: Begin's precondition is a header that already decoded as valid,
    // and only its stream header is used here.
    DecodeHeader(header, kHeaderBytes, fields);
    // Never fails for a header of the right size: the stream header is only stored.
    crypto_secretstream_xchacha20poly1305_init_pull(&state_->stream, fields.streamHeader, key);
    chunks_ = 0;
    finished_ = false;
    failed_ = false;
    held_ = 0;
}

SealedReader::Status SealedReader::Feed(const uint8_t* data, size_t size, PlainSink& sink)
{
    if (failed_)
        return Failure();
    while (size > 0) {
        // Anything after the final chunk was added to the file.
        if (finished_) {
            failed_ = true;
            return Status::Damaged;
        }
        // A chunk may arrive across several Feed calls: with 100 bytes held, take is at most 65553
        // - 100 = 65453, and the rest of the data starts the next chunk.
        const size_t take = std::min(size, kSealedChunkBytes - held_);
        std::memcpy(sealed_ + held_, data, take);
        held_ += take;
        data += take;
        size -= take;
        // A whole chunk is opened at once even when it is the final one; End then finds finished_
        // set and returns Ok.
        if (held_ == kSealedChunkBytes) {
            if (const Status status = OpenHeld(sink); status != Status::Ok)
                return status;
        }
    }
    return Status::Ok;
}

SealedReader::Status SealedReader::End(PlainSink& sink)
{
    if (failed_)
        return Failure();
    if (finished_)
        return Status::Ok;
    // Cut at a chunk boundary: the final chunk is missing.
    if (held_ == 0) {
        failed_ = true;
        return Failure();
    }
    const Status status = OpenHeld(sink);
    if (status == Status::Ok && !finished_) {
        // A shorter chunk is always the last one and must say so.
        failed_ = true;
        return Status::Damaged;
    }
    return status;
}

SealedReader::Status SealedReader::OpenHeld(PlainSink& sink)
{
    const size_t sealedSize = held_;
    held_ = 0;
    unsigned long long plainSize = 0;
    uint8_t tag = 0;
    // A chunk shorter than the tag fails like a wrong key. Because the header is the additional
    // data, any changed header byte also fails here. Tags other than MESSAGE and FINAL, such as
    // PUSH or REKEY, are refused.
    if (sealedSize < kTagBytes ||
        crypto_secretstream_xchacha20poly1305_pull(&state_->stream, plain_, &plainSize, &tag, sealed_, sealedSize,
                                                   header_, kHeaderBytes) != 0 ||
        (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE &&
         tag != crypto_secretstream_xchacha20poly1305_TAG_FINAL)) {
        failed_ = true;
        return Failure();
    }
    const bool final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
    // Only the final chunk may be shorter than a whole one.
    if (!final && sealedSize != kSealedChunkBytes) {
        failed_ = true;
        return Status::Damaged;
    }
    size_t skip = 0;
    // Only the first chunk starts with the record, and skip is its size: an eight-byte name gives
    // 26 + 8 = 34 bytes withheld from Put.
    if (chunks_ == 0) {
        skip = DecodeRecord(plain_, static_cast<size_t>(plainSize), record_);
        if (skip == 0) {
            failed_ = true;
            return Status::Damaged;
        }
    }
    // chunks_ is counted before the sink calls, so after a sink failure on the first chunk, later
    // calls report Damaged through Failure(), not wrong keys.
    ++chunks_;
    finished_ = final;
    // Named is called once, for the first chunk, before that chunk's content goes to Put.
    if ((chunks_ == 1 && !sink.Named(record_)) || !sink.Put(plain_ + skip, static_cast<size_t>(plainSize) - skip)) {
        failed_ = true;
        return Status::SinkFailed;
    }
    return Status::Ok;
}

} // namespace ktf::sealed
