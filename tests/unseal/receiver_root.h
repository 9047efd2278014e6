// Test helper: a folder to chroot into that holds only what a program needs to start, the dynamic loader
// and the libraries ldd lists for it: a receiver's machine with the C library and nothing else (no Qt).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ktf::unseal::test {

// Copies into root, under their own paths, the loader and libraries the program needs; returns them.
std::vector<std::string> FillReceiverRoot(const std::filesystem::path& root, const std::filesystem::path& program);

// True if this process may chroot (it runs as root where chroot is permitted).
bool CanChroot(const std::filesystem::path& root);

} // namespace ktf::unseal::test
