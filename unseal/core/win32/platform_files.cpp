// Windows file operations of the decryptor, on ANSI paths. Times are FILETIME values (100 ns units).
#include "../platform_files.h"

#include <cstring>
#include <windows.h>
#undef ReplaceFile // <windows.h> maps the name to ReplaceFileA/W, which would rename ours

namespace ktf::unseal {
namespace {

int64_t FromFileTime(const FILETIME& t)
{
    // Joins the two 32-bit halves into one count of 100 ns units: high 1 and low 5 give
    // 4294967301.
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

FILETIME ToFileTime(int64_t value)
{
    FILETIME t;
    // Splits the value into halves, the reverse of FromFileTime. A negative value is split as its
    // two's-complement bit pattern.
    t.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
    t.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
    return t;
}

} // namespace

bool OwnProgramPath(char* out, size_t capacity)
{
    if (capacity == 0 || capacity > MAXDWORD)
        return false;
    const DWORD n = GetModuleFileNameA(nullptr, out, static_cast<DWORD>(capacity));
    // The returned length equals capacity when the path was cut short, so that case is refused and
    // out is emptied.
    if (n == 0 || n >= capacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool ReadFileStatus(const char* path, uint64_t& size, FileTimes& times)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return false;
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // Only the access and write times are read; the creation time is not carried.
    times.lastAccess = FromFileTime(data.ftLastAccessTime);
    times.lastWrite = FromFileTime(data.ftLastWriteTime);
    return true;
}

std::FILE* OpenForReading(const char* path)
{
    return std::fopen(path, "rb");
}

bool SeekTo(std::FILE* file, uint64_t offset)
{
    // _fseeki64 takes a signed offset, so larger values are refused instead of wrapping to a
    // negative offset.
    if (offset > static_cast<uint64_t>(INT64_MAX))
        return false;
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

std::FILE* CreateTemporaryFile(const char* directory, char* pathOut, size_t capacity)
{
    // pathOut must hold MAX_PATH bytes, because the name is copied without a bound. An empty
    // directory means the current folder, and unique number 0 has the system choose the name and
    // create the file.
    char name[MAX_PATH];
    // GetTempFileName creates the file, so the name stays ours until it is renamed or removed.
    if (capacity < MAX_PATH || GetTempFileNameA(directory[0] != '\0' ? directory : ".", "ktf", 0, name) == 0)
        return nullptr;
    std::strcpy(pathOut, name);
    std::FILE* file = std::fopen(pathOut, "wb");
    // The file that GetTempFileNameA created is deleted and the path cleared, so a failure leaves
    // neither a file nor a name behind.
    if (file == nullptr) {
        DeleteFileA(pathOut);
        pathOut[0] = '\0';
    }
    return file;
}

bool ApplyFileTimes(const char* path, const FileTimes& times)
{
    HANDLE h = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const FILETIME access = ToFileTime(times.lastAccess);
    const FILETIME write = ToFileTime(times.lastWrite);
    // A null creation time leaves that time unchanged.
    const bool ok = SetFileTime(h, nullptr, &access, &write) != 0;
    CloseHandle(h);
    return ok;
}

bool ReplaceFile(const char* from, const char* to)
{
    // An existing file at the target path is overwritten.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

bool RemoveFile(const char* path)
{
    return DeleteFileA(path) != 0;
}

} // namespace ktf::unseal
