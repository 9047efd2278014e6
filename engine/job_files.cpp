#include "job_files.h"

#include "ktfengine.h"

#include <cstring>

namespace ktf {

int JobFiles::Open(const char* sourcePath, const char* outputPath, size_t outputFolderLength, bool executable)
{
    Abandon();
    const size_t length = BoundedLength(sourcePath, kMaxPathBytes);
    if (length > kMaxPathBytes)
        return KTF_JOB_SOURCE_UNREADABLE;
    std::memcpy(sourcePath_, sourcePath, length + 1);
    sourceFile_ = files_.OpenRead(sourcePath_, source_);
    if (sourceFile_ == kNoFile)
        return KTF_JOB_SOURCE_UNREADABLE;
    if (!output_.Create(outputPath, outputFolderLength, executable))
        return KTF_JOB_OUTPUT_UNWRITABLE;
    return 0;
}

bool JobFiles::Complete(bool eraseSource)
{
    if (sourceFile_ != kNoFile)
        files_.Close(sourceFile_);
    sourceFile_ = kNoFile;
    if (!passage_.PassOn())
        return false;
    // With the source about to go, the output must be on the device before the rename makes it visible.
    CommitOptions options;
    options.durable = eraseSource;
    if (!output_.Commit(source_, options))
        return false;
    // The output is complete and in place; a source that cannot be deleted merely stays.
    if (eraseSource)
        files_.Remove(sourcePath_);
    return true;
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
