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

// Files are read and written in blocks of this size, whatever the slice size: large enough to keep
// system calls rare, small enough for a block to stay in the processor's cache while it is transformed.
inline constexpr size_t kBlockBytes = size_t{1} << 18;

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
    bool Write(const uint8_t* data, size_t size);
    // Optionally syncs, then closes, sets the times and renames onto the final name. On any failure the
    // temporary file is removed and false is returned.
    bool Commit(const FileInfo& times, bool durable);
    // Closes and removes the temporary file, if any.
    void Discard();

private:
    FileOps& files_;
    FileHandle file_ = kNoFile;
    char finalPath_[kMaxPathBytes + 1] = {};
    char stagingPath_[kMaxStagingPathBytes + 1] = {};
};

// Carries input files to an output in large blocks. The job takes each block's bytes in pieces of any
// size, may change them in place, and every byte taken goes on to the output as it then stands, written
// when the block is used up or on PassOn(). One buffer serves input and output, so no byte is copied
// in user space.
class BlockPassage {
public:
    enum class Fill { Data, End, ReadError, WriteError };

    BlockPassage(FileOps& files, StagedOutput& output) : files_(files), output_(output) {}

    // Reads from file next. The bytes taken from the previous input must have been passed on.
    void Attach(FileHandle file);
    // Makes at least one byte available, first passing on what was taken if the block is used up.
    Fill Refill();
    size_t Available() const { return end_ - begin_; }
    uint8_t* Data() { return buffer_ + begin_; }
    void Take(size_t size) { begin_ += size; }
    // Writes the bytes taken and not yet written.
    bool PassOn();

private:
    FileOps& files_;
    StagedOutput& output_;
    FileHandle file_ = kNoFile;
    size_t written_ = 0;          // buffer_[0, written_) is on the output
    size_t begin_ = 0;            // buffer_[written_, begin_) was taken and waits to be written
    size_t end_ = 0;              // buffer_[begin_, end_) is available
    uint8_t buffer_[kBlockBytes]; // left uninitialised: only bytes read are ever looked at
};

// Ends a job whose source has been read: closes the source, writes what is left, puts the output in place
// with the source's times and, when erasing, deletes the source only after that. Returns false when the
// output could not be completed; the source then stays where it is.
bool CompleteJobOutput(FileOps& files, FileHandle& sourceFile, BlockPassage& passage, StagedOutput& output,
                       const FileInfo& source, const char* sourcePath, bool eraseSource);

} // namespace ktf
