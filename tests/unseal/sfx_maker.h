// Test helper: makes self-extracting files and scratch folders for the decryptor's tests.
#pragma once

#include "keys.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ktf::unseal::test {

// A fresh, empty folder under the system's temporary folder, removed with its content on destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // The names of the folder's entries, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

// The names sorted, to compare with ScratchDir::Names.
std::vector<std::string> Sorted(std::vector<std::string> names);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Bytes of a fixed pseudo-random pattern.
std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed);

// Last-write time in nanoseconds since the epoch; sets it (and the last-access time).
int64_t LastWriteNanos(const std::filesystem::path& path);
void SetFileTimesNanos(const std::filesystem::path& path, int64_t access, int64_t write);

KeyText Key(const char* text);

// Makes the self-extracting file of source as the encryption driver lays it out: the stub's bytes, the
// 256-byte name block (the output name, a zero byte, then '0' up to the end), the payload. The output goes
// beside the source under the scrambled name + level extension + ".exe", gets the source's times and
// execute permission. stub is the stub file to copy, or empty for 282725 zero bytes. Returns its path.
std::filesystem::path MakeSelfExtracting(const std::filesystem::path& source, const KeyText& theory,
                                         const KeyText& keyword, char level, const std::filesystem::path& stub = {});

} // namespace ktf::unseal::test
