// One input file encrypted or decrypted, its output put beside it under the engine's name.
//
// The engine's jobs write the output aside (an unnamed file where the system has them) and give it its
// name only once complete, in one step that never replaces a file of that name unless forced, and never
// the input itself. A killed ktf leaves nothing. The input is removed, when asked, by the engine's own
// rule: only after its output is in place and on the storage device, never when it is a symbolic link,
// and never when its name meanwhile leads to another file than the one read.
#pragma once

#include "console.h"
#include "job_drivers.h"
#include "key_sources.h"

#include <string>

namespace ktf::cli {

struct JobOptions {
    Direction direction = Direction::Encrypt;
    char level = '3'; // for encryption
    bool selfExtracting = false;
    bool force = false;
    bool removeSource = false;
    Keys keys;
    std::string stubPath; // what a self-extracting encryption copies: stub, or receiver at level 4
    int sealPasses = 0;   // key cost of a level 4 encryption (0 and 0: the default)
    int sealKiB = 0;
    std::string outputFolder; // where the output goes (ending in a separator); empty: beside the input
    std::string outputFile;   // the output's path; empty: its folder and the engine's name
};

enum class FileOutcome { Done, Failed, Interrupted };

class FileJobs {
public:
    explicit FileJobs(const JobOptions& options);

    // Runs the job on input. Every failure is told to the console with the file and the cause; the
    // finished output's path is given as the console's output.
    FileOutcome Run(const std::string& input, Console& console);

private:
    JobOptions options_;
    EngineJobs engine_;
};

} // namespace ktf::cli
