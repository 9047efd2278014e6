// Test helper: makes self-extracting files for the decryptor's tests.
#pragma once

#include "keys.h"
#include "test_files.h"

#include <filesystem>
#include <vector>

namespace ktf::unseal::test {

using ktf_test::Entries;
using ktf_test::LastWriteNanos;
using ktf_test::PatternBytes;
using ktf_test::PermissionBits;
using ktf_test::ReadBytes;
using ktf_test::ScopedUmask;
using ktf_test::ScratchDir;
using ktf_test::SetFileTimesNanos;
using ktf_test::Sorted;
using ktf_test::WriteBytes;

KeyText Key(const char* text);

// Makes the self-extracting file of source as the encryption driver lays it out: the stub's bytes, the
// 256-byte name block (the output name, a zero byte, then '0' up to the end), the payload. The output goes
// beside the source under the scrambled name + level extension + ".exe", gets the source's times and
// execute permission. stub is the stub file to copy, or empty for a stub of zero bytes of the fixed stub
// size. Returns its path.
std::filesystem::path MakeSelfExtracting(const std::filesystem::path& source, const KeyText& theory,
                                         const KeyText& keyword, char level, const std::filesystem::path& stub = {});

// Rewrites the name block of a self-extracting file with block (256 bytes).
void SetNameBlock(const std::filesystem::path& sfx, const std::vector<uint8_t>& block);

// Name blocks no restored name may come from: one whose name would climb out of the folder
// ("../../evil.KT3.exe") and one without a zero byte.
std::vector<std::vector<uint8_t>> UnusableNameBlocks();

} // namespace ktf::unseal::test
