// The engine's one instance of keys, options and progress, behind the exported functions.
#pragma once

#include "files/path_limits.h"
#include "format.h"
#include "keys.h"
#include "ktfengine.h"
#include "scramble.h"
#include "sealed/sealed_format.h"

#include <cstdint>

namespace ktf {

struct EngineState {
    TheoryPassword theory; // its cursor is shared by every way call and survives ktfinit
    KeyText keyword;
    int selfExtracting = 0;
    int eraseSource = 0;
    char level = kLevelHigh;
    int rate = 0;
    int64_t processedBytes = 0;
    char convertedName[kMaxFilePathBytes + 1] = {};        // longer than the exports give only for direct jobs
    char stubPath[kMaxPathBytes + 1] = KTF_STUB_FILE_NAME; // the stub a self-extracting job copies
    // stubPath was chosen (SetStubPath): a self-extracting sealed job copies it in place of the receiver
    // program KTF_SEALED_STUB_FILE_NAME in the current directory.
    bool stubPathChosen = false;
    // Shared by Xfar2, RXfar2 and the jobs' name walks; survives ktfinit.
    NameScrambleStep nameStep;
    sealed::Cost sealCost = sealed::kDefaultCost; // of the next sealed encryption

    // Back to the initial values of keys, options, level, progress, converted name, stub path and seal cost.
    void Reset();
};

// The process-wide instance the exports work on.
EngineState& Engine();

} // namespace ktf
