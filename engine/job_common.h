// What the encryption and decryption jobs share: the slice size and progress rules, block-buffered
// reading, and an output that is staged in a temporary file and only put in place once complete.
#pragma once

#include "cipher_params.h"
#include "fileops.h"

#include <cstddef>
#include <cstdint>

namespace ktf {

// Payload bytes per call by source size: more than 10,000,000 -> 10000; 100,000 or fewer -> 1000;
// otherwise 5000.
int ChunkSizeFor(int64_t sourceSize);

// done * 100 / total, rounded toward zero and kept within 0..100 (100 when total is not positive).
int ProgressRate(int64_t done, int64_t total);

// Files are read and written in blocks of this size, whatever the slice size.
inline constexpr size_t kBlockBytes = size_t{1} << 20;

// Reads a file in large blocks and hands it out in pieces of any size.
class BlockReader {
public:
    explicit BlockReader(FileOps& files) : files_(files) {}

    void Attach(FileHandle file);
    // Makes at least one byte available; false at the end of the file or on an error (see Failed()).
    bool Fill();
    size_t Available() const { return end_ - begin_; }
    const uint8_t* Data() const { return buffer_ + begin_; }
    void Consume(size_t size) { begin_ += size; }
    bool Failed() const { return failed_; }

private:
    FileOps& files_;
    FileHandle file_ = kNoFile;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool failed_ = false;
    uint8_t buffer_[kBlockBytes];  // left uninitialised: only the bytes read are ever looked at
};

// Longest temporary path: the output's folder (at most a whole output path) and a short unique name.
inline constexpr int kMaxStagingPathBytes = kMaxPathBytes + 24;

// An output file written to a temporary file in its destination folder and renamed onto its final name
// only after every byte was written and the file closed. Until then a file of the final name is left
// untouched; a discarded output leaves nothing behind.
class StagedOutput {
public:
    explicit StagedOutput(FileOps& files) : files_(files) {}
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Creates the temporary file in the folder formed by the first folderLength bytes of finalPath.
    bool Create(const char* finalPath, size_t folderLength, bool executable);
    bool IsOpen() const { return file_ != kNoFile; }

    // Room for size (at most kBlockBytes) more bytes; fill it, then Append(size). nullptr if a write
    // of the buffered bytes failed.
    uint8_t* Reserve(size_t size);
    void Append(size_t size) { used_ += size; }
    bool Write(const uint8_t* data, size_t size);

    // Writes what is buffered, optionally syncs, closes, sets the times and renames onto the final name.
    // On any failure the temporary file is removed and false is returned.
    bool Commit(const FileInfo& times, bool durable);
    // Closes and removes the temporary file, if any.
    void Discard();

private:
    bool Flush();

    FileOps& files_;
    FileHandle file_ = kNoFile;
    size_t used_ = 0;
    char finalPath_[kMaxPathBytes + 1] = {};
    char stagingPath_[kMaxStagingPathBytes + 1] = {};
    uint8_t buffer_[kBlockBytes];  // left uninitialised: only bytes placed there are written
};

}  // namespace ktf
