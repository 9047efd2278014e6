// POSIX file operations of the decryptor. Times keep their nanoseconds.
#include "../platform_files.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ktf::unseal {
namespace {

constexpr int64_t kNanosPerSecond = 1000000000;

// Folds a timespec into one nanosecond count, the unit FileTimes carries on this platform.
int64_t ToNanos(const timespec& t)
{
    return static_cast<int64_t>(t.tv_sec) * kNanosPerSecond + t.tv_nsec;
}

// Splits nanoseconds back into a timespec. For a negative count, truncating division leaves a
// negative remainder, so one second is borrowed: -1 ns becomes tv_sec -1 and tv_nsec 999999999.
timespec FromNanos(int64_t nanos)
{
    timespec t{};
    t.tv_sec = static_cast<time_t>(nanos / kNanosPerSecond);
    t.tv_nsec = static_cast<long>(nanos % kNanosPerSecond);
    if (t.tv_nsec < 0) {
        t.tv_nsec += kNanosPerSecond;
        --t.tv_sec;
    }
    return t;
}

} // namespace

// readlink writes no terminator and truncates silently, so a result that fills the whole buffer is
// taken as not fitting.
bool OwnProgramPath(char* out, size_t capacity)
{
    if (capacity == 0)
        return false;
    const ssize_t n = readlink("/proc/self/exe", out, capacity);
    if (n <= 0 || static_cast<size_t>(n) >= capacity) {
        out[0] = '\0';
        return false;
    }
    out[n] = '\0';
    return true;
}

bool ReadFileStatus(const char* path, uint64_t& size, FileTimes& times)
{
    struct stat st {};
    // A negative size is refused so that the unsigned cast cannot wrap.
    if (stat(path, &st) != 0 || st.st_size < 0)
        return false;
    size = static_cast<uint64_t>(st.st_size);
    times.lastAccess = ToNanos(st.st_atim);
    times.lastWrite = ToNanos(st.st_mtim);
    return true;
}

std::FILE* OpenForReading(const char* path)
{
    return std::fopen(path, "rb");
}

bool SeekTo(std::FILE* file, uint64_t offset)
{
    // Offsets above INT64_MAX cannot be a signed 64-bit offset and are refused before the cast.
    if (offset > static_cast<uint64_t>(INT64_MAX))
        return false;
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::FILE* CreateTemporaryFile(const char* directory, char* pathOut, size_t capacity)
{
    static constexpr char kPattern[] = ".ktfunseal-XXXXXX";
    const size_t dirLength = std::strlen(directory);
    // sizeof kPattern counts its terminator, so the check leaves room for the zero byte mkstemp
    // needs.
    if (dirLength + sizeof kPattern > capacity)
        return nullptr;
    std::memcpy(pathOut, directory, dirLength);
    std::memcpy(pathOut + dirLength, kPattern, sizeof kPattern);
    const int fd = mkstemp(pathOut);
    if (fd < 0) {
        pathOut[0] = '\0';
        return nullptr;
    }
    // mkstemp makes the file private; the restored file gets the permissions of any newly created file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* file = fdopen(fd, "wb");
    // On failure the descriptor is closed and the just-created file is removed, so nothing is left
    // behind.
    if (file == nullptr) {
        close(fd);
        unlink(pathOut);
        pathOut[0] = '\0';
    }
    return file;
}

bool ApplyFileTimes(const char* path, const FileTimes& times)
{
    const timespec both[2] = {FromNanos(times.lastAccess), FromNanos(times.lastWrite)};
    return utimensat(AT_FDCWD, path, both, 0) == 0;
}

bool ReplaceFile(const char* from, const char* to)
{
    return std::rename(from, to) == 0;
}

bool RemoveFile(const char* path)
{
    return unlink(path) == 0;
}

} // namespace ktf::unseal
