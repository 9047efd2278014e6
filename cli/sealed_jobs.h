// Level 4's jobs for EngineJobs, over its engine state. Without libsodium (an unfinished Windows build)
// they refuse every file.
#pragma once

#include "console.h"
#include "engine_state.h"
#include "job_drivers.h"
#include "job_files.h"

#include <memory>
#include <string>

namespace ktf::cli {

class SealedJobs {
public:
    virtual ~SealedJobs() = default;
    // As EngineJobs::Run, for a sealed job.
    virtual EngineRun Run(Direction direction, const std::string& path, const std::string& outputPath,
                          Console& console) = 0;
};

// Jobs that read keys and options from state, which outlives them; a self-extracting one copies the
// receiver program at programPath, which outlives them too.
std::unique_ptr<SealedJobs> MakeSealedJobs(EngineState& state, const JobRules& rules, const std::string& programPath);

} // namespace ktf::cli
