#include "encrypt.h"

#include "ktfengine.h"

#include <algorithm>
#include <cstring>

namespace ktf {
namespace {

// Stub bytes are copied until the byte at the next positive multiple of this index: bytes 0 to 1000 in
// the first call, 1001 to 2000 in the next, and so on.
constexpr int64_t kStubSliceBytes = 1000;

} // namespace

EncryptJob::EncryptJob(EngineState& engine, FileOps& files, PayloadTransform& transform, const char* stubPath)
    : engine_(engine), files_(files), transform_(transform), stubPath_(stubPath), output_(files),
      passage_(files, output_)
{
}

int EncryptJob::Call(const char* path)
{
    if (path != nullptr && path[0] != '\0')
        return Start(path);
    if (status_ != KTF_JOB_RUNNING)
        return status_;
    if (!started_) {
        engine_.rate = 100;
        return KTF_JOB_DONE;
    }
    switch (phase_) {
    case Phase::CopyingStub:
        return CopyStubSlice();
    case Phase::Payload:
        return endFound_ ? Finish() : PayloadSlice();
    case Phase::None:
        break;
    }
    return KTF_JOB_DONE;
}

int EncryptJob::Start(const char* path)
{
    // A job still running is dropped as if it had failed: nothing of it stays on disk.
    Abandon();
    started_ = true;
    status_ = KTF_JOB_RUNNING;
    engine_.rate = 0;
    engine_.convertedName[0] = '\0';

    const char level = engine_.level;
    if (LevelOfName(path, std::strlen(path)) == level)
        return Fail(KTF_JOB_REFUSED);
    // Both paths must fit the engine's buffers; a self-extracting output's name must also fit the stub's
    // name block with its terminator.
    selfExtracting_ = engine_.selfExtracting != 0;
    const size_t outputLimit = selfExtracting_ ? kMaxExtractPathBytes : kMaxPathBytes;
    if (!MakeCipherName(PlatformNameRules(), path, level, selfExtracting_, outputLimit, name_))
        return Fail(KTF_JOB_REFUSED);
    std::memcpy(sourcePath_, path, std::strlen(path) + 1); // fits: MakeCipherName checked its length
    std::memcpy(engine_.convertedName, name_.convertedName, sizeof engine_.convertedName);
    engine_.processedBytes = 0;

    sourceFile_ = files_.OpenRead(sourcePath_, source_);
    if (sourceFile_ == kNoFile)
        return Fail(KTF_JOB_SOURCE_UNREADABLE);
    if (!output_.Create(name_.outputPath, static_cast<size_t>(name_.lastSeparator + 1), selfExtracting_))
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);

    chunkSize_ = ChunkSizeFor(source_.size);
    bytesWritten_ = 0;
    endFound_ = false;
    transform_.Begin(engine_.theory.key, engine_.keyword, level);
    engine_.theory.cursor = transform_.TheoryCursor();

    if (!selfExtracting_) {
        phase_ = Phase::Payload;
        passage_.Attach(sourceFile_);
        return PayloadSlice();
    }
    FileInfo stub;
    stubFile_ = files_.OpenRead(stubPath_, stub);
    if (stubFile_ == kNoFile)
        return Fail(KTF_JOB_STUB_MISSING);
    bytesWritten_ = stub.size;
    stubIndex_ = 0;
    phase_ = Phase::CopyingStub;
    passage_.Attach(stubFile_);
    return CopyStubSlice();
}

int EncryptJob::CopyStubSlice()
{
    // The slice ends after the byte at the next positive multiple of kStubSliceBytes.
    const int64_t lastOfSlice =
        std::max(kStubSliceBytes, (stubIndex_ + kStubSliceBytes - 1) / kStubSliceBytes * kStubSliceBytes);
    while (stubIndex_ <= lastOfSlice) {
        switch (passage_.Refill()) {
        case BlockPassage::Fill::Data:
            break;
        case BlockPassage::Fill::End:
            files_.Close(stubFile_);
            stubFile_ = kNoFile;
            return WriteNameBlock();
        case BlockPassage::Fill::ReadError:
            return Fail(KTF_JOB_STUB_MISSING);
        case BlockPassage::Fill::WriteError:
            return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
        }
        const auto size = std::min<size_t>(passage_.Available(), static_cast<size_t>(lastOfSlice - stubIndex_ + 1));
        passage_.Take(size);
        stubIndex_ += static_cast<int64_t>(size);
    }
    engine_.rate = ProgressRate(lastOfSlice, source_.size + kPayloadOffset);
    engine_.processedBytes = lastOfSlice;
    return KTF_JOB_RUNNING;
}

int EncryptJob::WriteNameBlock()
{
    // The output's name, a zero byte, then digit zeros up to the block's end. The name is at most
    // kMaxExtractPathBytes long, so the zero byte always fits.
    uint8_t block[kNameBlockSize];
    std::memset(block, '0', sizeof block);
    const size_t nameLength = std::strlen(name_.convertedName);
    std::memcpy(block, name_.convertedName, nameLength);
    block[nameLength] = 0;
    if (!output_.Write(block, sizeof block))
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    bytesWritten_ += kNameBlockSize;
    engine_.processedBytes = bytesWritten_;
    phase_ = Phase::Payload;
    passage_.Attach(sourceFile_);
    return PayloadSlice();
}

int EncryptJob::PayloadSlice()
{
    int done = 0; // reads in this slice; the read that meets the end counts as one
    while (done < chunkSize_) {
        const BlockPassage::Fill fill = passage_.Refill();
        if (fill == BlockPassage::Fill::ReadError)
            return Fail(KTF_JOB_SOURCE_UNREADABLE);
        if (fill == BlockPassage::Fill::WriteError)
            return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
        if (fill == BlockPassage::Fill::End) {
            endFound_ = true;
            ++done;
            break;
        }
        const auto size = std::min<size_t>(passage_.Available(), static_cast<size_t>(chunkSize_ - done));
        transform_.Encrypt(passage_.Data(), size);
        passage_.Take(size);
        done += static_cast<int>(size);
        bytesWritten_ += static_cast<int64_t>(size);
    }
    engine_.theory.cursor = transform_.TheoryCursor();
    if (done < chunkSize_)
        return Finish();
    // 282981 is the stub and name block of the delivered stub, whatever stub was actually copied.
    const int64_t total = selfExtracting_ ? source_.size + kPayloadOffset : source_.size;
    engine_.rate = ProgressRate(bytesWritten_, total);
    engine_.processedBytes = bytesWritten_;
    return KTF_JOB_RUNNING;
}

int EncryptJob::Finish()
{
    if (!CompleteJobOutput(files_, sourceFile_, passage_, output_, source_, sourcePath_, engine_.eraseSource != 0))
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    engine_.rate = 100;
    engine_.processedBytes = bytesWritten_;
    phase_ = Phase::None;
    status_ = KTF_JOB_DONE;
    return KTF_JOB_DONE;
}

int EncryptJob::Fail(int code)
{
    Abandon();
    status_ = code;
    return code;
}

void EncryptJob::Abandon()
{
    if (sourceFile_ != kNoFile)
        files_.Close(sourceFile_);
    if (stubFile_ != kNoFile)
        files_.Close(stubFile_);
    sourceFile_ = stubFile_ = kNoFile;
    passage_.Attach(kNoFile);
    output_.Discard();
    phase_ = Phase::None;
}

} // namespace ktf
