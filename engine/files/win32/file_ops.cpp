// Windows file operations on ANSI paths: handles, 64-bit sizes, FILETIME precision (100 ns).
#include "../file_ops.h"

#include <windows.h>

namespace ktf {
namespace {

// Longest path handed to the wide functions, prefix included: a staging path made absolute in a deep
// current folder still fits.
constexpr DWORD kMaxWidePathChars = 2048;

// An ANSI path as the wide functions take it, converted by the ANSI code page as the ANSI functions convert
// it. Those refuse paths of MAX_PATH characters or more, which the staging path of an output within the
// engine's limit reaches when the output's name is shorter than the temporary one. Such a path is made
// absolute and given the "\\?\" prefix, which lifts the limit. An empty text stands for a path that cannot
// be converted; no file has that name.
class WidePath {
public:
    explicit WidePath(const char* path)
    {
        wchar_t converted[kMaxWidePathChars];
        const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, converted, kMaxWidePathChars);
        if (length <= 0)
            return;
        if (length <= MAX_PATH) { // the terminator counted
            CopyFrom(converted, 0);
            return;
        }
        wchar_t full[kMaxWidePathChars];
        const DWORD fullLength = GetFullPathNameW(converted, kMaxWidePathChars, full, nullptr);
        if (fullLength == 0 || fullLength >= kMaxWidePathChars)
            return;
        if (full[0] == L'\\' && full[1] == L'\\' && (full[2] == L'?' || full[2] == L'.')) {
            CopyFrom(full, 0); // a device or already prefixed path
        } else if (full[0] == L'\\' && full[1] == L'\\') {
            Prefix(L"\\\\?\\UNC", full + 1); // \\server\share becomes \\?\UNC\server\share
        } else {
            Prefix(L"\\\\?\\", full);
        }
    }

    const wchar_t* Text() const { return text_; }

private:
    void CopyFrom(const wchar_t* from, size_t at)
    {
        size_t i = 0;
        while (at + i + 1 < kMaxWidePathChars && from[i] != L'\0') {
            text_[at + i] = from[i];
            ++i;
        }
        text_[from[i] == L'\0' ? at + i : 0] = L'\0';
    }
    void Prefix(const wchar_t* prefix, const wchar_t* rest)
    {
        size_t at = 0;
        for (; prefix[at] != L'\0'; ++at)
            text_[at] = prefix[at];
        CopyFrom(rest, at);
    }

