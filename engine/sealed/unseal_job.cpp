/*
 * Runs the unseal job a slice at a time. Start resolves where the output goes, checks the keys,
 * opens the source, locates the sealed part through DescribeSealed, derives the key and feeds the
 * first chunk. Slice feeds up to kSliceChunks more chunks per call, and Finish ends the reader and
 * completes the files. The job is also the reader's PlainSink: Named creates the output once the
 * record is known, and Put writes each opened block. status_ keeps the last result and running_
 * whether slices remain; Fail and Abandon drop any output.
 */
#include "unseal_job.h"

#include "job_common.h"
#include "ktfengine.h"
#include "names.h"
#include "sealed_key.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ktf::sealed {
namespace {

// Sealed bytes opened per call: a few chunks, a millisecond or two of work.
constexpr int kSliceChunks = 4;

} // namespace

UnsealJob::UnsealJob(EngineState& engine, FileOps& files, JobRules rules) : engine_(engine), files_(files, rules) {}

int UnsealJob::Call(const char* path)
{
    return Call(path, nullptr);
}

int UnsealJob::Call(const char* path, const char* outputPath)
{
    // A non-empty path always restarts, dropping a running job. An empty or null path continues
    // the job, or returns the stored result once it has ended.
    if (path != nullptr && path[0] != '\0')
        return Start(path, outputPath != nullptr ? outputPath : "");
    if (status_ != KTF_JOB_RUNNING)
        return status_;
    return Slice();
}

int UnsealJob::Start(const char* path, const char* outputPath)
{
    Abandon();
    status_ = KTF_JOB_RUNNING;
    engine_.rate = 0;
    engine_.processedBytes = 0;
    engine_.convertedName[0] = '\0';
    bytesRead_ = 0;
    bytesWritten_ = 0;
    outputFailure_ = 0;

    const size_t limit = std::min(files_.Rules().maxPathBytes, kMaxFilePathBytes);
    const size_t length = BoundedLength(path, limit);
    const size_t outputLength = BoundedLength(outputPath, limit);
    // ownName_ holds when outputPath has characters after its last separator. For example,
    // "out/x.bin" names the file itself, while "out/" names only a folder.
    const size_t outputFolderLength =
        static_cast<size_t>(LastSeparator(PlatformNameRules(), outputPath, outputLength) + 1);
    const size_t sourceFolderLength = static_cast<size_t>(LastSeparator(PlatformNameRules(), path, length) + 1);
    ownName_ = outputLength > outputFolderLength;
    ownFolderLength_ = outputFolderLength;
    if (length > limit || outputLength > limit) // a path too long to take
        return Fail(KTF_JOB_REFUSED);
    if (ownName_ || outputLength == 0) {
        std::memcpy(namedPath_, ownName_ ? outputPath : path, (ownName_ ? outputLength : length) + 1);
    } else {
        // The source's name in the output folder, from which the restored name is chosen.
        if (outputFolderLength + length - sourceFolderLength > limit)
            return Fail(KTF_JOB_REFUSED);
        std::memcpy(namedPath_, outputPath, outputFolderLength);
        std::memcpy(namedPath_ + outputFolderLength, path + sourceFolderLength, length - sourceFolderLength + 1);
    }
    // Refused before the source is opened: both key parts must be non-empty and the library ready.
    if (engine_.theory.key.length == 0 || engine_.keyword.length == 0 || !CryptoReady())
        return Fail(KTF_JOB_REFUSED);
    std::memcpy(sourcePath_, path, length + 1);
    if (const int failure = files_.OpenSource(sourcePath_))
        return Fail(failure);

    // A sealed file, or the sealed part of a self-extracting one, which is all that is read of it.
    SealedDescription sealed;
    // A negative size is refused before it is cast to unsigned.
    if (files_.Source().size < 0 ||
        !DescribeSealed(files_.Ops(), files_.SourceFile(), static_cast<uint64_t>(files_.Source().size), sealed))
        return Fail(KTF_JOB_SOURCE_UNREADABLE);
    if (sealed.kind == SealedKind::NotSealed || sealed.check != HeaderCheck::Valid)
        return Fail(KTF_JOB_NOT_SEALED);
    const Header& header = sealed.header;
    const uint8_t* headerBytes = sealed.headerBytes;
    // Skips the header that DescribeSealed has already read. Reading resumes at the first chunk,
    // after any receiver program.
    if (!files_.Ops().Seek(files_.SourceFile(), static_cast<int64_t>(sealed.receiverBytes + kHeaderBytes)))
        return Fail(KTF_JOB_SOURCE_UNREADABLE);
    // A plain sealed file is read to its end, so that bytes after its final chunk are seen as damage; a
    // self-extracting one up to its trailer.
    sealedBytes_ = sealed.sealedBytes;
    // UINT64_MAX keeps the min in ReadAndFeed from ever shortening a plain file's reads.
    unread_ = sealed.kind == SealedKind::SelfExtracting ? sealed.sealedBytes - kHeaderBytes : UINT64_MAX;
    bytesRead_ = static_cast<int64_t>(kHeaderBytes);
    // A program's execute bits say nothing of its content.
    if (sealed.kind == SealedKind::SelfExtracting)
        files_.SetOutputPermissions(DataPermissions(files_.Source().permissions));

    uint8_t key[kKeyBytes];
    // The local key is wiped whether or not derivation succeeded.
    const bool derived = DeriveKey(engine_.theory.key, engine_.keyword, header.cost, header.salt, key);
    if (derived)
        reader_.Begin(key, headerBytes);
    Wipe(key, sizeof key);
    if (!derived)
        return Fail(KTF_JOB_REFUSED);

    // The first chunk whole, or the source to its end: only once it has opened is the output created.
    running_ = true;
    // A short count means the source ended within the first chunk, so the job finishes in this
    // same call.
    const int64_t first = ReadAndFeed(kSealedChunkBytes);
    if (first < 0)
        return Fail(static_cast<int>(first));
    if (static_cast<size_t>(first) < kSealedChunkBytes)
        return Finish();
    engine_.rate = ProgressRate(bytesRead_, static_cast<int64_t>(sealedBytes_));
    engine_.processedBytes = bytesWritten_;
    return KTF_JOB_RUNNING;
}

