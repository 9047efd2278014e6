// The file operations the encryption and decryption jobs run on. Each platform implements them in its own
// folder (posix/, win32/); tests may substitute their own to simulate failures that real files rarely show.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ktf {

// A point in time with the full precision of the file system, counted from 1970-01-01 UTC.
struct FileTime {
    int64_t seconds = 0;
    int32_t nanoseconds = 0; // 0..999999999

    friend bool operator==(const FileTime&, const FileTime&) = default;
};

struct FileInfo {
    int64_t size = 0;
    FileTime lastAccess;
    FileTime lastWrite;
};

// An open file: a descriptor on POSIX, a handle on Windows.
using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

class FileOps {
public:
    virtual ~FileOps() = default;

    // Opens an existing regular file for reading and reports its size and times; kNoFile if the path
    // cannot be opened or is not a regular file (a folder, a pipe, a device).
    virtual FileHandle OpenRead(const char* path, FileInfo& info) = 0;
    // Creates a new file for writing, failing if the path exists (alreadyExists tells that case apart).
    // An executable file gets execute permission where the platform has it.
    virtual FileHandle CreateNew(const char* path, bool executable, bool& alreadyExists) = 0;

    // Reads up to size bytes: the count read, 0 at the end of the file, -1 on an error.
    virtual int64_t Read(FileHandle file, void* data, size_t size) = 0;
    // Writes all size bytes; false if any could not be written (a full disk included).
    virtual bool Write(FileHandle file, const void* data, size_t size) = 0;
    // Makes the written bytes durable on the storage device.
    virtual bool Sync(FileHandle file) = 0;
    // Closes the file; false if the close reported an error (a delayed write failure).
    virtual bool Close(FileHandle file) = 0;

    // Sets the last-access and last-write times of a closed file.
    virtual bool SetTimes(const char* path, const FileInfo& times) = 0;
    // Renames from onto to, replacing a file of that name.
    virtual bool Replace(const char* from, const char* to) = 0;
    virtual bool Remove(const char* path) = 0;
};

// The running platform's file operations.
FileOps& PlatformFileOps();

} // namespace ktf
