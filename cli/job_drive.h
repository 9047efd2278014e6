// Drives one of the engine's job objects slice by slice, reporting progress to the console.
#pragma once

#include "console.h"
#include "engine_state.h"
#include "interrupts.h"
#include "job_drivers.h"
#include "ktfengine.h"
#include "platform.h"

#include <string>

namespace ktf::cli {

// Drives one job to its end, or abandons it at an interruption.
template <typename Job>
EngineRun Drive(Job& job, EngineState& state, const std::string& path, const std::string& outputPath, Console& console)
{
    EngineRun run;
    ClearSystemError();
    run.result = job.Call(path.c_str(), outputPath.c_str());
    run.outputName = state.convertedName;
    while (run.result == KTF_JOB_RUNNING) {
        if (Interrupted()) {
            job.Abandon();
            run.interrupted = true;
            return run;
        }
        console.Progress(state.rate, state.processedBytes);
        run.result = job.Call("");
    }
    if (run.result < 0)
        run.systemError = LastSystemError();
    run.outputNameTaken = job.Files().OutputNameTaken();
    if (run.result == KTF_JOB_SOURCE_KEPT)
        run.erasure = job.Files().SourceErasure();
    return run;
}

} // namespace ktf::cli
