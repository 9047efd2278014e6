// POSIX file operations: plain descriptors, 64-bit sizes, nanosecond times.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

#include "../file_ops.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ktf {
namespace {

FileTime FromTimespec(const timespec& t)
{
    return FileTime{static_cast<int64_t>(t.tv_sec), static_cast<int32_t>(t.tv_nsec)};
}

timespec ToTimespec(const FileTime& t)
{
    timespec out{};
    out.tv_sec = static_cast<time_t>(t.seconds);
    out.tv_nsec = t.nanoseconds;
    return out;
}

int Descriptor(FileHandle file)
{
    return static_cast<int>(file);
}

class PosixFileOps final : public FileOps {
public:
    FileHandle OpenRead(const char* path, FileInfo& info) override
    {
        // Non-blocking, so that opening a pipe cannot hang; such a file is refused below anyway.
        const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return kNoFile;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return kNoFile;
        }
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
        info.size = static_cast<int64_t>(st.st_size);
        info.lastAccess = FromTimespec(st.st_atim);
        info.lastWrite = FromTimespec(st.st_mtim);
        return fd;
    }

    bool Seek(FileHandle file, int64_t offset) override
    {
        return offset >= 0 && lseek(Descriptor(file), static_cast<off_t>(offset), SEEK_SET) == offset;
    }

    FileHandle CreateNew(const char* path, bool executable, bool& alreadyExists) override
    {
        // The umask trims these modes as it would for any new file of the user.
        const mode_t mode = executable ? 0777 : 0666;
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        alreadyExists = fd < 0 && errno == EEXIST;
        return fd < 0 ? kNoFile : fd;
    }

    int64_t Read(FileHandle file, void* data, size_t size) override
    {
        for (;;) {
            const ssize_t n = read(Descriptor(file), data, size);
            if (n >= 0)
                return n;
            if (errno != EINTR)
                return -1;
        }
    }

    bool Write(FileHandle file, const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = write(Descriptor(file), bytes, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    bool Sync(FileHandle file) override
    {
        return fsync(Descriptor(file)) == 0;
    }

    bool Close(FileHandle file) override
    {
        return close(Descriptor(file)) == 0;
    }

    bool SetTimes(const char* path, const FileInfo& times) override
    {
        const timespec both[2] = {ToTimespec(times.lastAccess), ToTimespec(times.lastWrite)};
        return utimensat(AT_FDCWD, path, both, 0) == 0;
    }

    bool Replace(const char* from, const char* to) override
    {
        return rename(from, to) == 0;
    }

    bool Remove(const char* path) override
    {
        return unlink(path) == 0;
    }
};

} // namespace

FileOps& PlatformFileOps()
{
    static PosixFileOps ops;
    return ops;
}

} // namespace ktf