int64_t UnsealJob::ReadAndFeed(size_t size)
{
    // The cap at unread_ keeps a self-extracting file's trailer from ever being fed to the reader.
    size = static_cast<size_t>(std::min<uint64_t>(size, unread_));
    size_t got = 0;
    if (!ReadFully(files_.Ops(), files_.SourceFile(), block_, size, got))
        return KTF_JOB_SOURCE_UNREADABLE;
    unread_ -= got;
    bytesRead_ += static_cast<int64_t>(got);
    const SealedReader::Status status = reader_.Feed(block_, got, *this);
    if (status != SealedReader::Status::Ok)
        return FailureOf(status);
    return static_cast<int64_t>(got);
}

int UnsealJob::Slice()
{
    if (!running_)
        return status_;
    // A full chunk read means more may follow. A shorter count, including 0, means the sealed part
    // has ended, so Finish is called.
    for (int chunk = 0; chunk < kSliceChunks; ++chunk) {
        const int64_t got = ReadAndFeed(kSealedChunkBytes);
        if (got < 0)
            return Fail(static_cast<int>(got));
        if (static_cast<size_t>(got) < kSealedChunkBytes)
            return Finish();
    }
    engine_.rate = ProgressRate(bytesRead_, static_cast<int64_t>(sealedBytes_));
    engine_.processedBytes = bytesWritten_;
    return KTF_JOB_RUNNING;
}

