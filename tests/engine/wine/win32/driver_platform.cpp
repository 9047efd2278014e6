// The driver's system calls on Windows: ANSI paths through the A functions, as the engine takes them;
// "\" separates, and a path may go through a drive.
#include "../driver_platform.h"

#include <windows.h>

#include <algorithm>

namespace ktf_dll_test {
namespace {

// FILETIME counts 100-ns ticks from 1601-01-01.
constexpr int64_t kTicksFrom1601To1970 = 116444736000000000;

// Shifts the epoch to 1601 and splits the 64-bit count into FILETIME's two halves; ticks 0 become
// 116444736000000000.
FILETIME ToFiletime(int64_t ticks)
{
    ULARGE_INTEGER value;
    value.QuadPart = static_cast<ULONGLONG>(ticks + kTicksFrom1601To1970);
    FILETIME out;
    out.dwLowDateTime = value.LowPart;
    out.dwHighDateTime = value.HighPart;
    return out;
}

int64_t ToTicks(const FILETIME& t)
{
    ULARGE_INTEGER value;
    value.LowPart = t.dwLowDateTime;
    value.HighPart = t.dwHighDateTime;
    return static_cast<int64_t>(value.QuadPart) - kTicksFrom1601To1970;
}

// Called twice: first with no buffer to learn the length, then to fill it. An empty text, or
// invalid UTF-8 under MB_ERR_INVALID_CHARS, gives length 0 and an empty result.
std::wstring Wide(UINT codePage, DWORD flags, const std::string& text)
{
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

// Converts to codePage; lossy tells whether a character had no form there (not asked of UTF-8).
std::string Narrow(UINT codePage, const std::wstring& wide, BOOL* lossy)
{
    const int size = static_cast<int>(wide.size());
    // With best fit off, a character lacking an exact form in the code page is replaced by the
    // default character and reported through lossy instead of becoming a lookalike.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, lossy);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, lossy);
    return text;
}

} // namespace

void* LoadEngine(std::string& error)
{
    // A bare name makes LoadLibraryA use the standard DLL search order, which starts in the
    // program's folder.
    HMODULE library = LoadLibraryA("ktfengine.dll");
    if (library == nullptr)
        error = "LoadLibrary(ktfengine.dll) failed with error " + std::to_string(GetLastError());
    return library;
}

AnyFunction EngineSymbol(void* library, const char* name)
{
    return reinterpret_cast<AnyFunction>(GetProcAddress(static_cast<HMODULE>(library), name));
}

char PathSeparator()
{
    return '\\';
}

bool ToEngineText(const std::string& utf8, std::string& text)
{
    // Fails when a character has no ANSI form, or when non-empty UTF-8 converted to nothing
    // because it was invalid; an empty input gives an empty text and succeeds.
    const std::wstring wide = Wide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8);
    BOOL lossy = FALSE;
    text = Narrow(CP_ACP, wide, &lossy);
    return !lossy && (wide.empty() == utf8.empty());
}

std::string FromEngineText(const std::string& text)
{
    // No loss is checked, since UTF-8 holds every character the ANSI code page has.
    return Narrow(CP_UTF8, Wide(CP_ACP, 0, text), nullptr);
}

bool NamesInShiftJis()
{
    // GetACP gives the system's active ANSI code page, the one the A functions use.
    return GetACP() == 932;
}

std::string OnCurrentDrive(const std::string& name)
{
    char folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    // A result of MAX_PATH or more is the size the folder would need, so the buffer was too small.
    // A folder without a drive letter, such as a network share, has no ':' at index 1. In both
    // cases the name is kept alone.
    if (length < 2 || length >= MAX_PATH || folder[1] != ':')
        return name;
    return std::string(folder, 2) + name;
}

bool MakeFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool ChangeFolder(const std::string& path)
{
    return SetCurrentDirectoryA(path.c_str()) != 0;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Sharing 0 keeps the file exclusive while writing, and CREATE_ALWAYS truncates a file already
    // there.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // Each WriteFile takes a DWORD count, so writes are capped at 1 MiB per call.
        const DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
        DWORD put = 0;
        if (!WriteFile(file, bytes.data() + done, ask, &put, nullptr) || put == 0)
            break;
        done += put;
    }
    return CloseHandle(file) != 0 && done == bytes.size();
}

bool WriteSparse(const std::string& path, int64_t size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD unused = 0;
    // The result is ignored: a file system without sparse files still gets the file sized below,
    // with its zeros taking room on the disk.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    // Moving the 64-bit file pointer to size and setting the end there gives the length, including
    // sizes past 4 GiB.
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    return CloseHandle(file) != 0 && sized;
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    uint8_t block[1 << 16];
    DWORD got = 0;
    bool ok = true;
    // At the end ReadFile succeeds with got 0, so ok stays true; it is false only when a read
    // failed.
    while ((ok = ReadFile(file, block, sizeof block, &got, nullptr) != 0) && got > 0)
        bytes.insert(bytes.end(), block, block + got);
    CloseHandle(file);
    return ok;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFile(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0;
}

bool MakeUnerasable(const std::string& path, const std::string& aside)
{
    // Copying first, with TRUE, fails if aside already exists and leaves path untouched.
    // DeleteFile refuses read-only files, which keeps path.
    return CopyFileA(path.c_str(), aside.c_str(), TRUE) != 0 &&
           SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
}

std::vector<std::string> FolderNames(const std::string& path)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The "*" pattern matches every entry. Names come back in the ANSI code page and are converted
    // before sorting, so the order is by UTF-8 bytes.
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(FromEngineText(name));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

bool SetTimes(const std::string& path, const FileTimes& times)
{
    // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs. Passing null for the creation time
    // leaves it unchanged.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const FILETIME access = ToFiletime(times.access);
    const FILETIME write = ToFiletime(times.write);
    const bool set = SetFileTime(file, nullptr, &access, &write) != 0;
    return CloseHandle(file) != 0 && set;
}

bool GetTimes(const std::string& path, FileTimes& times)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    times.access = ToTicks(data.ftLastAccessTime);
    times.write = ToTicks(data.ftLastWriteTime);
    return true;
}

} // namespace ktf_dll_test
