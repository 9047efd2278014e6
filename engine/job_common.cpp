#include "job_common.h"

#include <chrono>
#include <cstring>

namespace ktf {
namespace {

// Attempts at a fresh temporary name before giving up; a clash needs another file of the same pattern.
constexpr int kStagingNameAttempts = 64;

uint64_t Mix64(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// ".ktf" + eight hex digits + ".tmp": hidden on POSIX, recognisable as ours everywhere.
void StagingName(char* out, uint64_t value)
{
    static const char kHex[] = "0123456789abcdef";
    std::memcpy(out, ".ktf", 4);
    for (int i = 0; i < 8; ++i)
        out[4 + i] = kHex[(value >> (4 * i)) & 0xF];
    std::memcpy(out + 12, ".tmp", 5);
}

} // namespace

int ChunkSizeFor(int64_t sourceSize)
{
    if (sourceSize > 10000000)
        return 10000;
    if (sourceSize <= 100000)
        return 1000;
    return 5000;
}

int ProgressRate(int64_t done, int64_t total)
{
    if (total <= 0 || done >= total)
        return 100;
    if (done <= 0)
        return 0;
    // done < total: the product stays in range for any size a file system holds (below 2^56 bytes).
    return static_cast<int>(done * 100 / total);
}

void BlockPassage::Attach(FileHandle file)
{
    file_ = file;
    written_ = begin_ = end_ = 0;
}

BlockPassage::Fill BlockPassage::Refill()
{
    if (begin_ < end_)
        return Fill::Data;
    if (!PassOn())
        return Fill::WriteError;
    written_ = begin_ = end_ = 0;
    if (file_ == kNoFile)
        return Fill::ReadError;
    const int64_t n = files_.Read(file_, buffer_, sizeof buffer_);
    if (n < 0)
        return Fill::ReadError;
    end_ = static_cast<size_t>(n);
    return n > 0 ? Fill::Data : Fill::End;
}

bool BlockPassage::PassOn()
{
    if (written_ == begin_)
        return true;
    const bool ok = output_.Write(buffer_ + written_, begin_ - written_);
    written_ = begin_;
    return ok;
}

bool StagedOutput::Create(const char* finalPath, size_t folderLength, bool executable)
{
    Discard();
    const size_t finalLength = std::strlen(finalPath);
    if (finalLength > kMaxPathBytes || folderLength > finalLength)
        return false;
    std::memcpy(finalPath_, finalPath, finalLength + 1);
    std::memcpy(stagingPath_, finalPath, folderLength);

    static uint64_t sequence = 0;
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < kStagingNameAttempts; ++attempt) {
        StagingName(stagingPath_ + folderLength, Mix64(now ^ Mix64(++sequence)));
        bool exists = false;
        file_ = files_.CreateNew(stagingPath_, executable, exists);
        if (file_ != kNoFile)
            return true;
        if (!exists)
            break;
    }
    stagingPath_[0] = '\0';
    return false;
}

bool StagedOutput::Write(const uint8_t* data, size_t size)
{
    return file_ != kNoFile && files_.Write(file_, data, size);
}

bool StagedOutput::Commit(const FileInfo& times, bool durable)
{
    if (file_ == kNoFile) {
        Discard();
        return false;
    }
    bool ok = !durable || files_.Sync(file_);
    ok = files_.Close(file_) && ok;
    file_ = kNoFile;
    ok = ok && files_.SetTimes(stagingPath_, times) && files_.Replace(stagingPath_, finalPath_);
    if (!ok) {
        files_.Remove(stagingPath_);
        stagingPath_[0] = '\0';
        return false;
    }
    stagingPath_[0] = '\0';
    return true;
}

void StagedOutput::Discard()
{
    if (file_ != kNoFile) {
        files_.Close(file_);
        file_ = kNoFile;
    }
    if (stagingPath_[0] != '\0') {
        files_.Remove(stagingPath_);
        stagingPath_[0] = '\0';
    }
}

bool CompleteJobOutput(FileOps& files, FileHandle& sourceFile, BlockPassage& passage, StagedOutput& output,
                       const FileInfo& source, const char* sourcePath, bool eraseSource)
{
    files.Close(sourceFile);
    sourceFile = kNoFile;
    if (!passage.PassOn())
        return false;
    // With the source about to go, the output must be on the device before the rename makes it visible.
    if (!output.Commit(source, eraseSource))
        return false;
    // The output is complete and in place; a source that cannot be deleted merely stays.
    if (eraseSource)
        files.Remove(sourcePath);
    return true;
}

} // namespace ktf
