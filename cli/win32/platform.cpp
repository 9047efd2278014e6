// Windows file status, folders, standard streams and error texts, on ANSI paths as the engine takes them.
#include "../platform.h"

#include "../interrupts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace ktf::cli {
namespace {

// Any attribute set without the folder bit counts as a file.
EntryKind KindOf(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::File;
}

// Identity and kind of what a path leads to, links followed.
bool FollowedStatus(const std::string& path, EntryStatus& status)
{
    // Zero access with backup semantics opens folders as well as files, and without
    // FILE_FLAG_OPEN_REPARSE_POINT a link is followed to its target.
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok)
        return false;
    status.target = KindOf(info.dwFileAttributes);
    // Size and file index come in 32-bit halves; a high part of 1 and a low part of 5 give
    // 4294967301.
    status.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.volume = info.dwVolumeSerialNumber;
    status.node = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

bool IsConsole(DWORD which)
{
    DWORD mode = 0;
    HANDLE h = GetStdHandle(which);
    // A character device alone is not enough: GetConsoleMode must also succeed for the handle to
    // count as a console.
    return h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode) != 0;
}

} // namespace

EntryStatus Examine(const std::string& path)
{
    EntryStatus status;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // On failure only error is filled in.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        status.error = SystemErrorText(static_cast<int>(GetLastError()));
        return status;
    }
    // The attributes describe the entry itself, so a reparse point is reported as a Link whose
    // target is then found by following it.
    const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    status.kind = link ? EntryKind::Link : KindOf(data.dwFileAttributes);
    status.target = status.kind;
    if (!FollowedStatus(path, status))
        status.target = link ? EntryKind::Missing : status.kind;
    return status;
}

bool SameFile(const EntryStatus& a, const EntryStatus& b)
{
    // Volume serial and file index together identify one file; entries with a Missing target never
    // match.
    return a.target != EntryKind::Missing && b.target != EntryKind::Missing && a.volume == b.volume && a.node == b.node;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error)
{
    names.clear();
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(JoinPath(folder, "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) {
        error = SystemErrorText(static_cast<int>(GetLastError()));
        return false;
    }
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(h, &found));
    // Taken before FindClose so the cause stays the one that ended the listing; anything but
    // ERROR_NO_MORE_FILES means it stopped early.
    const DWORD cause = GetLastError();
    FindClose(h);
    if (cause != ERROR_NO_MORE_FILES) {
        error = SystemErrorText(static_cast<int>(cause));
        return false;
    }
    // Sorted so the order does not depend on the order the file system returns.
    std::sort(names.begin(), names.end());
    return true;
}

namespace {

// A held folder: its path, and a handle that keeps it from being renamed or deleted meanwhile.
struct HeldFolder {
    std::string path;
    HANDLE handle;
};

FolderHandle Hold(const std::string& path, DWORD flags, EntryStatus& status, std::string& error)
{
    // Sharing read and write but not delete keeps the folder from being renamed or deleted while
    // the handle is open.
    HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) {
        error = SystemErrorText(static_cast<int>(GetLastError()));
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        return kNoFolder;
    }
    // With flags 0 a link is followed and its target checked; OpenFolderIn passes
    // FILE_FLAG_OPEN_REPARSE_POINT, so a link inside the held folder is seen as itself and
    // refused.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = "is no longer a folder (a link or a file took its place)";
        CloseHandle(h);
        return kNoFolder;
    }
    status.kind = status.target = EntryKind::Folder;
    status.volume = info.dwVolumeSerialNumber;
    status.node = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // Ownership passes to the caller: each handle other than kNoFolder must go to CloseFolder
    // exactly once, which closes the handle and frees the record.
    return reinterpret_cast<FolderHandle>(new HeldFolder{path, h});
}

const HeldFolder& Held(FolderHandle folder)
{
    // The handle must come from Hold and must not be kNoFolder.
    return *reinterpret_cast<const HeldFolder*>(folder);
}

} // namespace

FolderHandle OpenFolder(const std::string& path, EntryStatus& status, std::string& error)
{
    return Hold(path, 0, status, error);
}

FolderHandle OpenFolderIn(FolderHandle parent, const std::string& name, EntryStatus& status, std::string& error)
{
    return Hold(JoinPath(Held(parent).path, name), FILE_FLAG_OPEN_REPARSE_POINT, status, error);
}

void CloseFolder(FolderHandle folder)
{
    if (folder == kNoFolder)
        return;
    const HeldFolder* held = reinterpret_cast<const HeldFolder*>(folder);
    CloseHandle(held->handle);
    delete held;
}

bool ListFolderIn(FolderHandle folder, std::vector<std::string>& names, std::string& error)
{
    return ListFolder(Held(folder).path, names, error);
}

EntryStatus ExamineIn(FolderHandle folder, const std::string& name)
{
    EntryStatus status = Examine(JoinPath(Held(folder).path, name));
    // target is forced to the entry's own kind, so a link inside a held folder is reported as a
    // link, not as what it leads to.
    status.target = status.kind;
    return status;
}

