#include "decrypt.h"

#include "ktfengine.h"

#include <cstring>

namespace ktf {

DecryptJob::DecryptJob(EngineState& engine, FileOps& files, PayloadTransform& transform, JobRules rules)
    : engine_(engine), transform_(transform), files_(files, rules)
{
}

int DecryptJob::Call(const char* path)
{
    return Call(path, nullptr);
}

int DecryptJob::Call(const char* path, const char* outputPath)
{
    if (path != nullptr && path[0] != '\0')
        return Start(path, outputPath);
    if (status_ != KTF_JOB_RUNNING)
        return status_;
    if (running_)
        return Slice();
    status_ = KTF_JOB_REFUSED; // nothing to continue
    return status_;
}

int DecryptJob::Start(const char* path, const char* outputPath)
{
    // A job still running is dropped as if it had failed: nothing of it stays on disk.
    Abandon();
    status_ = KTF_JOB_RUNNING;
    engine_.processedBytes = 0;
    engine_.convertedName[0] = '\0';

    // The level comes from the extension; a path without one, or longer than the buffers, is refused.
    if (!RestoreCipherName(PlatformNameRules(), engine_.nameStep, path, name_, files_.Rules().maxPathBytes))
        return Fail(KTF_JOB_REFUSED);
    std::memcpy(engine_.convertedName, name_.restoredName, sizeof engine_.convertedName);

    const char* output = outputPath != nullptr && outputPath[0] != '\0' ? outputPath : name_.outputPath;
    const size_t outputLength = BoundedLength(output, kMaxFilePathBytes);
    const int separator = LastSeparator(PlatformNameRules(), output, outputLength);
    if (const int failure = files_.Open(path, output, static_cast<size_t>(separator + 1), false))
        return Fail(failure);

    transform_.Begin(engine_.theory.key, engine_.keyword, name_.level);
    engine_.theory.cursor = transform_.TheoryCursor();
    chunkSize_ = SliceBytes(files_.Rules(), files_.Source().size);
    bytesProcessed_ = 0;
    files_.CarrySource();
    running_ = true;
    return Slice();
}

int DecryptJob::Slice()
{
    const SliceEnd slice = CarryPayloadSlice(files_.Passage(), transform_, &PayloadTransform::Decrypt, chunkSize_,
                                             bytesProcessed_, engine_.theory);
    if (const int failure = SliceFailure(slice.stop))
        return Fail(failure);
    if (slice.stop == BlockPassage::Stop::End)
        return Finish();
    // One byte more than processed: a source that is a whole number of slices reports 100 on its last one.
    engine_.rate = ProgressRate(bytesProcessed_ + 1, files_.Source().size);
    engine_.processedBytes = bytesProcessed_;
    return KTF_JOB_RUNNING;
}

int DecryptJob::Finish()
{
    const int result = files_.Complete(engine_.eraseSource != 0);
    if (result == KTF_JOB_OUTPUT_UNWRITABLE)
        return Fail(result);
    engine_.rate = 100;
    engine_.processedBytes = bytesProcessed_;
    running_ = false;
    status_ = result;
    return result;
}

int DecryptJob::Fail(int code)
{
    Abandon();
    status_ = code;
    return code;
}

void DecryptJob::Abandon()
{
    files_.Abandon();
    if (running_ && status_ == KTF_JOB_RUNNING)
        status_ = KTF_JOB_REFUSED;
    running_ = false;
}

} // namespace ktf
