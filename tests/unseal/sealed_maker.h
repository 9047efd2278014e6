// Test helper: makes sealed files and sealed self-extracting files for the sealed receiver's tests, with a
// small key derivation cost and any name sealed inside, hostile ones included.
#pragma once

#include "keys.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ktf::unseal::test {

// A cheap cost for tests: one pass over 8 MiB.
inline constexpr uint32_t kTestPasses = 1;
inline constexpr uint32_t kTestKiB = 8 * 1024;

// The bytes of a sealed file (header and chunks) of content under the keys, carrying innerName and the
// given last write time (nanoseconds since 1970).
std::vector<uint8_t> SealBytes(const std::vector<uint8_t>& content, const std::string& innerName, const char* theory,
                               const char* keyword, int64_t lastWriteNanos = 1104537600123456789);

// program | sealed | trailer, written to path with owner-only execute permission.
void WriteSelfExtracting(const std::filesystem::path& path, const std::vector<uint8_t>& program,
                         const std::vector<uint8_t>& sealed);

// The offset of the sealed part's first chunk in a self-extracting file whose program is programBytes long.
size_t FirstChunkOffset(size_t programBytes);

} // namespace ktf::unseal::test
