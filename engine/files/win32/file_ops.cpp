// Windows file operations on ANSI paths: handles, 64-bit sizes, FILETIME precision (100 ns).
#include "../file_ops.h"

#include <windows.h>

namespace ktf {
namespace {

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

class Win32FileOps final : public FileOps {
public:
    FileHandle OpenRead(const char* path, FileInfo& info) override
    {
        HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return kNoFile;
        BY_HANDLE_FILE_INFORMATION data;
        if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &data) ||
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
        HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
        HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        const FILETIME access = ToFiletime(times.lastAccess);
        const FILETIME write = ToFiletime(times.lastWrite);
        const bool set = SetFileTime(h, nullptr, &access, &write) != 0;
        return CloseHandle(h) != 0 && set;
    }

    bool Replace(const char* from, const char* to) override
    {
        return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }

    bool Remove(const char* path) override { return DeleteFileA(path) != 0; }

    PathKind KindOf(const char* path) override
    {
        const DWORD attributes = GetFileAttributesA(path);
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
