// What the command line needs from the operating system beyond standard C++: file status, folders, the
// standard streams, the program's own folder and error texts. One implementation per platform (posix/,
// win32/). Paths are byte strings in the platform's file name encoding, as the engine takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ktf::cli {

enum class EntryKind { Missing, File, Folder, Link, Other };

// A folder entry as found, without following a final symbolic link; target says what a link leads to.
struct EntryStatus {
    EntryKind kind = EntryKind::Missing;
    EntryKind target = EntryKind::Missing; // the kind itself for anything but a link
    uint64_t size = 0;                     // of the file, or of the file a link leads to
    uint64_t volume = 0;                   // with node: which file it is, links followed
    uint64_t node = 0;
    std::string error; // why the entry could not be examined, when kind is Missing
};

EntryStatus Examine(const std::string& path);
// True when both statuses are of one existing file, reached by any name or link.
bool SameFile(const EntryStatus& a, const EntryStatus& b);

// The names in a folder, without "." and "..", sorted; false with the cause.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error);

// A folder held open during a walk: its entries are examined and opened relative to it, never through a
// symbolic link, so that a link put in place of a folder or file after it was found is not followed.
using FolderHandle = intptr_t;
inline constexpr FolderHandle kNoFolder = -1;
// Opens the folder at path, a link on the way followed (the folder a user named); status is its identity.
FolderHandle OpenFolder(const std::string& path, EntryStatus& status, std::string& error);
// Opens the folder name inside parent; fails when name is a symbolic link or no folder.
FolderHandle OpenFolderIn(FolderHandle parent, const std::string& name, EntryStatus& status, std::string& error);
void CloseFolder(FolderHandle folder);
// The names in an open folder, as ListFolder.
bool ListFolderIn(FolderHandle folder, std::vector<std::string>& names, std::string& error);
// What name inside folder is, a final symbolic link not followed (target is kind).
EntryStatus ExamineIn(FolderHandle folder, const std::string& name);
// Opens what name inside folder is, without following a link, reading or blocking, and closes it again;
// status is what was opened (a link as itself). False with the cause.
bool OpenFileIn(FolderHandle folder, const std::string& name, EntryStatus& status, std::string& error);

// A path with the platform's own separators, as the engine splits it.
std::string NativePath(const std::string& path);
// folder and name joined by a separator (none added when folder is empty or already ends in one).
std::string JoinPath(const std::string& folder, const std::string& name);
// Opens and closes a file for reading; false with the cause when it cannot be read.
bool CanRead(const std::string& path, std::string& error);
// Deletes a file or a symbolic link (never what a link leads to); false with the cause.
bool RemoveEntry(const std::string& path, std::string& error);
// Puts a file's bytes and its folder entry on the storage device; false with the cause.
bool SyncToStorage(const std::string& path, std::string& error);

// The folder of the running program, ending in a separator; empty when the system cannot tell.
std::string ProgramFolder();
// Where else than their usual folder (KTF_STUB_FOLDER_WINDOWS, KTF_STUB_FOLDER_LINUX) the programs of
// self-extracting files for Windows receivers or for Linux receivers may be: folders relative to the
// program folder, each ending in a separator.
std::vector<std::string> FurtherStubFolders(bool forWindowsReceivers);

// The code of the last failed system call, a way to forget it, and the system's text for a code.
int LastSystemError();
void ClearSystemError();
std::string SystemErrorText(int code);

// Writes text to stream (stdout or stderr). On a Windows console the text goes as wide characters, so
// that names show as they are whatever the console's code page.
void PutText(std::FILE* stream, const std::string& text);

// Standard streams: a closed reader of the output is reported as an error, not a signal.
void PrepareStandardStreams();
// Standard input and output carry bytes as they are (the filter form); otherwise they carry text lines.
void UseBinaryStandardStreams();
bool StandardOutputIsTerminal();
// True when standard output is a regular file, which a write never blocks on for long.
bool StandardOutputIsFile();
bool StandardErrorIsTerminal();
// Size of standard input when it is a regular file, else -1.
int64_t StandardInputSize();
// The count read (0 at the end), or -1 with the cause; an interruption ends the read with -1.
int64_t ReadStandardInput(void* data, size_t size, std::string& error);
bool WriteStandardOutput(const void* data, size_t size, std::string& error);
// Opens a file for reading as a descriptor (-1 with the cause), and closes one.
int OpenDescriptor(const std::string& path, std::string& error);
void CloseDescriptor(int descriptor);
// Permission bits (0777 at most) of the file open as a descriptor; -1 where the platform has none.
int DescriptorPermissions(int descriptor);
// True when the system would store or open name under another name: Windows drops a trailing dot or space.
bool SystemAltersName(const std::string& name);
// Reads up to size bytes from an open descriptor: the count read (0 at the end), or -1 with the cause.
int64_t ReadDescriptor(int descriptor, void* data, size_t size, std::string& error);
// Waits until a descriptor has something to read; false when an interruption came first.
bool WaitReadable(int descriptor);

} // namespace ktf::cli
