// An output file that is written aside and only put in place once complete: until then a file of the
// final name is left untouched, and a discarded (or destroyed) output leaves nothing behind.
#pragma once

#include "file_ops.h"

#include <cstddef>
#include <cstdint>

namespace ktf {

class StagedOutput {
public:
    explicit StagedOutput(FileOps& files) : files_(files) {}
    ~StagedOutput() { Discard(); }
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Starts the output of finalPath (at most kMaxFilePathBytes long), staged in the folder formed by its
    // first folderLength bytes. An output still open is discarded first.
    bool Create(const char* finalPath, size_t folderLength, bool executable);
    bool Write(const uint8_t* data, size_t size);
    // Puts the complete output in place under its final name with the given times. On any failure the
    // output is removed.
    CommitResult Commit(const FileInfo& times, CommitOptions options);
    // Closes and removes the output, if any.
    void Discard();

private:
    FileOps& files_;
    StagedFile staged_;
    char finalPath_[kMaxFilePathBytes + 1] = {};
};

} // namespace ktf