    wchar_t text_[kMaxWidePathChars] = {};
};

// FILETIME counts 100-ns ticks from 1601-01-01; FileTime counts from 1970-01-01.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kEpochOffsetSeconds = 11644473600;

FileTime FromFiletime(const FILETIME& t)
{
    ULARGE_INTEGER ticks;
    ticks.LowPart = t.dwLowDateTime;
    ticks.HighPart = t.dwHighDateTime;
    const auto all = static_cast<int64_t>(ticks.QuadPart);
    return FileTime{all / kTicksPerSecond - kEpochOffsetSeconds, static_cast<int32_t>(all % kTicksPerSecond) * 100};
}

FILETIME ToFiletime(const FileTime& t)
{
    ULARGE_INTEGER ticks;
    ticks.QuadPart = static_cast<ULONGLONG>((t.seconds + kEpochOffsetSeconds) * kTicksPerSecond + t.nanoseconds / 100);
    FILETIME out;
    out.dwLowDateTime = ticks.LowPart;
    out.dwHighDateTime = ticks.HighPart;
    return out;
}

HANDLE AsHandle(FileHandle file)
{
    return reinterpret_cast<HANDLE>(file);
}

FileIdentity IdentityOfData(const BY_HANDLE_FILE_INFORMATION& data)
{
    FileIdentity identity;
    identity.volume = data.dwVolumeSerialNumber;
    identity.node = (static_cast<uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
    identity.known = true;
    return identity;
}

class Win32FileOps final : public FileOps {
public:
    FileHandle OpenRead(const char* path, FileInfo& info) override
    {
        HANDLE h = CreateFileW(WidePath(path).Text(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return kNoFile;
        // The times first: asking for the file's type may already count as an access (it does under Wine).
        BY_HANDLE_FILE_INFORMATION data;
        if (!GetFileInformationByHandle(h, &data) || GetFileType(h) != FILE_TYPE_DISK ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            CloseHandle(h);
            return kNoFile;
        }
        ULARGE_INTEGER size;
        size.LowPart = data.nFileSizeLow;
        size.HighPart = data.nFileSizeHigh;
        info.size = static_cast<int64_t>(size.QuadPart);
        info.lastAccess = FromFiletime(data.ftLastAccessTime);
        info.lastWrite = FromFiletime(data.ftLastWriteTime);
        info.identity = IdentityOfData(data);
        return reinterpret_cast<FileHandle>(h);
    }

    bool Seek(FileHandle file, int64_t offset) override
    {
        LARGE_INTEGER to;
        to.QuadPart = offset;
        return offset >= 0 && SetFilePointerEx(AsHandle(file), to, nullptr, FILE_BEGIN) != 0;
    }

    FileHandle CreateNew(const char* path, bool /*executable: any file may run*/, bool& alreadyExists) override
    {
        HANDLE h =
            CreateFileW(WidePath(path).Text(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        alreadyExists = h == INVALID_HANDLE_VALUE &&
                        (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS);
        return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(h);
    }

    int64_t Read(FileHandle file, void* data, size_t size) override
    {
        const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD got = 0;
        if (!ReadFile(AsHandle(file), data, ask, &got, nullptr))
            return -1;
        return got;
    }

    bool Write(FileHandle file, const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
            DWORD put = 0;
            if (!WriteFile(AsHandle(file), bytes, ask, &put, nullptr) || put == 0)
                return false;
            bytes += put;
            size -= put;
        }
        return true;
    }

    bool Sync(FileHandle file) override { return FlushFileBuffers(AsHandle(file)) != 0; }

    bool Close(FileHandle file) override { return CloseHandle(AsHandle(file)) != 0; }

    // Windows keeps its default security: outputs inherit their folder's access rules.
    bool SetPermissions(FileHandle /*file*/, int32_t /*permissions*/) override { return true; }

    bool SetTimes(const char* path, const FileInfo& times) override
    {
        HANDLE h = CreateFileW(WidePath(path).Text(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        const FILETIME access = ToFiletime(times.lastAccess);
        const FILETIME write = ToFiletime(times.lastWrite);
        const bool set = SetFileTime(h, nullptr, &access, &write) != 0;
        return CloseHandle(h) != 0 && set;
    }

    bool Replace(const char* from, const char* to) override
    {
        return MoveFileExW(WidePath(from).Text(), WidePath(to).Text(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }

    bool RenameNew(const char* from, const char* to, bool& existed) override
    {
        // Without MOVEFILE_REPLACE_EXISTING the move fails if the name is taken.
        const bool moved = MoveFileExW(WidePath(from).Text(), WidePath(to).Text(), MOVEFILE_WRITE_THROUGH) != 0;
        existed = !moved && (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS);
        return moved;
    }

    bool IdentityOf(const char* path, FileIdentity& identity) override
    {
        identity = FileIdentity{};
        // No access asked for, only the file's information; a link or junction is looked at itself.
        HANDLE h =
            CreateFileW(WidePath(path).Text(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        BY_HANDLE_FILE_INFORMATION data;
        const bool known = GetFileInformationByHandle(h, &data) != 0;
        CloseHandle(h);
        if (known)
            identity = IdentityOfData(data);
        return known;
    }

    bool Remove(const char* path) override { return DeleteFileW(WidePath(path).Text()) != 0; }

    PathKind KindOf(const char* path) override
    {
        const DWORD attributes = GetFileAttributesW(WidePath(path).Text());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Absent : PathKind::Other;
        }
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return PathKind::SymbolicLink;
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Other : PathKind::RegularFile;
    }
};

} // namespace

FileOps& PlatformFileOps()
{
    static Win32FileOps ops;
    return ops;
}

} // namespace ktf
