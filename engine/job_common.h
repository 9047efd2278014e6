// What the encryption and decryption jobs share: the slice size and progress rules and the payload slice.
#pragma once

#include "files/block_passage.h"
#include "format.h"
#include "keys.h"

#include <cstddef>
#include <cstdint>

namespace ktf {

struct JobRules;

// Payload bytes per call by source size: more than 10,000,000 -> 10000; 100,000 or fewer -> 1000;
// otherwise 5000.
int ChunkSizeFor(int64_t sourceSize);
// The rules' slice size where they set one, else ChunkSizeFor.
int SliceBytes(const JobRules& rules, int64_t sourceSize);

// done * 100 / total, rounded toward zero and kept within 0..100 (100 when total is not positive).
int ProgressRate(int64_t done, int64_t total);

// How a payload slice ended: at the slice size or the end of the source (or a failure), after carried bytes.
struct SliceEnd {
    BlockPassage::Stop stop;
    size_t carried;
};

// One payload slice of a job: carries up to chunkSize source bytes through the transform's direction
// (&PayloadTransform::Encrypt or ::Decrypt) onto the output and adds them to bytesDone. Unless a read or
// write failed, the theory cursor is left where the byte-at-a-time ways would have left it.
SliceEnd CarryPayloadSlice(BlockPassage& passage, PayloadTransform& transform,
                           void (PayloadTransform::*direction)(uint8_t*, size_t), int chunkSize, int64_t& bytesDone,
                           TheoryPassword& theory);

// The job result of a slice that stopped on a failure (source unreadable, output unwritable), else 0.
int SliceFailure(BlockPassage::Stop stop);

} // namespace ktf
