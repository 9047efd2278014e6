// POSIX file status, folders, standard streams and error texts.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

#include "../platform.h"

#include "../interrupts.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ktf::cli {
namespace {

// Regular files, folders and symbolic links get their own kind; devices, pipes, sockets and
// anything else are Other.
EntryKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

// A call cut short by a signal is made again, unless the signal asked ktf to stop.
bool Retry()
{
    // Callers test it right after the failed call, while errno still holds that call's code; any
    // error but EINTR ends the call with its cause.
    return errno == EINTR && !Interrupted();
}

// Takes the folder part of path by its last slash, as in "a/b/c" → "a/b", "c" → "." and "/c" →
// "/". Syncing that folder's descriptor makes the entry of a new or renamed file reach storage
// too.
bool SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder; the rename is then as durable as they make it.
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

} // namespace

EntryStatus Examine(const std::string& path)
{
    EntryStatus status;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        status.error = SystemErrorText(errno);
        return status;
    }
    // lstat sees a final link as itself, so kind and target are equal for everything but a link.
    status.kind = status.target = KindOf(st.st_mode);
    if (status.kind == EntryKind::Link) {
        struct stat target {};
        // A link is followed once more with stat; its status then carries the size, volume and
        // node of what it leads to, and a dangling link has target Missing.
        status.target = stat(path.c_str(), &target) == 0 ? KindOf(target.st_mode) : EntryKind::Missing;
        st = target;
    }
    // A negative st_size is taken as 0, so size is never wrapped into a huge unsigned value.
    status.size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    status.volume = static_cast<uint64_t>(st.st_dev);
    status.node = static_cast<uint64_t>(st.st_ino);
    return status;
}

bool SameFile(const EntryStatus& a, const EntryStatus& b)
{
    // Both targets must exist, so two entries that could not be examined, or dangling links, never
    // match on their empty volume and node. A link and its target match, since Examine gives a
    // link the ids of what it leads to.
    return a.target != EntryKind::Missing && b.target != EntryKind::Missing && a.volume == b.volume && a.node == b.node;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error)
{
    names.clear();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        error = SystemErrorText(errno);
        return false;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart. That
    // is why errno is cleared before the first read and again after each entry.
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0) {
        error = SystemErrorText(readError);
        return false;
    }
    // Sorted byte by byte, so the order does not depend on how the file system stores entries.
    std::sort(names.begin(), names.end());
    return true;
}

namespace {

// Unlike Examine, nothing is followed here: a link keeps kind Link, and its size, volume and node
// are its own.
void StatusOf(const struct stat& st, EntryStatus& status)
{
    status.kind = status.target = KindOf(st.st_mode);
    status.size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    status.volume = static_cast<uint64_t>(st.st_dev);
    status.node = static_cast<uint64_t>(st.st_ino);
}

// Takes an open descriptor into a handle once fstat tells what it is; closes it on failure.
FolderHandle HeldFolder(int fd, EntryStatus& status, std::string& error)
{
    struct stat st {};
    // A negative fd comes from a failed open whose errno is still current. A descriptor that fstat
    // cannot examine is closed, so no path leaks it.
    if (fd < 0 || fstat(fd, &st) != 0) {
        error = SystemErrorText(errno);
        if (fd >= 0)
            close(fd);
        return kNoFolder;
    }
    StatusOf(st, status);
    // The descriptor itself serves as the handle; kNoFolder, -1, is never a valid descriptor.
    return fd;
}

} // namespace

FolderHandle OpenFolder(const std::string& path, EntryStatus& status, std::string& error)
{
    // open follows links anywhere in path, including a final one; O_DIRECTORY makes anything but a
    // folder fail.
    return HeldFolder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), status, error);
}

FolderHandle OpenFolderIn(FolderHandle parent, const std::string& name, EntryStatus& status, std::string& error)
{
    // O_NOFOLLOW makes a final link fail with ELOOP, and O_DIRECTORY makes a file fail with
    // ENOTDIR. Both give the one message below; any other error reaches HeldFolder with its system
    // text.
    const int fd = openat(static_cast<int>(parent), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) {
        error = "is no longer a folder (a symbolic link or a file took its place)";
        return kNoFolder;
    }
    return HeldFolder(fd, status, error);
}

void CloseFolder(FolderHandle folder)
{
    // kNoFolder is ignored, so a caller may close a handle whether or not its open succeeded.
    if (folder != kNoFolder)
        close(static_cast<int>(folder));
}