bool OpenFileIn(FolderHandle folder, const std::string& name, EntryStatus& status, std::string& error)
{
    // Opens the entry itself, not following links, only to read its attributes, and closes it
    // again at once.
    HANDLE h = CreateFileA(JoinPath(Held(folder).path, name).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
    // Taken before CloseHandle, which could overwrite the last error.
    const DWORD cause = GetLastError();
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!ok) {
        error = SystemErrorText(static_cast<int>(cause));
        return false;
    }
    status.kind =
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryKind::Link : KindOf(info.dwFileAttributes);
    status.target = status.kind;
    status.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.volume = info.dwVolumeSerialNumber;
    status.node = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

std::string NativePath(const std::string& path)
{
    // A slash is never the second byte of a double-byte character, so it can be swapped byte by byte.
    std::string native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // No separator is added after a drive colon: "C:" and "x" give "C:x", while "dir" and "x" give
    // "dir\x".
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/' || folder.back() == ':')
        return folder + name;
    return folder + "\\" + name;
}

bool CanRead(const std::string& path, std::string& error)
{
    // Succeeds only if the file can be opened for reading; the handle is closed at once.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = SystemErrorText(static_cast<int>(GetLastError()));
        return false;
    }
    CloseHandle(h);
    return true;
}

bool RemoveEntry(const std::string& path, std::string& error)
{
    if (DeleteFileA(path.c_str()))
        return true;
    error = SystemErrorText(static_cast<int>(GetLastError()));
    return false;
}

bool SyncToStorage(const std::string& path, std::string& error)
{
    // Opens the file for writing only to flush it with FlushFileBuffers; the cause is kept before
    // CloseHandle.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    const DWORD cause = GetLastError();
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!ok)
        error = SystemErrorText(static_cast<int>(cause));
    return ok;
}

std::string ProgramFolder()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result of MAX_PATH or more means the path was cut off, so the folder is reported as
    // unknown (empty).
    if (n == 0 || n >= MAX_PATH)
        return {};
    const std::string program(path, n);
    const size_t separator = program.find_last_of("\\/:");
    // The trailing separator is kept so callers can append a name; "C:\ktf\ktf.exe" gives
    // "C:\ktf\".
    return separator == std::string::npos ? std::string() : program.substr(0, separator + 1);
}

std::vector<std::string> FurtherStubFolders(bool forWindowsReceivers)
{
    // A ktf.exe in the windows folder of a Linux program folder (the build, the Linux package) finds the
    // Linux programs one up.
    if (forWindowsReceivers)
        return {};
    return {"..\\"};
}

int LastSystemError()
{
    return static_cast<int>(GetLastError());
}

void ClearSystemError()
{
    SetLastError(0);
}

std::string SystemErrorText(int code)
{
    char text[512];
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    std::string message(text, n);
    // Trailing line ends and a final period are stripped, so "Access is denied.\r\n" becomes
    // "Access is denied"; an empty message becomes "error" plus the code.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}

void PutText(std::FILE* stream, const std::string& text)
{
    const DWORD which = stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    // At most 1 MiB of text is converted for the console.
    const int length = static_cast<int>(std::min<size_t>(text.size(), 1u << 20));
    const int wide = length > 0 ? MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0) : 0;
    // Redirected output, or text that cannot be converted from the ANSI code page, is written as
    // raw bytes.
    if (!IsConsole(which) || wide <= 0) {
        std::fputs(text.c_str(), stream);
        return;
    }
    std::wstring converted(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, converted.data(), wide);
    // Flushed first so that text still buffered in the stream comes out before the console write.
    std::fflush(stream);
    DWORD written = 0;
    WriteConsoleW(GetStdHandle(which), converted.data(), static_cast<DWORD>(wide), &written, nullptr);
}

// Windows needs no preparation here.
void PrepareStandardStreams() {}

void UseBinaryStandardStreams()
{
    // Binary mode stops the C runtime from translating line ends, so sealed and opened bytes pass
    // through unchanged.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool StandardOutputIsTerminal()
{
    return IsConsole(STD_OUTPUT_HANDLE);
}

bool StandardOutputIsFile()
{
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    // GetStdHandle can return null when the process has no such handle, so that case is excluded
    // too.
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetFileType(h) == FILE_TYPE_DISK;
}

bool StandardErrorIsTerminal()
{
    return IsConsole(STD_ERROR_HANDLE);
}

int64_t StandardInputSize()
{
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    LARGE_INTEGER size;
    // The size is known only for a disk file; pipes and consoles give -1, which callers treat as
    // unknown.
    if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size))
        return -1;
    return size.QuadPart;
}

int OpenDescriptor(const std::string& path, std::string& error)
{
    const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        error = std::strerror(errno);
    return fd;
}

void CloseDescriptor(int descriptor)
{
    _close(descriptor);
}

int DescriptorPermissions(int)
{
    // No permission bits are reported on Windows.
    return -1;
}

bool SystemAltersName(const std::string& name)
{
    // True for names ending in a dot or a space; ".", ".." and the empty name are excluded.
    return name != "." && name != ".." && !name.empty() && (name.back() == '.' || name.back() == ' ');
}

bool WaitReadable(int)
{
    // Console reads end by themselves at Ctrl-C; pipes and files are read as they come.
    return !Interrupted();
}

int64_t ReadDescriptor(int descriptor, void* data, size_t size, std::string& error)
{
    // _read takes an unsigned count and returns an int, so each call asks for at most 1 GiB; 0
    // means end of input.
    const int n = _read(descriptor, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
    if (n < 0)
        error = std::strerror(errno);
    return n;
}

int64_t ReadStandardInput(void* data, size_t size, std::string& error)
{
    return ReadDescriptor(_fileno(stdin), data, size, error);
}

bool WriteStandardOutput(const void* data, size_t size, std::string& error)
{
    const auto* bytes = static_cast<const char*>(data);
    // Partial writes are continued until all bytes are out, each call limited to 1 GiB; a return
    // of zero or less stops with the errno text.
    while (size > 0) {
        const int n = _write(_fileno(stdout), bytes, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
        if (n <= 0) {
            error = std::strerror(errno);
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace ktf::cli
