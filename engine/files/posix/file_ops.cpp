// POSIX file operations: plain descriptors, 64-bit sizes, nanosecond times, owner-only files in progress.
// Staged outputs are unnamed files (O_TMPFILE) where the kernel and the file system offer them.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1 // O_TMPFILE, AT_EMPTY_PATH and renameat2
#endif

#include "../file_ops.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

FileIdentity IdentityOfStatus(const struct stat& st)
{
    FileIdentity identity;
    identity.volume = static_cast<uint64_t>(st.st_dev);
    identity.node = static_cast<uint64_t>(st.st_ino);
    identity.known = true;
    return identity;
}

// Makes a new name durable: the folder holding path is synced (where the file system can sync a folder).
bool SyncFolderOf(const char* path, size_t folderLength)
{
    char folder[kMaxFilePathBytes + 2];
    if (folderLength == 0 || folderLength > kMaxFilePathBytes) {
        std::memcpy(folder, ".", 2);
    } else {
        std::memcpy(folder, path, folderLength);
        folder[folderLength] = '\0';
    }
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

// Files in progress: readable and writable by their owner alone.
mode_t InProgressMode(bool executable)
{
    return executable ? 0700 : 0600;
}

// Gives an unnamed file the name path, failing with EEXIST if the name is taken: through its /proc link,
// which any user may do, or else directly by its descriptor, which needs a privilege.
bool LinkUnnamed(int fd, const char* path)
{
    char procPath[32];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, procPath, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0;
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
        info.permissions = static_cast<int32_t>(st.st_mode & 0777);
        info.identity = IdentityOfStatus(st);
        return fd;
    }

    bool Seek(FileHandle file, int64_t offset) override
    {
        return offset >= 0 && lseek(Descriptor(file), static_cast<off_t>(offset), SEEK_SET) == offset;
    }

    FileHandle CreateNew(const char* path, bool executable, bool& alreadyExists) override
    {
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, InProgressMode(executable));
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

    bool SetPermissions(FileHandle file, int32_t permissions) override
    {
        // The bits are set as given, whatever the umask: they are the source's, which the user chose.
        return permissions < 0 || fchmod(Descriptor(file), static_cast<mode_t>(permissions & 0777)) == 0;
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

    PathKind KindOf(const char* path) override
    {
        struct stat st {};
        if (lstat(path, &st) != 0)
            return errno == ENOENT ? PathKind::Absent : PathKind::Other;
        if (S_ISLNK(st.st_mode))
            return PathKind::SymbolicLink;
        return S_ISREG(st.st_mode) ? PathKind::RegularFile : PathKind::Other;
    }

    bool RenameNew(const char* from, const char* to, bool& existed) override
    {
        existed = false;
        if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
            // A file system without that rename: a hard link fails the same way, and the old name goes.
            if (link(from, to) == 0) {
                unlink(from);
                return true;
            }
            if (errno == EPERM || errno == ENOTSUP)
                return FileOps::RenameNew(from, to, existed); // nor links: look, then rename
        }
        existed = errno == EEXIST;
        return false;
    }

    bool IdentityOf(const char* path, FileIdentity& identity) override
    {
        struct stat st {};
        identity = FileIdentity{};
        if (lstat(path, &st) != 0)
            return false;
        identity = IdentityOfStatus(st);
        return true;
    }

    bool CreateStaged(const char* finalPath, size_t folderLength, bool executable, StagedFile& staged) override
    {
#ifdef O_TMPFILE
        if (CreateUnnamed(finalPath, folderLength, executable, staged))
            return true;
#endif
        // The kernel or the file system has no unnamed files: a named temporary file as anywhere else.
        return FileOps::CreateStaged(finalPath, folderLength, executable, staged);
    }

    CommitResult CommitStaged(StagedFile& staged, const char* finalPath, const FileInfo& times,
                              CommitOptions options) override
    {
        const size_t folderLength = staged.folderLength;
        const CommitResult result = staged.unnamed ? CommitUnnamed(staged, finalPath, times, options)
                                                   : FileOps::CommitStaged(staged, finalPath, times, options);
        // A durable output's name is on the device too: the folder holding it is synced, or the output goes.
        if (result == CommitResult::Done && options.durable && !SyncFolderOf(finalPath, folderLength)) {
            Remove(finalPath);
            return CommitResult::Failed;
        }
        return result;
    }

private:
    CommitResult CommitUnnamed(StagedFile& staged, const char* finalPath, const FileInfo& times, CommitOptions options)
    {
        const int fd = Descriptor(staged.file);
        const timespec both[2] = {ToTimespec(times.lastAccess), ToTimespec(times.lastWrite)};
        bool ok = !options.durable || Sync(staged.file);
        ok = ok && SetPermissions(staged.file, options.permissions);
        ok = ok && (futimens(fd, both) == 0 || options.timesOptional);
        bool existed = false;
        if (ok && !options.replace) {
            // A link never replaces: the complete file takes its final name in one step, or none at all.
            const bool linked = LinkUnnamed(fd, finalPath);
            existed = !linked && errno == EEXIST;
            ok = Close(staged.file) && linked;
            staged.file = kNoFile;
            staged.unnamed = false;
            if (linked && !ok)
                Remove(finalPath); // named, but the close reported a delayed write failure
            return ok ? CommitResult::Done : existed ? CommitResult::NameTaken : CommitResult::Failed;
        }
        // A link cannot replace a file, a rename can: the complete file is linked under a fresh temporary
        // name first, and that name then renamed onto the final one.
        ok = ok && LinkUnderStagingName(staged, finalPath);
        ok = Close(staged.file) && ok;
        staged.file = kNoFile;
        staged.unnamed = false;
        ok = ok && Replace(staged.stagingPath, finalPath);
        if (!ok && staged.stagingPath[0] != '\0')
            Remove(staged.stagingPath);
        staged.stagingPath[0] = '\0';
        return ok ? CommitResult::Done : CommitResult::Failed;
    }

#ifdef O_TMPFILE
    bool CreateUnnamed(const char* finalPath, size_t folderLength, bool executable, StagedFile& staged)
    {
        staged = StagedFile{};
        if (folderLength > BoundedLength(finalPath, kMaxFilePathBytes) || folderLength > kMaxFilePathBytes)
            return false;
        // Linking the file needs /proc (or a privilege); without it the named way is the safe one.
        static const bool procFds = access("/proc/self/fd", X_OK) == 0;
        if (!procFds)
            return false;
        char folder[kMaxFilePathBytes + 2];
        if (folderLength == 0) {
            std::memcpy(folder, ".", 2);
        } else {
            std::memcpy(folder, finalPath, folderLength);
            folder[folderLength] = '\0';
        }
        const int fd = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, InProgressMode(executable));
        if (fd < 0)
            return false;
        staged.file = fd;
        staged.unnamed = true;
        staged.folderLength = folderLength;
        return true;
    }
#endif

    bool LinkUnderStagingName(StagedFile& staged, const char* finalPath)
    {
#ifdef O_TMPFILE
        std::memcpy(staged.stagingPath, finalPath, staged.folderLength);
        for (int attempt = 0; attempt < 64; ++attempt) {
            NextStagingName(staged);
            if (LinkUnnamed(Descriptor(staged.file), staged.stagingPath))
                return true;
            if (errno != EEXIST)
                break;
        }
#else
        (void)finalPath;
#endif
        staged.stagingPath[0] = '\0';
        return false;
    }
};

} // namespace

FileOps& PlatformFileOps()
{
    static PosixFileOps ops;
    return ops;
}

} // namespace ktf
