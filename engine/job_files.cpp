#include "job_files.h"

#include "ktfengine.h"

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
    Abandon();
    ownTimes_ = false;
    const size_t length = BoundedLength(sourcePath, kMaxPathBytes);
    if (length > kMaxPathBytes)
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
    if (sourceFile_ != kNoFile)
        files_.Close(sourceFile_);
    sourceFile_ = kNoFile;
    if (!passage_.PassOn())
        return KTF_JOB_OUTPUT_UNWRITABLE;
    // With the source about to go, the output must be on the device before the rename makes it visible.
    CommitOptions options;
    options.durable = eraseSource;
    options.permissions = executable_ ? ProgramPermissions(source_.permissions) : source_.permissions;
    if (!output_.Commit(ownTimes_ ? outputTimes_ : source_, options))
        return KTF_JOB_OUTPUT_UNWRITABLE;
    if (!eraseSource)
        return KTF_JOB_DONE;
    // Removing a symbolic link would leave the file it points to, whose content was just encrypted, in
    // place while the job reported its source gone: a link is never erased.
    if (files_.KindOf(sourcePath_) != PathKind::RegularFile || !files_.Remove(sourcePath_))
        return KTF_JOB_SOURCE_KEPT;
    return KTF_JOB_DONE;
}

void JobFiles::Abandon()
{
    if (sourceFile_ != kNoFile)
        files_.Close(sourceFile_);
    sourceFile_ = kNoFile;
    passage_.Attach(kNoFile);
    output_.Discard();
}

} // namespace ktf
