/*
 * Seals one file in slices. Call with a path starts a job, dropping any running one. Call without
 * one runs one more slice while the job runs and otherwise repeats the last status. Start checks
 * paths and keys, opens the source and, when self-extracting, the program, derives the key, picks
 * or reserves the output name, copies the program and writes header and record. Slice pushes
 * source through writer_, and Finish closes the stream, appends the trailer and completes the
 * output. Fail and Abandon undo an unfinished job.
 */
#include "seal_job.h"

#include "job_common.h"
#include "ktfengine.h"
#include "names.h"
#include "output_sinks.h"
#include "sealed_key.h"
#include "sealed_record.h"
#include "sealed_trailer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace ktf::sealed {
namespace {

// Source bytes sealed per call: a few chunks, a millisecond or two of work.
constexpr int64_t kSliceBytes = 4 * static_cast<int64_t>(kChunkBytes);
// Names tried before the folder is taken to refuse new files.
constexpr int kNameAttempts = 16;

FileTime Now()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    // Whole seconds since the epoch plus the leftover nanoseconds, e.g. 12.3 s gives {12,
    // 300000000}.
    return {seconds.count(), static_cast<int32_t>(std::chrono::nanoseconds(since - seconds).count())};
}

} // namespace

SealJob::SealJob(EngineState& engine, FileOps& files, JobRules rules, const char* programPath)
    : engine_(engine), files_(files, rules), programPath_(programPath)
{
}

int SealJob::Call(const char* path)
{
    return Call(path, nullptr);
}

int SealJob::Call(const char* path, const char* outputPath)
{
    if (path != nullptr && path[0] != '\0')
        return Start(path, outputPath != nullptr ? outputPath : "");
    if (status_ != KTF_JOB_RUNNING)
        return status_;
    return Slice();
}

int SealJob::Start(const char* path, const char* outputPath)
{
    // A job still running is dropped as if it had failed: nothing of it stays on disk.
    Abandon();
    // Progress and the converted name are cleared before any check, so a refused job reports none.
    status_ = KTF_JOB_RUNNING;
    engine_.rate = 0;
    engine_.processedBytes = 0;
    engine_.convertedName[0] = '\0';
    bytesRead_ = 0;
    programBytes_ = 0;
    sealedBytes_ = 0;

    const size_t limit = std::min(files_.Rules().maxPathBytes, kMaxFilePathBytes);
    const size_t length = BoundedLength(path, limit);
    const size_t folderLength = static_cast<size_t>(LastSeparator(PlatformNameRules(), path, length) + 1);
    const char* name = path + folderLength;
    const size_t nameLength = length - folderLength;
    // The source's name must fit in a record: empty names and those over kMaxRecordName are
    // refused.
    const bool named = nameLength > 0 && nameLength <= kMaxRecordName;
    const size_t extension = sizeof kSealedExtension - 1;
    const bool sealedAlready =
        nameLength >= extension && std::memcmp(name + nameLength - extension, kSealedExtension, extension) == 0;
    // The output: beside the source, in a folder, or at a path of its own.
    const char* outputBase = outputPath[0] != '\0' ? outputPath : path;
    // Without an output path the source's folder is used: under POSIX rules "a/b.txt" has
    // folderLength 2, the separator found below is at 1, so outputFolderLength is 2 and ownName is
    // false.
    const size_t outputLength = outputPath[0] != '\0' ? BoundedLength(outputPath, limit) : folderLength;
    const size_t outputFolderLength =
        static_cast<size_t>(LastSeparator(PlatformNameRules(), outputBase, outputLength) + 1);
    const bool ownName = outputLength > outputFolderLength;
    selfExtracting_ = engine_.selfExtracting != 0;
    // The longest random name: kMaxOutsideNameBytes less ".exe" unless self-extracting.
    const size_t randomName = kMaxOutsideNameBytes - (selfExtracting_ ? 0 : sizeof kProgramExtension - 1);
    const size_t outputLimit = ownName ? outputLength : outputFolderLength + randomName;
    if (length > limit || outputLimit > limit || !named || sealedAlready)
        return Fail(KTF_JOB_REFUSED);
    if (engine_.theory.key.length == 0 || engine_.keyword.length == 0 || !CryptoReady())
        return Fail(KTF_JOB_REFUSED);

    if (const int failure = files_.OpenSource(path))
        return Fail(failure);
    if (const int failure = selfExtracting_ ? OpenProgram() : 0)
        return Fail(failure);
    // A fresh salt per job; the key is wiped whether or not derivation succeeded, and writer_
    // begins only on success.
    uint8_t salt[kSaltBytes];
    uint8_t key[kKeyBytes];
    RandomBytes(salt, sizeof salt);
    const bool derived = DeriveKey(engine_.theory.key, engine_.keyword, engine_.sealCost, salt, key);
    if (derived)
        writer_.Begin(key, engine_.sealCost, salt);
    Wipe(key, sizeof key);
    if (!derived)
        return Fail(KTF_JOB_REFUSED);

    if (ownName) {
        std::memcpy(outputPath_, outputPath, outputLength);
        outputPath_[outputLength] = '\0';
    } else if (!ReserveOutput(outputBase, outputFolderLength)) {
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    }
    if (const int failure = files_.CreateOutput(outputPath_, outputFolderLength, selfExtracting_))
        return Fail(failure);
    std::memcpy(engine_.convertedName, outputPath_ + outputFolderLength,
                std::strlen(outputPath_ + outputFolderLength) + 1);
    // The program is copied before the header, so it leads the output and its bytes are not
    // counted in sealedBytes_.
    if (const int failure = selfExtracting_ ? CopyProgram() : 0)
        return Fail(failure);

    uint8_t record[kMaxRecordBytes];
    const size_t recordSize = EncodeRecord(name, nameLength, files_.Source(), record);
    StagedSink sink(files_.Output(), sealedBytes_);
    // The sink adds every byte it writes to sealedBytes_, header included; the trailer later
    // states programBytes_ and sealedBytes_ apart.
    if (!sink.Put(writer_.HeaderBytes(), kHeaderBytes) || !writer_.Push(record, recordSize, sink))
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    // The sealed file's own times are those of its making: the original times travel inside.
    FileInfo times;
    times.lastAccess = times.lastWrite = Now();
    files_.SetOutputTimes(times);
    // running_ is set only here, after the record is written, so Slice returns the stored status
    // until a Start succeeds.
    running_ = true;
    return Slice();
}

