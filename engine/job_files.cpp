/*
 * Manages one job's source and staged output. Open, or OpenSource and then CreateOutput, prepares
 * both, and CarrySource attaches the passage. Complete then flushes, closes, commits the output
 * and optionally erases the source, while Abandon drops everything. Per-job flags are reset at
 * each OpenSource, so a reused object keeps none of the previous job's times, permissions or
 * outcome.
 */
#include "job_files.h"

#include "ktfengine.h"

#include <algorithm>
#include <cstring>

namespace ktf {

int JobFiles::Open(const char* sourcePath, const char* outputPath, size_t outputFolderLength, bool executable)
{
    if (const int failure = OpenSource(sourcePath))
        return failure;
    return CreateOutput(outputPath, outputFolderLength, executable);
}

int JobFiles::OpenSource(const char* sourcePath)
{
    // Drops any earlier job's handle and staged output before its state is overwritten.
    Abandon();
    erasure_ = Erasure::Erased;
    nameTaken_ = false;
    ownTimes_ = false;
    ownPermissions_ = false;
    // The effective limit is the smaller of the rules and the file layer, so the copy below always
    // fits sourcePath_ with its terminator.
    const size_t limit = std::min(rules_.maxPathBytes, kMaxFilePathBytes);
    const size_t length = BoundedLength(sourcePath, limit);
    if (length > limit)
        return KTF_JOB_SOURCE_UNREADABLE;
    std::memcpy(sourcePath_, sourcePath, length + 1);
    sourceFile_ = files_.OpenRead(sourcePath_, source_);
    if (sourceFile_ == kNoFile)
        return KTF_JOB_SOURCE_UNREADABLE;
    return 0;
}

int JobFiles::CreateOutput(const char* outputPath, size_t outputFolderLength, bool executable)
{
    // Said now rather than after the whole source was transformed for nothing.
    if (files_.KindOf(outputPath) == PathKind::Other)
        return KTF_JOB_OUTPUT_UNWRITABLE;
    executable_ = executable;
    if (!output_.Create(outputPath, outputFolderLength, executable))
        return KTF_JOB_OUTPUT_UNWRITABLE;
    return 0;
}

int JobFiles::Complete(bool eraseSource)
{
    // Every byte on the output and the workers stopped before the source is closed.
    const bool passed = passage_.PassOn();
    // Detaches the passage before the source is closed, so the passage no longer holds that
    // handle.
    passage_.Attach(kNoFile);
    if (sourceFile_ != kNoFile)
        files_.Close(sourceFile_);
    sourceFile_ = kNoFile;
    // On a failed flush the staged output is removed and the source is neither committed over nor
    // erased.
    if (!passed) {
        output_.Discard();
        return KTF_JOB_OUTPUT_UNWRITABLE;
    }
    // With the source about to go, the output must be on the device before the rename makes it visible.
    CommitOptions options;
    options.durable = eraseSource;
    // The order of choice is: permissions set by the job, then program permissions derived from
    // the source, then the source's own.
    options.permissions = ownPermissions_ ? outputPermissions_
                          : executable_   ? ProgramPermissions(source_.permissions)
                                          : source_.permissions;
    options.replace = rules_.replaceOutput;
    const CommitResult committed = output_.Commit(ownTimes_ ? outputTimes_ : source_, options);
    if (committed != CommitResult::Done) {
        // Lets OutputNameTaken tell a name kept by the rules apart from other commit failures.
        nameTaken_ = committed == CommitResult::NameTaken;
        return KTF_JOB_OUTPUT_UNWRITABLE;
    }
    if (!eraseSource)
        return KTF_JOB_DONE;
    // Recorded so that SourceErasure can say why a KTF_JOB_SOURCE_KEPT result kept the source.
    erasure_ = EraseReadFile(files_, sourcePath_, source_.identity);
    return erasure_ == Erasure::Erased ? KTF_JOB_DONE : KTF_JOB_SOURCE_KEPT;
}

void JobFiles::Abandon()
{
    passage_.Attach(kNoFile);
    if (sourceFile_ != kNoFile)
        files_.Close(sourceFile_);
    // Reset so that a later Abandon, such as the destructor's, closes nothing twice.
    sourceFile_ = kNoFile;
    output_.Discard();
}

} // namespace ktf
