#include "sealed_pass.h"

#include "engine_state.h"
#include "ktfengine.h"
#include "sealed/sealed_key.h"
#include "sealed/sealed_place.h"
#include "sealed/unseal_job.h"

#include <cstring>
#include <memory>

namespace ktf::unseal {
namespace {

PassOutcome OutcomeOf(int result)
{
    switch (result) {
    case KTF_JOB_DONE:
    case KTF_JOB_SOURCE_KEPT:
        return PassOutcome::Restored;
    case KTF_JOB_WRONG_KEYS:
        return PassOutcome::WrongKeys;
    case KTF_JOB_NOT_SEALED: // the program carries no sealed part it can read: cut short or changed
    case KTF_JOB_DAMAGED:
        return PassOutcome::Damaged;
    case KTF_JOB_OUTPUT_EXISTS:
        return PassOutcome::OutputExists;
    case KTF_JOB_OUTPUT_UNWRITABLE:
        return PassOutcome::WriteFailed;
    default: // unreadable, or refused: a path too long, no memory for the key derivation
        return PassOutcome::ReadFailed;
    }
}

// The own folder followed by the restored name, as far as it fits.
void SetRestoredPath(PassReport& report, const char* ownPath, const char* name)
{
    const size_t ownLength = std::strlen(ownPath);
    const size_t folder = static_cast<size_t>(LastSeparator(PlatformNameRules(), ownPath, ownLength) + 1);
    const size_t nameLength = std::strlen(name);
    if (nameLength == 0 || folder + nameLength >= sizeof report.restoredPath)
        return;
    std::memcpy(report.restoredPath, ownPath, folder);
    std::memcpy(report.restoredPath + folder, name, nameLength + 1);
}

} // namespace

PassReport RunSealedPass(FileOps& files, const char* ownPath, const KeyText& theory, const KeyText& keyword,
                         PercentCallback onPercent, void* context)
{
    PassReport report;
    report.percent = 100;
    if (ownPath == nullptr || ownPath[0] == '\0' || BoundedLength(ownPath, kWorkPathBytes) >= kWorkPathBytes)
        return report; // OwnFileUnreadable
    report.level = sealed::kLevelSealed;

    // The job holds chunk buffers and the engine state long paths: neither goes on the stack.
    auto engine = std::make_unique<EngineState>();
    engine->theory.key = theory;
    engine->keyword = keyword;
    JobRules rules;
    rules.maxPathBytes = kMaxFilePathBytes;
    rules.replaceNamedOutput = false; // the name came from whoever made the file
    auto job = std::make_unique<sealed::UnsealJob>(*engine, files, rules);

    // Beside the program, under the name sealed inside: the program itself is the sealed file's path.
    int result = job->Call(ownPath);
    while (result == KTF_JOB_RUNNING) {
        report.percent = engine->rate;
        if (onPercent != nullptr && !onPercent(report.percent, context)) {
            job->Abandon();
            result = KTF_JOB_REFUSED;
            report.outcome = PassOutcome::Cancelled;
            break;
        }
        result = job->Call(nullptr);
    }
    if (report.outcome != PassOutcome::Cancelled)
        report.outcome = OutcomeOf(result);
    report.percent = 100;
    if (report.outcome == PassOutcome::Restored || report.outcome == PassOutcome::OutputExists ||
        report.outcome == PassOutcome::WriteFailed)
        SetRestoredPath(report, ownPath, engine->convertedName);
    if (report.outcome == PassOutcome::Restored)
        report.payloadBytes = static_cast<uint64_t>(engine->processedBytes);
    report.nameTaken = report.outcome == PassOutcome::OutputExists;
    job.reset();
    sealed::Wipe(engine.get(), sizeof *engine); // the keys
    return report;
}

PassReport RunUnsealPass(const char* ownPath, const KeyText& theory, const KeyText& keyword, PercentCallback onPercent,
                         void* context)
{
    return RunSealedPass(PlatformFileOps(), ownPath, theory, keyword, onPercent, context);
}

// For --help: the receiver's sealed part as its trailer gives it, read without the keys. The name is
// sealed, so only the folder it goes into is known.
SfxDescription DescribeSelfExtracting(FileOps& files, const char* ownPath)
{
    SfxDescription description;
    description.level = sealed::kLevelSealed;
    if (ownPath == nullptr || BoundedLength(ownPath, kWorkPathBytes) >= kWorkPathBytes)
        return description;
    sealed::SealedDescription sealedPart;
    if (!sealed::DescribeSealedFile(files, ownPath, sealedPart))
        return description;
    description.problem = PassOutcome::Damaged;
    if (sealedPart.kind != sealed::SealedKind::SelfExtracting || sealedPart.check != sealed::HeaderCheck::Valid)
        return description;
    description.problem = PassOutcome::Restored;
    description.payloadBytes = static_cast<int64_t>(sealedPart.sealedBytes);
    const size_t ownLength = std::strlen(ownPath);
    const size_t folder = static_cast<size_t>(LastSeparator(PlatformNameRules(), ownPath, ownLength) + 1);
    std::memcpy(description.restoredPath, ownPath, folder);
    description.restoredPath[folder] = '\0';
    return description;
}

} // namespace ktf::unseal
