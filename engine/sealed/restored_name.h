// The name a sealed file's content is restored under: the name its record carries when that is a plain
// file name, else one made from the sealed file's own name, as for the other levels.
#pragma once

#include "cipher_params.h"
#include "files/path_limits.h"
#include "names.h"

#include <cstddef>

namespace ktf::sealed {

// A name that stays in its folder and shows as it is: not empty, ".", or "..", free of separators (the
// rules' and "/"), zero and other control bytes, and not ending in a dot or a space where the system would
// drop them.
bool IsPlainFileName(const NameRules& rules, const char* name, size_t length);

enum class RestoredFrom { Record, OwnName, OwnNameOut, None };

struct OutputName {
    RestoredFrom from = RestoredFrom::None;
    char path[kMaxFilePathBytes + 1] = {}; // folder + name
    size_t maxPathBytes = kMaxPathBytes;
    size_t folderLength = 0;
    const char* Name() const { return path + folderLength; }
};

// Chooses the output beside the sealed file at sealedPath for a record's name: that name if plain, fitting
// and not the sealed file's own; else the own name less ".KT4" (or ".KT4.exe"); else the own name followed by ".out".
// No path is longer than maxPathBytes (at most kMaxFilePathBytes).
OutputName ChooseOutputName(const NameRules& rules, const char* sealedPath, const char* recordName, size_t recordLength,
                            size_t maxPathBytes = kMaxPathBytes);

} // namespace ktf::sealed
