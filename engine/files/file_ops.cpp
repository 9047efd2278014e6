// Staged outputs built from the plain file operations, for every platform that has no better way.
#include "file_ops.h"

#include <chrono>
#include <cstring>

namespace ktf {
namespace {

// Attempts at a fresh temporary name before giving up; a clash needs another file of the same pattern.
constexpr int kStagingNameAttempts = 64;
// Followed by a terminating NUL written by the last memcpy.
constexpr size_t kStagingNameBytes = 16; // ".ktf" + eight hex digits + ".tmp"

uint64_t Mix64(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

void FileOps::NextStagingName(StagedFile& staged)
{
    static_assert(kMaxFilePathBytes + kStagingNameBytes <= kMaxStagingPathBytes);
    static const char kHex[] = "0123456789abcdef";
    static uint64_t sequence = 0;
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter makes calls within one clock tick differ; Mix64 spreads both values over all 64
    // bits.
    const uint64_t value = Mix64(now ^ Mix64(++sequence));
    char* out = staged.stagingPath + staged.folderLength;
    std::memcpy(out, ".ktf", 4);
    // The eight lowest nibbles of value, lowest first, as hex digits.
    for (int i = 0; i < 8; ++i)
        out[4 + i] = kHex[(value >> (4 * i)) & 0xF];
    // Five bytes copy the NUL too, so the path ends right after the new name, and a retry
    // overwrites the same place.
    std::memcpy(out + 12, ".tmp", 5);
}

bool FileOps::CreateStaged(const char* finalPath, size_t folderLength, bool executable, StagedFile& staged)
{
    staged = StagedFile{};
    // folderLength bytes of finalPath are copied, so it may exceed neither the path's length nor
    // the limit.
    if (folderLength > BoundedLength(finalPath, kMaxFilePathBytes) || folderLength > kMaxFilePathBytes)
        return false;
    staged.folderLength = folderLength;
    std::memcpy(staged.stagingPath, finalPath, folderLength);

    for (int attempt = 0; attempt < kStagingNameAttempts; ++attempt) {
        NextStagingName(staged);
        bool exists = false;
        staged.file = CreateNew(staged.stagingPath, executable, exists);
        if (staged.file != kNoFile)
            return true;
        // Only a name clash is worth another attempt; any other failure of CreateNew ends the
        // loop.
        if (!exists)
            break;
    }
    // An empty path tells DiscardStaged that no staging file of ours exists.
    staged.stagingPath[0] = '\0';
    return false;
}

CommitResult FileOps::CommitStaged(StagedFile& staged, const char* finalPath, const FileInfo& times,
                                   CommitOptions options)
{
    // This default never produces unnamed files, so such a file, like a missing handle, is
    // discarded and the commit fails.
    if (staged.file == kNoFile || staged.unnamed) {
        DiscardStaged(staged);
        return CommitResult::Failed;
    }
    bool ok = !options.durable || Sync(staged.file);
    ok = ok && SetPermissions(staged.file, options.permissions);
    // Close runs even after an earlier failure, so the handle is always released; its own failure
    // also fails the commit.
    ok = Close(staged.file) && ok;
    staged.file = kNoFile;
    // Times are set by path after the close, so no later write changes them, and before the
    // rename, so the final name never shows other times.
    ok = ok && (SetTimes(staged.stagingPath, times) || options.timesOptional);
    bool existed = false;
    if (ok)
        ok = options.replace ? Replace(staged.stagingPath, finalPath)
                             : RenameNew(staged.stagingPath, finalPath, existed);
    // Any failure removes the staging file, leaving nothing of it behind.
    if (!ok)
        Remove(staged.stagingPath);
    staged.stagingPath[0] = '\0';
    // NameTaken only when RenameNew found the final name taken; every other failure is Failed.
    return ok ? CommitResult::Done : existed ? CommitResult::NameTaken : CommitResult::Failed;
}

bool FileOps::RenameNew(const char* from, const char* to, bool& existed)
{
    // Any kind of entry, a folder or a link included, counts as taken.
    existed = KindOf(to) != PathKind::Absent;
    return !existed && Replace(from, to);
}

bool FileOps::IdentityOf(const char* /*path*/, FileIdentity& identity)
{
    identity = FileIdentity{};
    return false;
}

void FileOps::DiscardStaged(StagedFile& staged)
{
    if (staged.file != kNoFile) {
        Close(staged.file);
        staged.file = kNoFile;
    }
    if (staged.stagingPath[0] != '\0') {
        Remove(staged.stagingPath);
        staged.stagingPath[0] = '\0';
    }
    staged.unnamed = false;
}

bool ReadFully(FileOps& files, FileHandle file, uint8_t* data, size_t size, size_t& got)
{
    got = 0;
    while (got < size) {
        // Read may return fewer bytes than asked: with size 100, reads of 60 and then 40 end the
        // loop with got = 100.
        const int64_t n = files.Read(file, data + got, size - got);
        if (n < 0)
            return false;
        // At the end of the file got stays short; it still returns true.
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return true;
}

} // namespace ktf
