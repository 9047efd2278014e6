/*
 * Holds the rules shared by the encryption and decryption jobs: how many payload bytes one call
 * carries, the progress percentage, and one payload slice. That slice moves source bytes through
 * the transform onto the output and keeps the theory cursor in step.
 */
#include "job_common.h"

#include "job_files.h"

#include "ktfengine.h"

namespace ktf {

int ChunkSizeFor(int64_t sourceSize)
{
    // Edge cases: exactly 10,000,000 bytes gives 5000, exactly 100,000 gives 1000, and 100,001
    // gives 5000.
    if (sourceSize > 10000000)
        return 10000;
    if (sourceSize <= 100000)
        return 1000;
    return 5000;
}

int SliceBytes(const JobRules& rules, int64_t sourceSize)
{
    // A slice size of zero or less falls back to the size-based rule.
    return rules.sliceBytes > 0 ? rules.sliceBytes : ChunkSizeFor(sourceSize);
}

int ProgressRate(int64_t done, int64_t total)
{
    // An empty source reports 100 at once. Example: 1 of 3 bytes gives 33, since the division
    // truncates.
    if (total <= 0 || done >= total)
        return 100;
    if (done <= 0)
        return 0;
    // done < total: the product stays in range for any size a file system holds (below 2^56 bytes).
    return static_cast<int>(done * 100 / total);
}

SliceEnd CarryPayloadSlice(BlockPassage& passage, PayloadTransform& transform,
                           void (PayloadTransform::*direction)(uint8_t*, size_t), int chunkSize, int64_t& bytesDone,
                           TheoryPassword& theory)
{
    SliceEnd end{};
    end.stop = passage.Carry(static_cast<size_t>(chunkSize), end.carried,
                             [&](uint8_t* data, size_t size) { (transform.*direction)(data, size); });
    bytesDone += static_cast<int64_t>(end.carried);
    // A stop at the slice limit or at the end counts as success. Only then is the cursor copied
    // from the transform.
    if (SliceFailure(end.stop) == 0)
        theory.cursor = transform.TheoryCursor();
    return end;
}

int SliceFailure(BlockPassage::Stop stop)
{
    switch (stop) {
    case BlockPassage::Stop::ReadError:
        return KTF_JOB_SOURCE_UNREADABLE;
    case BlockPassage::Stop::WriteError:
        return KTF_JOB_OUTPUT_UNWRITABLE;
    case BlockPassage::Stop::Limit:
    case BlockPassage::Stop::End:
        break;
    }
    return 0;
}

} // namespace ktf
