/*
 * Builds a SealedJobs whose Run answers every job with KTF_JOB_REFUSED and leaves the rest of
 * EngineRun at its defaults.
 */
#include "sealed_jobs.h"

#include "ktfengine.h"

namespace ktf::cli {
namespace {

class Refusals final : public SealedJobs {
public:
    EngineRun Run(Direction, const std::string&, const std::string&, Console&) override
    {
        EngineRun run;
        run.result = KTF_JOB_REFUSED;
        return run;
    }
};

} // namespace

std::unique_ptr<SealedJobs> MakeSealedJobs(EngineState&, const JobRules&, const std::string&)
{
    return std::make_unique<Refusals>();
}

} // namespace ktf::cli
