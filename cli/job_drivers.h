// The two ways a job runs: the engine's own job objects, driven slice by slice, and the self-extracting
// decryptor's pass. Both report progress to the console and stop at an interruption, leaving nothing of
// their output behind. Outputs never replace an existing file unless told to.
#pragma once

#include "console.h"
#include "files/file_ops.h"
#include "files/source_erasure.h"
#include "key_sources.h"

#include <memory>
#include <string>

namespace ktf::cli {

enum class Direction { Encrypt, Decrypt };

struct EngineRun {
    int result = 0;                    // the job's final KTF_JOB_ code
    bool interrupted = false;          // the job was abandoned
    int systemError = 0;               // the system's error code after a failure, 0 when there is none
    std::string outputName;            // the engine's converted name after the start call
    bool outputNameTaken = false;      // KTF_JOB_OUTPUT_UNWRITABLE as a file of the output's name was kept
    Erasure erasure = Erasure::Erased; // why the source was kept (KTF_JOB_SOURCE_KEPT)
};

struct JobSettings {
    Keys keys;
    char level = '3';            // for encryption
    bool selfExtracting = false; // for encryption
    bool eraseSource = false;    // the input goes once its output is in place, if it is still the file read
    bool replaceOutput = false;  // an existing file of the output's name is replaced
    std::string stubPath;        // what a self-extracting encryption copies: stub, or receiver at level 4
    int sealPasses = 0;          // key cost of a level 4 encryption (0 and 0: the default)
    int sealKiB = 0;
};

// The engine's encryption and decryption jobs with keys and options of their own, taking paths as long
// as the file layer does.
class EngineJobs {
public:
    explicit EngineJobs(const JobSettings& settings);
    ~EngineJobs();
    EngineJobs(const EngineJobs&) = delete;
    EngineJobs& operator=(const EngineJobs&) = delete;

    // Runs the job on path, a sealed one (level 4) when sealed; its output goes to outputPath (empty: beside
    // path, under the engine's name; ending in a separator: that folder, under the engine's name).
    EngineRun Run(Direction direction, bool sealed, const std::string& path, const std::string& outputPath,
                  Console& console);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

struct PassRun {
    bool restored = false;
    bool interrupted = false;
    std::string error;        // why the pass failed
    std::string restoredName; // the name it restored under (its folder is the one of path)
    bool nameTaken = false;   // failed as a file of the restored name was kept
    FileIdentity ownIdentity; // the file that was read
};

// Runs the self-extracting decryptor's pass on the file at path, restoring it to outputPath (empty: beside
// it, under the name the decryptor chooses); durable puts the restored file on the storage device before it
// takes its name.
PassRun RunSelfExtractingPass(const std::string& path, const std::string& outputPath, const Keys& keys,
                              uint64_t fileSize, bool replace, bool durable, Console& console);

} // namespace ktf::cli
