/*
 * Holds one output's final path and staging state and hands each step to the FileOps it was given:
 * Create copies the path, Write needs an open staged file, and Commit and Discard act on that
 * file.
 */
#include "staged_output.h"

#include <cstring>

namespace ktf {

bool StagedOutput::Create(const char* finalPath, size_t folderLength, bool executable)
{
    Discard();
    const size_t finalLength = BoundedLength(finalPath, kMaxFilePathBytes);
    // BoundedLength returns 1024 for any longer path, which fails here.
    if (finalLength > kMaxFilePathBytes || folderLength > finalLength)
        return false;
    std::memcpy(finalPath_, finalPath, finalLength + 1);
    return files_.CreateStaged(finalPath_, folderLength, executable, staged_);
}

bool StagedOutput::Write(const uint8_t* data, size_t size)
{
    return staged_.file != kNoFile && files_.Write(staged_.file, data, size);
}

CommitResult StagedOutput::Commit(const FileInfo& times, CommitOptions options)
{
    return files_.CommitStaged(staged_, finalPath_, times, options);
}

void StagedOutput::Discard()
{
    files_.DiscardStaged(staged_);
}

} // namespace ktf
