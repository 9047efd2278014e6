// The file operations every program of the system writes files with: the engine's jobs and the
// self-extracting decryptor. Each platform implements them in its own folder (posix/, win32/); tests may
// substitute their own to simulate failures that real files rarely show.
#pragma once

#include "path_limits.h"

#include <cstddef>
#include <cstdint>

namespace ktf {

// A point in time with the full precision of the file system, counted from 1970-01-01 UTC.
struct FileTime {
    int64_t seconds = 0;
    int32_t nanoseconds = 0; // 0..999999999

    friend bool operator==(const FileTime&, const FileTime&) = default;
};

// Permission bits where the platform has none (Windows keeps its default security).
inline constexpr int32_t kNoPermissions = -1;

// Which file an open file or a folder entry is: its device and its number there (Windows: the volume's
// serial number and the file's index). known is false where the platform could not tell.
struct FileIdentity {
    uint64_t volume = 0;
    uint64_t node = 0;
    bool known = false;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileInfo {
    int64_t size = 0;
    FileTime lastAccess;
    FileTime lastWrite;
    // Read, write and execute bits of owner, group and others (0777 at most), or kNoPermissions.
    int32_t permissions = kNoPermissions;
    FileIdentity identity; // of the file opened
};

// The bits of a program made from a file with these bits: it may run wherever it may be read.
constexpr int32_t ProgramPermissions(int32_t permissions)
{
    return permissions < 0 ? permissions : (permissions & 0777) | ((permissions & 0444) >> 2);
}

// The bits of a plain file made from a file (a program, say) with these bits: nobody may run it.
constexpr int32_t DataPermissions(int32_t permissions)
{
    return permissions < 0 ? permissions : permissions & 0666;
}

// What a path names, looked at without following a symbolic link at its end.
enum class PathKind {
    Absent,
    RegularFile,
    SymbolicLink,
    Other, // a folder, a pipe, a device, a socket, or a path that cannot be looked at
};

// An open file: a descriptor on POSIX, a handle on Windows.
using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Files are read and written in blocks of this size, whatever the slice size: large enough to keep
// system calls rare, small enough for a block to stay in the processor's cache while it is transformed.
inline constexpr size_t kBlockBytes = size_t{1} << 18;

// Longest temporary path of a staged output: its folder (at most a whole path) and a short unique name.
inline constexpr size_t kMaxStagingPathBytes = kMaxFilePathBytes + 24;

// An output being written aside, in its destination folder, until it is complete. Where the platform
// allows it the file has no name at all until it is committed, so that a process killed midway leaves
// nothing behind; elsewhere it has a hidden temporary name. Either way only its owner may read it.
struct StagedFile {
    FileHandle file = kNoFile;
    bool unnamed = false; // the file has no name in the folder yet
    size_t folderLength = 0;
    char stagingPath[kMaxStagingPathBytes + 1] = {}; // a temporary name; empty while none of ours exists
};

// How a complete staged file becomes the output.
struct CommitOptions {
    bool durable = false;       // on the storage device before it takes the final name
    bool timesOptional = false; // times that cannot be set do not fail the commit
    // The output's permission bits once complete (FileInfo::permissions); kNoPermissions keeps the
    // owner-only bits it was written with.
    int32_t permissions = kNoPermissions;
    // A file of the final name is replaced; otherwise it is kept and the commit fails with NameTaken.
    bool replace = true;
};

enum class CommitResult {
    Done,
    NameTaken, // a file of the final name exists and the options said not to replace it
    Failed,
};

class FileOps {
public:
    virtual ~FileOps() = default;

    // Opens an existing regular file for reading and reports its size and times; kNoFile if the path
    // cannot be opened or is not a regular file (a folder, a pipe, a device).
    virtual FileHandle OpenRead(const char* path, FileInfo& info) = 0;
    // Positions a file opened for reading at an absolute byte offset; false on failure.
    virtual bool Seek(FileHandle file, int64_t offset) = 0;
    // Creates a new file for writing that only its owner may read, failing if the path exists
    // (alreadyExists tells that case apart). An executable file gets its owner's execute permission where
    // the platform has it.
    virtual FileHandle CreateNew(const char* path, bool executable, bool& alreadyExists) = 0;

    // Reads up to size bytes: the count read, 0 at the end of the file, -1 on an error.
    virtual int64_t Read(FileHandle file, void* data, size_t size) = 0;
    // Writes all size bytes; false if any could not be written (a full disk included).
    virtual bool Write(FileHandle file, const void* data, size_t size) = 0;
    // Makes the written bytes durable on the storage device.
    virtual bool Sync(FileHandle file) = 0;
    // Closes the file; false if the close reported an error (a delayed write failure).
    virtual bool Close(FileHandle file) = 0;
    // Gives a file open for writing these permission bits (FileInfo::permissions); kNoPermissions, and
    // every request on a platform without permission bits, changes nothing and succeeds.
    virtual bool SetPermissions(FileHandle file, int32_t permissions) = 0;

    // Sets the last-access and last-write times of a closed file.
    virtual bool SetTimes(const char* path, const FileInfo& times) = 0;
    // Renames from onto to, replacing a file of that name.
    virtual bool Replace(const char* from, const char* to) = 0;
    virtual bool Remove(const char* path) = 0;
    // What path names, without following a symbolic link at its end.
    virtual PathKind KindOf(const char* path) = 0;

    // Renames from to to only if nothing has that name; existed tells that case apart. The default looks
    // before it renames, which a file appearing in between defeats: platforms do it in one step.
    virtual bool RenameNew(const char* from, const char* to, bool& existed);
    // Which file the folder entry path is, without following a symbolic link at its end; false if it
    // cannot be looked at. The default cannot tell.
    virtual bool IdentityOf(const char* path, FileIdentity& identity);

    // ---- Staged outputs: every output is created aside and only takes its final name once complete ----
    // These are the one place where a platform creates and commits outputs. The default builds them from
    // the operations above: a uniquely named file in the destination folder, renamed onto the final name.

    // Creates the staged file of finalPath in the folder formed by its first folderLength bytes.
    virtual bool CreateStaged(const char* finalPath, size_t folderLength, bool executable, StagedFile& staged);
    // Closes a complete staged file, gives it the times and permissions and puts it in place under
    // finalPath, replacing a file of that name or never, as the options say. On any failure nothing of the
    // staged file is left.
    virtual CommitResult CommitStaged(StagedFile& staged, const char* finalPath, const FileInfo& times,
                                      CommitOptions options);
    // Closes and removes a staged file, if any.
    virtual void DiscardStaged(StagedFile& staged);

protected:
    // Writes a fresh temporary name, hidden on POSIX and recognisable as ours everywhere, after the
    // folder in staged.stagingPath; each call gives another.
    static void NextStagingName(StagedFile& staged);
};

// The running platform's file operations.
FileOps& PlatformFileOps();

// Reads from file until size bytes came or the file ended; false on a read error. got tells a shorter file.
bool ReadFully(FileOps& files, FileHandle file, uint8_t* data, size_t size, size_t& got);

} // namespace ktf
