// The few file operations the decryptor needs beyond the C library's streams; one implementation per
// platform (posix/, win32/). Paths are zero-terminated bytes in the platform's file name encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace ktf::unseal {

// Last-access and last-write times in the platform's own units, only ever handed back to ApplyFileTimes.
struct FileTimes {
    int64_t lastAccess = 0;
    int64_t lastWrite = 0;
};

// Writes the full path of the running program file into out; false if it is unknown or does not fit.
bool OwnProgramPath(char* out, size_t capacity);

// Size and times of a file; false if they cannot be read.
bool ReadFileStatus(const char* path, uint64_t& size, FileTimes& times);

// Opens an existing file for binary reading (never creates one); nullptr on failure.
std::FILE* OpenForReading(const char* path);

// Positions a stream at an absolute byte offset, 64-bit safe; false on failure.
bool SeekTo(std::FILE* file, uint64_t offset);

// Creates a new, empty file with a unique name in directory (which ends in a separator, or is empty for
// the current folder), opened for binary writing; its path goes to pathOut. nullptr on failure.
std::FILE* CreateTemporaryFile(const char* directory, char* pathOut, size_t capacity);

// Sets a file's last-access and last-write times; false on failure.
bool ApplyFileTimes(const char* path, const FileTimes& times);

// Renames from onto to, replacing an existing file of that name; false on failure (from is kept).
bool ReplaceFile(const char* from, const char* to);

// Deletes a file; false on failure.
bool RemoveFile(const char* path);

} // namespace ktf::unseal
