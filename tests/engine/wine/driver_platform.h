// What the engine's job-table driver needs from the system besides the engine: loading the library by name,
// and plain file operations made directly with the platform's own calls, apart from the engine's file layer
// that the jobs check. Paths and names are in the engine's narrow encoding (the ANSI code page on Windows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ktf_dll_test {

using AnyFunction = void (*)();

// The engine library, loaded by name as the application loads it: ktfengine.dll from the program's folder
// on Windows, the build's libktfengine.so elsewhere. nullptr, with the reason in error, if it fails.
void* LoadEngine(std::string& error);
// An export of the library by name, or nullptr.
AnyFunction EngineSymbol(void* library, const char* name);

// The separator of the paths the driver builds.
char PathSeparator();
// A UTF-8 text in the engine's encoding (the ANSI code page on Windows, UTF-8 elsewhere); false if that
// encoding cannot hold every character. And back.
bool ToEngineText(const std::string& utf8, std::string& text);
std::string FromEngineText(const std::string& text);
// Whether the engine's encoding holds Japanese names as Shift_JIS byte pairs (the ANSI code page is 932);
// always true with UTF-8, whose characters never contain ASCII bytes.
bool NamesInShiftJis();
// A path to name in the current folder that goes through its drive ("Z:name"); name itself without drives.
std::string OnCurrentDrive(const std::string& name);

bool MakeFolder(const std::string& path);
bool ChangeFolder(const std::string& path);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// A file of size zero bytes that the disk need not hold.
bool WriteSparse(const std::string& path, int64_t size);
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes);
bool Exists(const std::string& path);
bool RemoveFile(const std::string& path);
// Makes the file at path one that a job erasing its source must keep, leaving a copy of it at aside: where
// links need no privilege, path becomes a symbolic link to the file, moved to aside (a link is never
// erased); on Windows, path is made read-only (the system refuses to delete it) and copied to aside.
bool MakeUnerasable(const std::string& path, const std::string& aside);
// The names in a folder, sorted, in UTF-8.
std::vector<std::string> FolderNames(const std::string& path);

// Last-access and last-write times in 100-ns ticks since 1970-01-01 UTC, the precision both platforms keep.
struct FileTimes {
    int64_t access = 0;
    int64_t write = 0;
    friend bool operator==(const FileTimes&, const FileTimes&) = default;
};
bool SetTimes(const std::string& path, const FileTimes& times);
// Read without opening the file, so that reading them moves no access time.
bool GetTimes(const std::string& path, FileTimes& times);

} // namespace ktf_dll_test
