// The engine's one instance of keys, options and progress, behind the exported functions.
#pragma once

#include "format.h"
#include "keys.h"
#include "scramble.h"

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
    char convertedName[kMaxPathBytes + 1] = {};
    NameScrambleStep nameStep; // shared by Xfar2, RXfar2 and the jobs' name walks; survives ktfinit

    // Back to the initial values of keys, options, level, progress and converted name.
    void Reset();
};

// The process-wide instance the exports work on.
EngineState& Engine();

} // namespace ktf