int UnsealJob::Finish()
{
    // Only when End reports Ok are the files completed, erasing the source if engine_.eraseSource
    // is set.
    const SealedReader::Status status = reader_.End(*this);
    if (status != SealedReader::Status::Ok)
        return Fail(FailureOf(status));
    const int result = files_.Complete(engine_.eraseSource != 0);
    // Only an unwritable output is treated as failure here; any other result of Complete becomes
    // the job's status.
    if (result == KTF_JOB_OUTPUT_UNWRITABLE)
        return Fail(result);
    running_ = false;
    engine_.rate = 100;
    engine_.processedBytes = bytesWritten_;
    status_ = result;
    return result;
}

int UnsealJob::FailureOf(SealedReader::Status status) const
{
    switch (status) {
    case SealedReader::Status::Ok:
        return 0;
    case SealedReader::Status::WrongKeysOrDamaged:
        return KTF_JOB_WRONG_KEYS;
    case SealedReader::Status::Damaged:
        return KTF_JOB_DAMAGED;
    case SealedReader::Status::SinkFailed:
        break;
    }
    // On SinkFailed, this returns the reason Named stored in outputFailure_, or an unwritable
    // output when Put's write failed and no reason was stored.
    return outputFailure_ != 0 ? outputFailure_ : KTF_JOB_OUTPUT_UNWRITABLE;
}

bool UnsealJob::Named(const Record& record)
{
    if (ownName_) {
        // A name the caller chose: its commit replaces a file of that name as the rules say.
        if (const int failure = files_.CreateOutput(namedPath_, ownFolderLength_, false)) {
            outputFailure_ = failure;
            return false;
        }
        FileInfo times;
        times.lastAccess = record.lastAccess;
        times.lastWrite = record.lastWrite;
        files_.SetOutputTimes(times);
        // convertedName receives only the part after the folder, that is, the file name.
        std::memcpy(engine_.convertedName, namedPath_ + ownFolderLength_,
                    std::strlen(namedPath_ + ownFolderLength_) + 1);
        return true;
    }
    // The name is picked from the record's name within namedPath_'s folder. RestoredFrom::None
    // means no usable name fits within the limit.
    const OutputName output = ChooseOutputName(PlatformNameRules(), namedPath_, record.name, record.nameLength,
                                               std::min(files_.Rules().maxPathBytes, kMaxFilePathBytes));
    if (output.from == RestoredFrom::None) {
        outputFailure_ = KTF_JOB_OUTPUT_UNWRITABLE;
        return false;
    }
    // The name came from whoever made the file: it replaces nothing unless the rules say so.
    if (!files_.Rules().replaceNamedOutput && files_.Ops().KindOf(output.path) != PathKind::Absent) {
        // The name is still reported, so the caller can see which existing file stopped the job.
        std::memcpy(engine_.convertedName, output.Name(), std::strlen(output.Name()) + 1);
        outputFailure_ = KTF_JOB_OUTPUT_EXISTS;
        return false;
    }
    if (const int failure = files_.CreateOutput(output.path, output.folderLength, false)) {
        outputFailure_ = failure;
        return false;
    }
    FileInfo times;
    times.lastAccess = record.lastAccess;
    times.lastWrite = record.lastWrite;
    files_.SetOutputTimes(times);
    std::memcpy(engine_.convertedName, output.Name(), std::strlen(output.Name()) + 1);
    return true;
}

bool UnsealJob::Put(const uint8_t* data, size_t size)
{
    // bytesWritten_ counts only bytes the output accepted, and it feeds processedBytes.
    if (!files_.Output().Write(data, size))
        return false;
    bytesWritten_ += static_cast<int64_t>(size);
    return true;
}

int UnsealJob::Fail(int code)
{
    // Abandon drops the output and clears running_, so later continuation calls return code.
    Abandon();
    status_ = code;
    return code;
}

void UnsealJob::Abandon()
{
    files_.Abandon();
    running_ = false;
}

} // namespace ktf::sealed