bool SealJob::ReserveOutput(const char* path, size_t folderLength)
{
    std::memcpy(outputPath_, path, folderLength);
    if (!files_.Rules().replaceOutput) {
        // The commit never replaces: a name met meanwhile fails the job rather than being lost.
        MakeOutsideName(outputPath_ + folderLength, selfExtracting_);
        return true;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        MakeOutsideName(outputPath_ + folderLength, selfExtracting_);
        bool exists = false;
        // CreateNew holds the name on disk; reserved_ lets Abandon remove that file if the job
        // fails.
        const FileHandle file = files_.Ops().CreateNew(outputPath_, false, exists);
        if (file != kNoFile) {
            reserved_ = true;
            return files_.Ops().Close(file);
        }
        // A failure not caused by an existing file is not retried with another name.
        if (!exists)
            break;
    }
    outputPath_[0] = '\0';
    return false;
}

int SealJob::OpenProgram()
{
    const char* programPath = programPath_ != nullptr  ? programPath_
                              : engine_.stubPathChosen ? engine_.stubPath
                                                       : KTF_SEALED_STUB_FILE_NAME;
    FileInfo info;
    program_ = files_.Ops().OpenRead(programPath, info);
    if (program_ == kNoFile)
        return KTF_JOB_STUB_MISSING;
    // An empty or oversize program is refused before anything is written.
    if (info.size <= 0 || static_cast<uint64_t>(info.size) > kMaxProgramBytes)
        return KTF_JOB_STUB_MISSING;
    return 0;
}

int SealJob::CopyProgram()
{
    // Copied as it reads now, whatever its size was when opened: the trailer states what was copied.
    programBytes_ = 0;
    for (;;) {
        const int64_t n = files_.Ops().Read(program_, block_, sizeof block_);
        if (n < 0)
            return KTF_JOB_STUB_MISSING;
        if (n == 0)
            break;
        programBytes_ += static_cast<uint64_t>(n);
        if (programBytes_ > kMaxProgramBytes)
            return KTF_JOB_STUB_MISSING;
        if (!files_.Output().Write(block_, static_cast<size_t>(n)))
            return KTF_JOB_OUTPUT_UNWRITABLE;
    }
    files_.Ops().Close(program_);
    program_ = kNoFile;
    return programBytes_ > 0 ? 0 : KTF_JOB_STUB_MISSING;
}

int SealJob::Slice()
{
    if (!running_)
        return status_;
    StagedSink sink(files_.Output(), sealedBytes_);
    const int64_t sliceEnd = bytesRead_ + kSliceBytes;
    // Reads whole blocks until the slice's share is met, so a slice may run up to one block past
    // kSliceBytes.
    while (bytesRead_ < sliceEnd) {
        const int64_t n = files_.Ops().Read(files_.SourceFile(), block_, sizeof block_);
        if (n < 0)
            return Fail(KTF_JOB_SOURCE_UNREADABLE);
        // End of source finishes the job within this same call.
        if (n == 0)
            return Finish();
        if (!writer_.Push(block_, static_cast<size_t>(n), sink))
            return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
        bytesRead_ += n;
    }
    // Progress is published once per slice, not per block.
    engine_.rate = ProgressRate(bytesRead_, files_.Source().size);
    engine_.processedBytes = bytesRead_;
    return KTF_JOB_RUNNING;
}

int SealJob::Finish()
{
    StagedSink sink(files_.Output(), sealedBytes_);
    if (!writer_.Finish(sink))
        return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    if (selfExtracting_) {
        uint8_t trailer[kTrailerBytes];
        EncodeTrailer({programBytes_, sealedBytes_}, trailer);
        if (!files_.Output().Write(trailer, sizeof trailer))
            return Fail(KTF_JOB_OUTPUT_UNWRITABLE);
    }
    const int result = files_.Complete(engine_.eraseSource != 0);
    // Only an unwritable output fails the job; any other result of Complete becomes the job's
    // status.
    if (result == KTF_JOB_OUTPUT_UNWRITABLE)
        return Fail(result);
    // The output replaced the file that held its name.
    reserved_ = false;
    running_ = false;
    engine_.rate = 100;
    engine_.processedBytes = bytesRead_;
    status_ = result;
    return result;
}

int SealJob::Fail(int code)
{
    Abandon();
    status_ = code;
    return code;
}

// The program is closed and the staged output dropped before the reserved name is removed.
void SealJob::Abandon()
{
    if (program_ != kNoFile)
        files_.Ops().Close(program_);
    program_ = kNoFile;
    files_.Abandon();
    if (reserved_)
        files_.Ops().Remove(outputPath_);
    reserved_ = false;
    running_ = false;
}

} // namespace ktf::sealed
