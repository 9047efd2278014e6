/*
 * Gives the engine level 4 jobs: one SealJob and one UnsealJob, both over the same engine state
 * and the platform's file operations, kept for the Jobs object's lifetime. Run picks one of them
 * by direction and hands it to Drive.
 */
#include "sealed_jobs.h"

#include "files/file_ops.h"
#include "job_drive.h"
#include "seal_job.h"
#include "unseal_job.h"

namespace ktf::cli {
namespace {

class Jobs final : public SealedJobs {
public:
    Jobs(EngineState& state, const JobRules& rules, const std::string& programPath)
        : state_(state), seal_(state, PlatformFileOps(), rules, programPath.c_str()),
          unseal_(state, PlatformFileOps(), rules)
    {
    }

    EngineRun Run(Direction direction, const std::string& path, const std::string& outputPath,
                  Console& console) override
    {
        // Both jobs are driven through the same state_, so keys and options come from the shared
        // engine state.
        return direction == Direction::Encrypt ? Drive(seal_, state_, path, outputPath, console)
                                               : Drive(unseal_, state_, path, outputPath, console);
    }

private:
    EngineState& state_;
    sealed::SealJob seal_;
    sealed::UnsealJob unseal_;
};

} // namespace

std::unique_ptr<SealedJobs> MakeSealedJobs(EngineState& state, const JobRules& rules, const std::string& programPath)
{
    return std::make_unique<Jobs>(state, rules, programPath);
}

} // namespace ktf::cli
