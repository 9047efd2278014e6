#include "job_drivers.h"

#include "format.h"
#include "interrupts.h"
#include "keys.h"
#include "ktfengine.h"
#include "names.h"
#include "platform.h"
#include "unseal_pass.h"

#include <cstring>
#include <string>

namespace ktf::cli {
namespace {

int Call(Direction direction, bool sealed, const char* path)
{
    if (sealed)
        return direction == Direction::Encrypt ? SealCipher(path) : UnsealCipher(path);
    return direction == Direction::Encrypt ? GoCipher(path) : RtnCipher(path, path[0] != '\0' ? 8 : 0);
}

// A start call drops the job that is still running, staged output and all. These paths are refused
// before anything is opened (the current level's own extension; no level extension; a sealed file's
// extension for sealing; a path longer than the engine takes), so no job follows.
void AbandonEngineJob(Direction direction, bool sealed)
{
    if (sealed && direction == Direction::Encrypt)
        SealCipher(KTF_SEALED_EXTENSION);
    else if (sealed)
        UnsealCipher(std::string(KTF_MAX_PATH_BYTES + 1, 'x').c_str());
    else if (direction == Direction::Encrypt)
        GoCipher(LevelExtension(GetExType()));
    else
        RtnCipher("-", 0);
}

struct PassContext {
    Console& console;
    uint64_t fileSize;
};

// An interruption stops the pass, which then removes its temporary output.
bool OnPassPercent(int percent, void* context)
{
    auto& pass = *static_cast<PassContext*>(context);
    if (Interrupted())
        return false;
    pass.console.Progress(percent, static_cast<int64_t>(pass.fileSize / 100 * static_cast<uint64_t>(percent)));
    return true;
}

const char* PassFailure(unseal::PassOutcome outcome)
{
    switch (outcome) {
    case unseal::PassOutcome::Restored:
        return "";
    case unseal::PassOutcome::OwnFileUnreadable:
        return "cannot be read";
    case unseal::PassOutcome::ReadFailed:
        return "cannot be read to its end";
    case unseal::PassOutcome::NoUsableName:
        return "names no usable file";
    case unseal::PassOutcome::WriteFailed:
        return "its restored file cannot be written";
    case unseal::PassOutcome::Cancelled:
        return "was interrupted";
    }
    return "failed";
}

} // namespace

EngineRun RunEngineJob(Direction direction, bool sealed, const std::string& path, Console& console)
{
    EngineRun run;
    ClearSystemError();
    run.result = Call(direction, sealed, path.c_str());
    run.outputName = GetConvName();
    while (run.result == KTF_JOB_RUNNING) {
        if (Interrupted()) {
            AbandonEngineJob(direction, sealed);
            run.interrupted = true;
            return run;
        }
        console.Progress(GetRate(), GetProcBytes64());
        run.result = Call(direction, sealed, "");
    }
    if (run.result < 0)
        run.systemError = LastSystemError();
    return run;
}

PassRun RunSelfExtractingPass(const std::string& path, const Keys& keys, uint64_t fileSize, Console& console)
{
    PassRun run;
    KeyText theory, keyword;
    theory.Assign(keys.theoryPassword.c_str());
    keyword.Assign(keys.keyword.c_str());
    PassContext context{console, fileSize};
    ClearSystemError();
    const unseal::PassReport report = unseal::RunUnsealPass(path.c_str(), theory, keyword, OnPassPercent, &context);
    if (report.outcome == unseal::PassOutcome::Cancelled) {
        run.interrupted = true;
        return run;
    }
    run.restored = report.outcome == unseal::PassOutcome::Restored;
    if (!run.restored) {
        const int cause = LastSystemError();
        run.error = PassFailure(report.outcome);
        if (cause != 0)
            run.error += ": " + SystemErrorText(cause);
    }
    const size_t length = std::strlen(report.restoredPath);
    const int separator = LastSeparator(PlatformNameRules(), report.restoredPath, length);
    run.restoredName = report.restoredPath + (separator + 1);
    return run;
}

} // namespace ktf::cli
