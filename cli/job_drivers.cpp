/*
 * Backs the two ways a job runs. EngineJobs keeps one heap-held Parts with a shared engine state,
 * the keys and options, two transforms and the encryption, decryption and sealed jobs, and Run
 * hands each file to one of them. RunSelfExtractingPass calls the decryptor's pass once instead,
 * with its own copy of the keys and a callback that reports percent progress and stops at an
 * interruption, then turns the pass report into a PassRun.
 */
#include "job_drivers.h"

#include "decrypt.h"
#include "encrypt.h"
#include "engine_state.h"
#include "interrupts.h"
#include "job_drive.h"
#include "keys.h"
#include "ktfengine.h"
#include "names.h"
#include "platform.h"
#include "sealed_jobs.h"
#include "unseal_pass.h"

#include <cstring>
#include <string>

namespace ktf::cli {
namespace {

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
    // The bytes shown are estimated from the percent, dividing first: a 250-byte file at 40
    // percent shows 250 / 100 * 40 = 80.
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
    case unseal::PassOutcome::WrongKeys: // a sealed receiver's outcomes: the decryptor's pass has none of them
        return "does not open with these keys, or is damaged";
    case unseal::PassOutcome::Damaged:
        return "is damaged";
    case unseal::PassOutcome::OutputExists:
        return "would replace a file of its restored name";
    }
    // Reached only for a value outside the listed outcomes.
    return "failed";
}

JobRules DirectRules(bool replaceOutput)
{
    JobRules rules;
    rules.maxPathBytes = kMaxFilePathBytes;
    rules.maxExtractPathBytes = kMaxFilePathBytes;
    rules.replaceOutput = replaceOutput;
    rules.replaceNamedOutput = replaceOutput;
    rules.sliceBytes = static_cast<int>(kBlockBytes); // ktf shows no progress finer than a block
    return rules;
}

} // namespace

// The engine state, the transforms (about 600 KiB each) and the jobs, all on the heap.
struct EngineJobs::Parts {
    // Members are built in declaration order, so state and stubPath exist before the jobs that are
    // given them; the keys and options are set afterwards, before any Run.
    explicit Parts(const JobSettings& settings)
        : stubPath(settings.stubPath),
          encrypt(state, PlatformFileOps(), encryptTransform, stubPath.c_str(), DirectRules(settings.replaceOutput)),
          decrypt(state, PlatformFileOps(), decryptTransform, DirectRules(settings.replaceOutput)),
          sealed(MakeSealedJobs(state, DirectRules(settings.replaceOutput), stubPath))
    {
        state.theory.key.Assign(settings.keys.theoryPassword.c_str());
        state.keyword.Assign(settings.keys.keyword.c_str());
        state.level = settings.level;
        state.selfExtracting = settings.selfExtracting ? 1 : 0;
        state.eraseSource = settings.eraseSource ? 1 : 0;
        // A cost is set only when both numbers are positive; otherwise the state's default stays.
        if (settings.sealPasses > 0 && settings.sealKiB > 0)
            state.sealCost = {static_cast<uint32_t>(settings.sealPasses), static_cast<uint32_t>(settings.sealKiB)};
    }

    EngineState state;
    std::string stubPath;
    PayloadTransform encryptTransform;
    PayloadTransform decryptTransform;
    EncryptJob encrypt;
    DecryptJob decrypt;
    std::unique_ptr<SealedJobs> sealed;
};

EngineJobs::EngineJobs(const JobSettings& settings) : parts_(std::make_unique<Parts>(settings)) {}

EngineJobs::~EngineJobs() = default;

EngineRun EngineJobs::Run(Direction direction, bool sealed, const std::string& path, const std::string& outputPath,
                          Console& console)
{
    Parts& parts = *parts_;
    // Sealed (level 4) work goes to the sealed jobs whatever the direction; otherwise Drive runs
    // the encryption or decryption job on the shared state.
    if (sealed)
        return parts.sealed->Run(direction, path, outputPath, console);
    return direction == Direction::Encrypt ? Drive(parts.encrypt, parts.state, path, outputPath, console)
                                           : Drive(parts.decrypt, parts.state, path, outputPath, console);
}

PassRun RunSelfExtractingPass(const std::string& path, const std::string& outputPath, const Keys& keys,
                              uint64_t fileSize, bool replace, bool durable, Console& console)
{
    PassRun run;
    KeyText theory, keyword;
    theory.Assign(keys.theoryPassword.c_str());
    keyword.Assign(keys.keyword.c_str());
    PassContext context{console, fileSize};
    unseal::PassCommit commit;
    commit.replace = replace;
    commit.durable = durable;
    // An empty outputPath becomes null, leaving the pass to place the file beside path under the
    // name it chooses.
    commit.outputPath = outputPath.empty() ? nullptr : outputPath.c_str();
    // Cleared first so that LastSystemError after the pass reflects only what the pass did.
    ClearSystemError();
    const unseal::PassReport report =
        unseal::RunUnsealPass(PlatformFileOps(), path.c_str(), theory, keyword, OnPassPercent, &context, commit);
    // An interrupted pass returns with no error and no restored name.
    if (report.outcome == unseal::PassOutcome::Cancelled) {
        run.interrupted = true;
        return run;
    }
    run.restored = report.outcome == unseal::PassOutcome::Restored;
    run.nameTaken = report.nameTaken;
    run.ownIdentity = report.ownIdentity;
    if (!run.restored) {
        const int cause = LastSystemError();
        run.error = PassFailure(report.outcome);
        // The system's cause is left off when a kept file of the restored name is the reason.
        if (cause != 0 && !run.nameTaken)
            run.error += ": " + SystemErrorText(cause);
    }
    const size_t length = std::strlen(report.restoredPath);
    const int separator = LastSeparator(PlatformNameRules(), report.restoredPath, length);
    // The name is what follows the last separator; with none, separator is -1 and the whole path
    // is the name.
    run.restoredName = report.restoredPath + (separator + 1);
    return run;
}

} // namespace ktf::cli
