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

EncryptJob::EncryptJob(EngineState& engine, FileOps& files, PayloadTransform& transform, const char* stubPath,
                       JobRules rules)
    : engine_(engine), transform_(transform), stubPath_(stubPath), files_(files, rules)
{
}

int EncryptJob::Call(const char* path)
{
    return Call(path, nullptr);
}

int EncryptJob::Call(const char* path, const char* outputPath)
{
    if (path != nullptr && path[0] != '\0')
        return Start(path, outputPath);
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

int EncryptJob::Start(const char* path, const char* outputPath)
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
    const JobRules& rules = files_.Rules();
    const size_t outputLimit = selfExtracting_ ? rules.maxExtractPathBytes : rules.maxPathBytes;
    if (!MakeCipherName(PlatformNameRules(), engine_.nameStep, path, level, selfExtracting_, outputLimit, name_))
        return Fail(KTF_JOB_REFUSED);
    if (selfExtracting_ && std::strlen(name_.convertedName) >= static_cast<size_t>(kNameBlockSize))
        return Fail(KTF_JOB_REFUSED);
    std::memcpy(engine_.convertedName, name_.convertedName, sizeof engine_.convertedName);
    engine_.processedBytes = 0;

    const bool elsewhere = outputPath != nullptr && outputPath[0] != '\0';
    const char* output = elsewhere ? outputPath : name_.outputPath;
    const size_t outputFolderLength =
        elsewhere ? static_cast<size_t>(
                        LastSeparator(PlatformNameRules(), output, BoundedLength(output, kMaxFilePathBytes)) + 1)
                  : static_cast<size_t>(name_.lastSeparator + 1);
    if (const int failure = files_.Open(path, output, outputFolderLength, selfExtracting_))
        return Fail(failure);

    chunkSize_ = SliceBytes(files_.Rules(), files_.Source().size);
    bytesWritten_ = 0;
    endFound_ = false;
    transform_.Begin(engine_.theory.key, engine_.keyword, level);
    engine_.theory.cursor = transform_.TheoryCursor();

    if (!selfExtracting_) {
        phase_ = Phase::Payload;
        files_.CarrySource();
        return PayloadSlice();
    }
    FileInfo stub;
    stubFile_ = files_.Ops().OpenRead(stubPath_, stub);
    if (stubFile_ == kNoFile)
        return Fail(KTF_JOB_STUB_MISSING);
    bytesWritten_ = stub.size;
    stubIndex_ = 0;
    phase_ = Phase::CopyingStub;
    files_.Passage().Attach(stubFile_);
    return CopyStubSlice();
}

int EncryptJob::CopyStubSlice()
{
    // The slice ends after the byte at the next positive multiple of kStubSliceBytes.
    const int64_t lastOfSlice =
        std::max(kStubSliceBytes, (stubIndex_ + kStubSliceBytes - 1) / kStubSliceBytes * kStubSliceBytes);
    size_t carried = 0;
    const BlockPassage::Stop stop =
        files_.Passage().Carry(static_cast<size_t>(lastOfSlice - stubIndex_ + 1), carried, [](uint8_t*, size_t) {});
    stubIndex_ += static_cast<int64_t>(carried);
    switch (stop) {
    case BlockPassage::Stop::Limit:
        break;
    case BlockPassage::Stop::End:
        files_.Ops().Close(stubFile_);
        stubFile_ = kNoFile;
        return WriteNameBlock();
    case BlockPassage::Stop::ReadError:
        return Fail(KTF_JOB_STUB_MISSING);
    case BlockPassage::Stop::WriteError:
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    }
    engine_.rate = ProgressRate(lastOfSlice, files_.Source().size + kPayloadOffset);
    engine_.processedBytes = lastOfSlice;
    return KTF_JOB_RUNNING;
}

int EncryptJob::WriteNameBlock()
{
    // The output's name, a zero byte, then digit zeros up to the block's end. The name is shorter than the
    // block (checked at the start), so the zero byte always fits. It follows every byte of the stub.
    uint8_t block[kNameBlockSize];
    std::memset(block, '0', sizeof block);
    const size_t nameLength = std::strlen(name_.convertedName);
    std::memcpy(block, name_.convertedName, nameLength);
    block[nameLength] = 0;
    if (!files_.Passage().PassOn() || !files_.Output().Write(block, sizeof block))
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    bytesWritten_ += kNameBlockSize;
    engine_.processedBytes = bytesWritten_;
    phase_ = Phase::Payload;
    files_.CarrySource();
    return PayloadSlice();
}

int EncryptJob::PayloadSlice()
{
    const SliceEnd slice = CarryPayloadSlice(files_.Passage(), transform_, &PayloadTransform::Encrypt, chunkSize_,
                                             bytesWritten_, engine_.theory);
    if (const int failure = SliceFailure(slice.stop))
        return Fail(failure);
    if (slice.stop == BlockPassage::Stop::End) {
        endFound_ = true;
        // The read that met the end counts as one of the slice's reads; with room left, the job ends now.
        if (slice.carried + 1 < static_cast<size_t>(chunkSize_))
            return Finish();
    }
    // The total counts the stub and name block of the fixed layout, whatever stub was actually copied.
    const int64_t total = selfExtracting_ ? files_.Source().size + kPayloadOffset : files_.Source().size;
    engine_.rate = ProgressRate(bytesWritten_, total);
    engine_.processedBytes = bytesWritten_;
    return KTF_JOB_RUNNING;
}

int EncryptJob::Finish()
{
    const int result = files_.Complete(engine_.eraseSource != 0);
    if (result == KTF_JOB_OUTPUT_UNWRITABLE)
        return Fail(result);
    engine_.rate = 100;
    engine_.processedBytes = bytesWritten_;
    phase_ = Phase::None;
    status_ = result;
    return result;
}

int EncryptJob::Fail(int code)
{
    Abandon();
    status_ = code;
    return code;
}

void EncryptJob::Abandon()
{
    // The passage's reader may be reading the stub: it stops before the stub is closed.
    files_.Passage().Attach(kNoFile);
    if (stubFile_ != kNoFile)
        files_.Ops().Close(stubFile_);
    stubFile_ = kNoFile;
    files_.Abandon();
    phase_ = Phase::None;
    if (status_ == KTF_JOB_RUNNING)
        status_ = KTF_JOB_REFUSED;
}

} // namespace ktf
