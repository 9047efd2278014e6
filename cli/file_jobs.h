// One input file encrypted or decrypted, its output put beside it under the engine's name.
//
// An existing output is replaced only when forced, and never when it is the input itself. The job runs
// in a work folder beside the input (see work_folder.h), so that the output appears under its name only
// when complete and a file that appears meanwhile is not replaced; where the file system cannot link, the
// job runs in the input's folder and the check for an existing output is made just before it starts.
// The input is removed, when asked, only after its output is in place and on the storage device, and
// never when it is a symbolic link.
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
    const Keys* keys = nullptr; // for the self-extracting decryptor's pass
    std::string stubPath;       // the stub the engine copies, for messages
    std::string outputFolder;   // where the output goes (ending in a separator); empty: beside the input
    std::string outputFile;     // the output's path; empty: its folder and the engine's name
};

enum class FileOutcome { Done, Failed, Interrupted };

// Runs the job on input with the engine's keys and options already set. Every failure is told to the
// console with the file and the cause; the finished output's path is given as the console's output.
FileOutcome RunFileJob(const std::string& input, const JobOptions& options, Console& console);

} // namespace ktf::cli
