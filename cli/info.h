// The info command: for each file, its kind, level and the name its content is restored under, read from
// its name (and a self-extracting file's name block) without any key.
#pragma once

#include <string>
#include <vector>

namespace ktf::cli {

// Prints one line per file on standard output; returns 0, or 1 when any file could not be told.
int RunInfo(const std::vector<std::string>& files);

} // namespace ktf::cli