bool ListFolderIn(FolderHandle folder, std::vector<std::string>& names, std::string& error)
{
    names.clear();
    // The listing takes a descriptor of its own, so that the handle stays open for the entries' opens.
    const int fd = openat(static_cast<int>(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // fdopendir takes fd over, and closedir later closes it. Only when fdopendir fails is fd
    // closed here.
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        error = SystemErrorText(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0) {
        error = SystemErrorText(readError);
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

EntryStatus ExamineIn(FolderHandle folder, const std::string& name)
{
    EntryStatus status;
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW examines a link as itself. On failure kind stays Missing and error holds
    // the cause.
    if (fstatat(static_cast<int>(folder), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        status.error = SystemErrorText(errno);
    else
        StatusOf(st, status);
    return status;
}

bool OpenFileIn(FolderHandle folder, const std::string& name, EntryStatus& status, std::string& error)
{
    // A path descriptor: a link is opened as itself, not followed, and nothing is read or blocked on.
    const int fd = openat(static_cast<int>(folder), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = SystemErrorText(errno);
        return false;
    }
    struct stat st {};
    const bool examined = fstat(fd, &st) == 0;
    // errno is saved before close, so the reported cause is the one from fstat.
    const int cause = errno;
    close(fd);
    if (!examined) {
        error = SystemErrorText(cause);
        return false;
    }
    StatusOf(st, status);
    return true;
}

std::string NativePath(const std::string& path)
{
    // POSIX paths already use '/', the separator the engine splits on.
    return path;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // JoinPath("a", "b") and JoinPath("a/", "b") both give "a/b", while JoinPath("", "b") gives
    // "b".
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool CanRead(const std::string& path, std::string& error)
{
    // Non-blocking, so that a pipe with no writer cannot hold ktf here.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = SystemErrorText(errno);
        return false;
    }
    // Only the open is tested; no byte is read.
    close(fd);
    return true;
}

bool RemoveEntry(const std::string& path, std::string& error)
{
    // unlink removes the name itself, so a link goes and what it leads to stays.
    if (unlink(path.c_str()) == 0)
        return true;
    error = SystemErrorText(errno);
    return false;
}

bool SyncToStorage(const std::string& path, std::string& error)
{
    // O_NOFOLLOW makes a link at path fail instead of syncing the file it leads to.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = SystemErrorText(errno);
        return false;
    }
    const bool synced = fsync(fd) == 0;
    const int cause = errno;
    close(fd);
    // The folder is synced only after the file. The reported cause is the file's when its sync
    // failed, and otherwise it is the folder's.
    if (!synced || !SyncFolderOf(path)) {
        error = SystemErrorText(synced ? errno : cause);
        return false;
    }
    return true;
}

std::string ProgramFolder()
{
    char path[4096];
    // readlink adds no terminating byte, so the string is built from the count n. A failure or an
    // empty result gives an empty folder.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string program(path, static_cast<size_t>(n));
    const size_t slash = program.rfind('/');
    // "/usr/bin/ktf" gives "/usr/bin/", keeping the slash as the header promises.
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

std::vector<std::string> FurtherStubFolders(bool)
{
    // No further stub folders exist here, for either kind of receiver.
    return {};
}

int LastSystemError()
{
    return errno;
}

void ClearSystemError()
{
    errno = 0;
}

std::string SystemErrorText(int code)
{
    return std::strerror(code);
}

void PutText(std::FILE* stream, const std::string& text)
{
    // The bytes go out as they are, with no conversion of encoding.
    std::fputs(text.c_str(), stream);
}

void PrepareStandardStreams()
{
    // With SIGPIPE ignored, writing to a closed pipe fails with EPIPE, and WriteStandardOutput
    // reports that as an error.
    std::signal(SIGPIPE, SIG_IGN);
}

// POSIX streams make no text and binary distinction, so nothing needs switching.
void UseBinaryStandardStreams() {}

bool StandardOutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

bool StandardOutputIsFile()
{
    struct stat st {};
    // Only a regular file counts; pipes, terminals and devices give false.
    return fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode);
}

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

int64_t StandardInputSize()
{
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<int64_t>(st.st_size);
}

int OpenDescriptor(const std::string& path, std::string& error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        error = SystemErrorText(errno);
    return fd;
}

void CloseDescriptor(int descriptor)
{
    close(descriptor);
}

int DescriptorPermissions(int descriptor)
{
    struct stat st {};
    // The mask keeps the nine permission bits and drops the type and special bits: mode 0100644
    // gives 0644.
    return fstat(descriptor, &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

bool SystemAltersName(const std::string&)
{
    // A POSIX file name is stored and opened exactly as given.
    return false;
}

bool WaitReadable(int descriptor)
{
    // A signal that comes just before a blocking read would not cut it short, so the wait looks at the
    // flag between short polls.
    constexpr int kPollMs = 200;
    while (!Interrupted()) {
        pollfd fd{descriptor, POLLIN, 0};
        // A timeout (ready 0) or EINTR loops back to the flag, so a stop is seen within about 200
        // ms.
        const int ready = poll(&fd, 1, kPollMs);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return true; // readable, or an error that the read will report
    }
    return false;
}

int64_t ReadDescriptor(int descriptor, void* data, size_t size, std::string& error)
{
    for (;;) {
        // A stop seen while waiting is reported with the text for EINTR.
        if (!WaitReadable(descriptor)) {
            error = SystemErrorText(EINTR);
            return -1;
        }
        const ssize_t n = read(descriptor, data, size);
        // A count of 0 means the end of the input and is returned as it is.
        if (n >= 0)
            return n;
        // An EINTR without a stop request waits and reads again.
        if (!Retry()) {
            error = SystemErrorText(errno);
            return -1;
        }
    }
}

int64_t ReadStandardInput(void* data, size_t size, std::string& error)
{
    return ReadDescriptor(STDIN_FILENO, data, size, error);
}

bool WriteStandardOutput(const void* data, size_t size, std::string& error)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop moves past what was written and
        // writes the rest.
        const ssize_t n = write(STDOUT_FILENO, bytes, size);
        if (n < 0 && Retry())
            continue;
        if (n < 0) {
            error = SystemErrorText(errno);
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace ktf::cli
