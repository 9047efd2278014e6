#include "file_jobs.h"

#include "encrypted_files.h"
#include "format.h"
#include "ktfengine.h"
#include "names.h"
#include "platform.h"
#include "work_folder.h"

#include <optional>

namespace ktf::cli {
namespace {

// An input examined and named: where it is, what it is and what its output will be called.
struct Plan {
    std::string input;  // as given, for messages
    std::string path;   // with the platform's separators
    std::string folder; // of the input, ending in a separator (or empty)
    std::string name;   // of the input
    EntryStatus status;
    NameKind kind;          // for decryption
    uint64_t fileSize = 0;  // of the input
    std::string outputName; // predicted; for encryption set once the engine path is known
    std::string outputPath; // folder + outputName
};

FileOutcome Fail(Console& console, const std::string& text)
{
    console.Error(text);
    return FileOutcome::Failed;
}

// The folder part of path, ending in a separator (empty for a bare name).
std::string FolderOf(const std::string& path)
{
    const int separator = LastSeparator(PlatformNameRules(), path.c_str(), path.size());
    return path.substr(0, static_cast<size_t>(separator + 1));
}

std::string WithCause(const std::string& text, int systemError)
{
    return systemError != 0 ? text + ": " + SystemErrorText(systemError) : text;
}

// Examines the input and, for decryption, predicts the restored name. Empty, or the failure to tell.
std::string Examined(Plan& plan, const JobOptions& options)
{
    plan.path = NativePath(plan.input);
    plan.status = Examine(plan.path);
    if (plan.status.kind == EntryKind::Missing)
        return plan.input + ": " + plan.status.error;
    if (plan.status.target == EntryKind::Folder)
        return plan.input + ": is a folder (-r walks folders)";
    if (plan.status.target == EntryKind::Missing)
        return plan.input + ": is a symbolic link to nothing";
    if (plan.status.target != EntryKind::File)
        return plan.input + ": is not a regular file";
    plan.fileSize = plan.status.size;
    const int separator = LastSeparator(PlatformNameRules(), plan.path.c_str(), plan.path.size());
    plan.folder = plan.path.substr(0, static_cast<size_t>(separator + 1));
    plan.name = plan.path.substr(static_cast<size_t>(separator + 1));

    std::string error;
    if (options.direction == Direction::Encrypt) {
        if (LevelOfFileName(plan.name) == options.level)
            return plan.input + ": is already encrypted at level " + std::to_string(LevelNumber(options.level)) +
                   " (its name ends in " + LevelExtensionOf(options.level) + ")";
        plan.kind.level = options.level;
    } else {
        plan.kind = KindOfName(plan.name);
        // A sealed file is known by its header, whatever its name.
        SealedFile sealed;
        if (InspectSealed(plan.path, sealed, error) && (sealed.sealed || plan.kind.kind == EncryptedKind::Sealed)) {
            if (sealed.check != sealed::HeaderCheck::Valid)
                return plan.input + ": " + SealedRefusal(sealed);
            plan.kind = {EncryptedKind::Sealed, sealed::kLevelSealed};
        }
        if (plan.kind.kind == EncryptedKind::None)
            return plan.input + ": is not an encrypted file (neither a sealed file nor one whose name ends in "
                                ".KTF, .KT2 or .KT3, or in one of them and .exe)";
        if (plan.kind.kind == EncryptedKind::Plain && !RestoredNameOf(plan.name, plan.outputName, error))
            return plan.input + ": " + error;
        SelfExtractingFile file;
        if (plan.kind.kind == EncryptedKind::SelfExtracting &&
            !InspectSelfExtracting(plan.path, plan.name, file, error))
            return plan.input + ": " + error;
        if (plan.kind.kind == EncryptedKind::SelfExtracting)
            plan.outputName = file.restored;
    }
    if (!CanRead(plan.path, error))
        return plan.input + ": cannot be read: " + error;
    return {};
}

// Checks the output's name before the job starts. Empty, or why the job must not run.
std::string OutputRefusal(const Plan& plan, bool force)
{
    const EntryStatus existing = Examine(plan.outputPath);
    if (existing.kind == EntryKind::Missing)
        return {};
    if (SameFile(existing, plan.status))
        return plan.outputPath + ": is the input itself, which is never replaced";
    if (existing.kind == EntryKind::Folder)
        return plan.outputPath + ": a folder has the output's name";
    if (!force)
        return plan.outputPath + ": already exists (-f replaces it)";
    return {};
}

std::string EngineFailure(const Plan& plan, const EngineRun& run, const std::string& stubPath)
{
    switch (run.result) {
    case KTF_JOB_SOURCE_UNREADABLE:
        return WithCause(plan.input + ": cannot be read", run.systemError);
    case KTF_JOB_OUTPUT_UNWRITABLE:
        return WithCause(plan.outputPath + ": cannot be written", run.systemError);
    case KTF_JOB_STUB_MISSING:
        return WithCause(stubPath + ": the self-extracting stub cannot be read", run.systemError);
    case KTF_JOB_NOT_SEALED:
        return plan.input + ": is not a sealed file this ktf reads";
    case KTF_JOB_WRONG_KEYS:
        return plan.input + ": wrong keys, or the file is damaged; nothing was written";
    case KTF_JOB_DAMAGED:
        return plan.input + ": the file is damaged (changed, cut short or extended); nothing was kept";
    case KTF_JOB_OUTPUT_EXISTS:
        return plan.folder + run.outputName + ": already exists and is never replaced by a sealed file's content";
    default:
        return plan.input + ": refused by the engine";
    }
}

// Removes the input after its output is in place: never a symbolic link, and only once the output is
// on the storage device.
std::string RemovalFailure(const Plan& plan)
{
    if (plan.status.kind == EntryKind::Link)
        return plan.input + ": not removed, as it is a symbolic link; its output is " + plan.outputPath;
    std::string error;
    if (!SyncToStorage(plan.outputPath, error))
        return plan.input + ": not removed, as its output " + plan.outputPath + " could not be synced: " + error;
    if (!RemoveEntry(plan.path, error))
        return plan.input + ": could not be removed: " + error + "; its output is " + plan.outputPath;
    return {};
}

// Runs the engine's job, or the decryptor's pass, on jobPath. Nothing when it finished (madeName is then
// the name it gave its output), else how the file ends.
std::optional<FileOutcome> RunJob(const Plan& plan, const std::string& jobPath, const JobOptions& options,
                                  Console& console, std::string& madeName)
{
    console.BeginProgress(plan.input);
    if (plan.kind.kind == EncryptedKind::SelfExtracting) {
        const PassRun run = RunSelfExtractingPass(jobPath, *options.keys, plan.fileSize, console);
        if (run.interrupted)
            return FileOutcome::Interrupted;
        if (!run.restored)
            return Fail(console, plan.input + ": " + run.error);
        madeName = run.restoredName;
    } else {
        const bool sealed = plan.kind.level == sealed::kLevelSealed;
        const EngineRun run = RunEngineJob(options.direction, sealed, jobPath, console);
        if (run.interrupted)
            return FileOutcome::Interrupted;
        if (run.result != KTF_JOB_DONE)
            return Fail(console, EngineFailure(plan, run, options.stubPath));
        madeName = run.outputName;
    }
    console.EndProgress();
    return std::nullopt;
}

} // namespace

FileOutcome RunFileJob(const std::string& input, const JobOptions& options, Console& console)
{
    Plan plan;
    plan.input = input;
    if (const std::string refusal = Examined(plan, options); !refusal.empty())
        return Fail(console, refusal);

    std::string error;
    WorkFolder work;
    const std::string outputFolder = !options.outputFile.empty()     ? FolderOf(NativePath(options.outputFile))
                                     : !options.outputFolder.empty() ? options.outputFolder
                                                                     : plan.folder;
    if (!work.Create(outputFolder, error))
        return Fail(console,
                    (outputFolder.empty() ? std::string(".") : outputFolder) + ": cannot be written in: " + error);
    const bool linked = work.LinkInput(plan.path, plan.name);
    if (!linked)
        work.Remove();
    if (!linked && outputFolder != plan.folder)
        return Fail(console, plan.input + ": cannot be linked into " + outputFolder + ", where its output goes");
    const std::string jobPath = linked ? work.PathOf(plan.name) : plan.path;

    // A sealed job's output name is random (encryption) or inside the file (decryption): known only once
    // the job has started, and then checked as it is put in place.
    const bool sealed = plan.kind.level == sealed::kLevelSealed;
    if (!sealed && options.direction == Direction::Encrypt &&
        !EncryptedNameOf(jobPath, options.level, options.selfExtracting, plan.outputName))
        return Fail(console, plan.input + ": its path is longer than the engine takes");
    plan.outputPath = !options.outputFile.empty() ? NativePath(options.outputFile) : outputFolder + plan.outputName;
    if (const std::string refusal = sealed ? std::string() : OutputRefusal(plan, options.force); !refusal.empty())
        return Fail(console, refusal);

    std::string madeName;
    if (const std::optional<FileOutcome> ended = RunJob(plan, jobPath, options, console, madeName))
        return *ended;
    if (sealed) {
        plan.outputName = madeName;
        plan.outputPath = plan.folder + madeName;
    }
    if (madeName != plan.outputName)
        return Fail(console, plan.input + ": the output was named " + madeName + ", not " + plan.outputName);

    bool existed = false;
    if (linked && !work.MoveOut(plan.outputName, plan.outputPath, options.force, existed, error))
        return Fail(console,
                    plan.outputPath + (existed ? (sealed ? ": already exists (-f replaces it)"
                                                         : ": appeared while the job ran and was kept (-f replaces it)")
                                               : ": cannot be put in place: " + error));
    work.Remove();
    if (options.removeSource) {
        if (const std::string failure = RemovalFailure(plan); !failure.empty()) {
            console.Output(plan.outputPath);
            return Fail(console, failure);
        }
    }
    console.Output(plan.outputPath);
    return FileOutcome::Done;
}

} // namespace ktf::cli
