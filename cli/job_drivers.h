// The two ways a job runs: the engine's jobs (GoCipher, RtnCipher) driven slice by slice, and the
// self-extracting decryptor's pass. Both report progress to the console and stop at an interruption,
// leaving nothing of their output behind.
#pragma once

#include "console.h"
#include "key_sources.h"

#include <string>

namespace ktf::cli {

enum class Direction { Encrypt, Decrypt };

struct EngineRun {
    int result = 0;           // the engine's final KTF_JOB_ code
    bool interrupted = false; // the job was abandoned
    int systemError = 0;      // the system's error code after a failure, 0 when there is none
    std::string outputName;   // the engine's converted name after the start call
};

// Runs an engine job on path with the keys and options already set in the engine; a sealed job is one of
// level 4 (SealCipher, UnsealCipher).
EngineRun RunEngineJob(Direction direction, bool sealed, const std::string& path, Console& console);

struct PassRun {
    bool restored = false;
    bool interrupted = false;
    std::string error;        // why the pass failed
    std::string restoredName; // the name it restored under (its folder is the one of path)
};

// Runs the self-extracting decryptor's pass on the file at path.
PassRun RunSelfExtractingPass(const std::string& path, const Keys& keys, uint64_t fileSize, Console& console);

} // namespace ktf::cli
