#include "decrypt.h"

#include "ktfengine.h"

#include <algorithm>
#include <cstring>

namespace ktf {

DecryptJob::DecryptJob(EngineState& engine, FileOps& files, PayloadTransform& transform)
    : engine_(engine), files_(files), transform_(transform), output_(files), passage_(files, output_)
{
}

int DecryptJob::Call(const char* path)
{
    if (path != nullptr && path[0] != '\0')
        return Start(path);
    if (status_ != KTF_JOB_RUNNING)
        return status_;
    if (running_)
        return Slice();
    status_ = KTF_JOB_REFUSED; // nothing to continue
    return status_;
}

int DecryptJob::Start(const char* path)
{
    // A job still running is dropped as if it had failed: nothing of it stays on disk.
    Abandon();
    status_ = KTF_JOB_RUNNING;
    engine_.processedBytes = 0;
    engine_.convertedName[0] = '\0';

    // The level comes from the extension; a path without one, or longer than the buffers, is refused.
    if (!RestoreCipherName(PlatformNameRules(), path, name_))
        return Fail(KTF_JOB_REFUSED);
    std::memcpy(sourcePath_, path, std::strlen(path) + 1); // fits: RestoreCipherName checked its length
    std::memcpy(engine_.convertedName, name_.restoredName, sizeof engine_.convertedName);

    sourceFile_ = files_.OpenRead(sourcePath_, source_);
    if (sourceFile_ == kNoFile)
        return Fail(KTF_JOB_SOURCE_UNREADABLE);
    const size_t outputLength = std::strlen(name_.outputPath);
    const int separator = LastSeparator(PlatformNameRules(), name_.outputPath, outputLength);
    if (!output_.Create(name_.outputPath, static_cast<size_t>(separator + 1), false))
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);

    transform_.Begin(engine_.theory.key, engine_.keyword, name_.level);
    engine_.theory.cursor = transform_.TheoryCursor();
    chunkSize_ = ChunkSizeFor(source_.size);
    bytesProcessed_ = 0;
    passage_.Attach(sourceFile_);
    running_ = true;
    return Slice();
}

int DecryptJob::Slice()
{
    int done = 0;
    while (done < chunkSize_) {
        const BlockPassage::Fill fill = passage_.Refill();
        if (fill == BlockPassage::Fill::ReadError)
            return Fail(KTF_JOB_SOURCE_UNREADABLE);
        if (fill == BlockPassage::Fill::WriteError)
            return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
        if (fill == BlockPassage::Fill::End) {
            engine_.theory.cursor = transform_.TheoryCursor();
            return Finish();
        }
        const auto size = std::min<size_t>(passage_.Available(), static_cast<size_t>(chunkSize_ - done));
        transform_.Decrypt(passage_.Data(), size);
        passage_.Take(size);
        done += static_cast<int>(size);
        bytesProcessed_ += static_cast<int64_t>(size);
    }
    engine_.theory.cursor = transform_.TheoryCursor();
    // One byte more than processed: a source that is a whole number of slices reports 100 on its last one.
    engine_.rate = ProgressRate(bytesProcessed_ + 1, source_.size);
    engine_.processedBytes = bytesProcessed_;
    return KTF_JOB_RUNNING;
}

int DecryptJob::Finish()
{
    if (!CompleteJobOutput(files_, sourceFile_, passage_, output_, source_, sourcePath_, engine_.eraseSource != 0))
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    engine_.rate = 100;
    engine_.processedBytes = bytesProcessed_;
    running_ = false;
    status_ = KTF_JOB_DONE;
    return KTF_JOB_DONE;
}

int DecryptJob::Fail(int code)
{
    Abandon();
    status_ = code;
    return code;
}

void DecryptJob::Abandon()
{
    if (sourceFile_ != kNoFile)
        files_.Close(sourceFile_);
    sourceFile_ = kNoFile;
    passage_.Attach(kNoFile);
    output_.Discard();
    running_ = false;
}

} // namespace ktf
