// Test helper shared by the engine's and the decryptor's tests: scratch folders, file contents and file
// times. Every helper throws std::runtime_error when the file system refuses, so a test cannot go on with
// wrong data.
#pragma once

#include "pattern_bytes.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ktf_test {

namespace fs = std::filesystem;

// A fresh, empty folder under the system's temporary folder, removed with its content on destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }
    // The names of the folder's entries, sorted.
    std::vector<std::string> Names() const;

private:
    fs::path path_;
};

// The names sorted, to compare with ScratchDir::Names.
std::vector<std::string> Sorted(std::vector<std::string> names);
// Names in a folder, sorted.
std::set<std::string> Entries(const fs::path& folder);

std::vector<uint8_t> ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes);

// Last-write time in nanoseconds since the epoch; sets it (and the last-access time).
int64_t LastWriteNanos(const fs::path& path);
void SetFileTimesNanos(const fs::path& path, int64_t access, int64_t write);

// The permission bits (0777 at most) of the file path names, a link followed.
unsigned PermissionBits(const fs::path& path);

// True when the file system of folder can hold unnamed files (O_TMPFILE), which a killed job leaves
// nothing of.
bool HoldsUnnamedFiles(const fs::path& folder);

// True for the outside name of a sealed file: 8 to 12 letters and digits, then ".KT4".
bool IsRandomSealedName(const std::string& name);

// Sets the process's umask for the lifetime of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned previous_;
};

} // namespace ktf_test
