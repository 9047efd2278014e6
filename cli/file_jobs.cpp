/*
 * Runs one input through a fixed order of steps, with Plan carrying what each step learns to the
 * next. First Examined checks the input and, when decrypting, predicts the name it restores to.
 * Run then chooses the output folder, predicts the encrypted name, checks path lengths and refuses
 * an existing output, all before any work starts. A self-extracting input is decrypted by
 * RunSelfExtractingPass and removed here afterwards; every other input goes to the engine, whose
 * result and removal outcome EngineFailure and KeptSource turn into messages. A sealed job
 * rewrites outputName and outputPath once the engine reports the name.
 */
#include "file_jobs.h"

#include "encrypted_files.h"
#include "files/path_limits.h"
#include "files/source_erasure.h"
#include "format.h"
#include "ktfengine.h"
#include "names.h"
#include "platform.h"

namespace ktf::cli {
namespace {

// An input examined and named: where it is, what it is and what its output will be called.
struct Plan {
    std::string input;  // as given, for messages
    std::string path;   // with the platform's separators
    std::string folder; // of the input, ending in a separator (or empty)
    std::string name;   // of the input
    // Kept so that OutputRefusal can tell, with SameFile, when the output's name leads to the
    // input itself.
    EntryStatus status;
    NameKind kind;          // for decryption
    uint64_t fileSize = 0;  // of the input
    std::string outputName; // predicted; for encryption set once the engine path is known
    std::string outputPath; // folder + outputName
};

// Reports text as an error and gives Failed, so each refusal in Run fits in one return statement.
FileOutcome Fail(Console& console, const std::string& text)
{
    console.Error(text);
    return FileOutcome::Failed;
}

// The folder part of path, ending in a separator (empty for a bare name).
std::string FolderOf(const std::string& path)
{
    // A bare name must give -1 here for the folder to come out empty; for "a/b.txt" the separator
    // is at 1 and the folder is "a/".
    const int separator = LastSeparator(PlatformNameRules(), path.c_str(), path.size());
    return path.substr(0, static_cast<size_t>(separator + 1));
}

std::string WithCause(const std::string& text, int systemError)
{
    // A systemError of 0 means no known cause, so the text is given without a suffix.
    return systemError != 0 ? text + ": " + SystemErrorText(systemError) : text;
}

// Examines the input and, for decryption, predicts the restored name. Empty, or the failure to tell.
std::string Examined(Plan& plan, const JobOptions& options)
{
    // Messages keep plan.input as the user typed it, while every file access below uses plan.path.
    plan.path = NativePath(plan.input);
    plan.status = Examine(plan.path);
    // kind describes the entry itself and target what a symbolic link leads to, so a link to a
    // file is accepted while a link to a folder or to nothing is refused.
    if (plan.status.kind == EntryKind::Missing)
        return plan.input + ": " + plan.status.error;
    if (plan.status.target == EntryKind::Folder)
        return plan.input + ": is a folder (-r walks folders)";
    if (plan.status.target == EntryKind::Missing)
        return plan.input + ": is a symbolic link to nothing";
    if (plan.status.target != EntryKind::File)
        return plan.input + ": is not a regular file";
    plan.fileSize = plan.status.size;
    // For "/x/a.txt" this gives the folder "/x/" and the name "a.txt"; Run later joins them to
    // output names.
    const int separator = LastSeparator(PlatformNameRules(), plan.path.c_str(), plan.path.size());
    plan.folder = plan.path.substr(0, static_cast<size_t>(separator + 1));
    plan.name = plan.path.substr(static_cast<size_t>(separator + 1));

    std::string error;
    if (options.direction == Direction::Encrypt) {
        // Only the level being encrypted to is refused, so a file ending in .KT2 can still be
        // encrypted at level 3.
        if (LevelOfFileName(plan.name) == options.level)
            return plan.input + ": is already encrypted at level " + std::to_string(LevelNumber(options.level)) +
                   " (its name ends in " + LevelExtensionOf(options.level) + ")";
        // Set for encryption too, because Run tells a sealed job by kind.level and EngineFailure
        // chooses its stub message by it.
        plan.kind.level = options.level;
    } else {
        plan.kind = KindOfName(plan.name);
        // A sealed file is known by its header, whatever its name.
        SealedFile sealed;
        // A failed inspection is not reported here: the name decides, and CanRead below reports an
        // unreadable file. A name ending in .KT4 whose bytes are not sealed still enters, and its
        // check then refuses it.
        if (InspectSealed(plan.path, sealed, error) && (sealed.sealed || plan.kind.kind == EncryptedKind::Sealed)) {
            if (sealed.check != sealed::HeaderCheck::Valid)
                return plan.input + ": " + SealedRefusal(sealed);
            // Replaces whatever the name suggested, so a sealed file is handled as sealed under
            // any name; its outputName stays empty until the job reports it.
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
    // Read last, so an input that is the wrong kind is refused for that reason rather than for
    // access.
    if (!CanRead(plan.path, error))
        return plan.input + ": cannot be read: " + error;
    return {};
}

// Checks the output's name before the job starts. Empty, or why the job must not run.
std::string OutputRefusal(const Plan& plan, bool force)
{
    const EntryStatus existing = Examine(plan.outputPath);
    // A free name needs no further checks, and -f makes no difference to it.
    if (existing.kind == EntryKind::Missing)
        return {};
    // Checked before force, so -f never makes the input its own output.
    if (SameFile(existing, plan.status))
        return plan.outputPath + ": is the input itself, which is never replaced";
    // A folder is refused even with -f.
    if (existing.kind == EntryKind::Folder)
        return plan.outputPath + ": a folder has the output's name";
    if (!force)
        return plan.outputPath + ": already exists (-f replaces it)";
    return {};
}

JobSettings SettingsOf(const JobOptions& options)
{
    // Built once per FileJobs in the constructor, so every input of a run gets the same keys,
    // level and removal settings.
    JobSettings settings;
    settings.keys = options.keys;
    settings.level = options.level;
    settings.selfExtracting = options.selfExtracting;
    settings.eraseSource = options.removeSource;
    settings.replaceOutput = options.force;
    settings.stubPath = options.stubPath;
    settings.sealPasses = options.sealPasses;
    settings.sealKiB = options.sealKiB;
    return settings;
}

std::string NameTaken(const Plan& plan)
{
    // Used when the final naming step finds a file that OutputRefusal did not see before the job
    // ran.
    return plan.outputPath + ": appeared while the job ran and was kept (-f replaces it)";
}

std::string EngineFailure(const Plan& plan, const EngineRun& run, const std::string& stubPath)
{
    switch (run.result) {
    case KTF_JOB_SOURCE_UNREADABLE:
        return WithCause(plan.input + ": cannot be read", run.systemError);
    case KTF_JOB_OUTPUT_UNWRITABLE:
        return run.outputNameTaken ? NameTaken(plan)
                                   : WithCause(plan.outputPath + ": cannot be written", run.systemError);
    case KTF_JOB_STUB_MISSING:
        // At the sealed level stubPath names the receiver program, so the message names that
        // instead of a stub.
        return plan.kind.level == sealed::kLevelSealed
                   ? WithCause(stubPath + ": the receiver program cannot be read, or is no longer a file of 1 byte "
                                          "to 64 MiB",
                               run.systemError)
                   : WithCause(stubPath + ": the self-extracting stub cannot be read", run.systemError);
    case KTF_JOB_NOT_SEALED:
        return plan.input + ": is not a sealed file this ktf reads";
    case KTF_JOB_WRONG_KEYS:
        return plan.input + ": wrong keys, or the file is damaged; nothing was written";
    case KTF_JOB_DAMAGED:
        return plan.input + ": the file is damaged (changed, cut short or extended); nothing was kept";
    case KTF_JOB_OUTPUT_EXISTS:
        return plan.outputPath + ": already exists (-f replaces it)";
    // Any result code not listed gets this general message.
    default:
        return plan.input + ": refused by the engine";
    }
}

// Why an input that was to be removed after its job is still there; empty when it is gone.
std::string KeptSource(const Plan& plan, Erasure erasure, int systemError)
{
    // Each kept-source message names the output, because the job itself succeeded and only the
    // removal did not.
    switch (erasure) {
    case Erasure::Erased:
        return {};
    case Erasure::KeptLink:
        return plan.input + ": not removed, as it is a symbolic link; its output is " + plan.outputPath;
    case Erasure::KeptChanged:
        return plan.input + ": not removed, as it is no longer the file that was read (it was replaced or moved " +
               "while the job ran); its output is " + plan.outputPath;
    case Erasure::KeptFailed:
        // Falls through to the shared message that carries the system's cause.
        break;
    }
    return WithCause(plan.input + ": could not be removed", systemError) + "; its output is " + plan.outputPath;
}

} // namespace

FileJobs::FileJobs(const JobOptions& options) : options_(options), engine_(SettingsOf(options)) {}

FileOutcome FileJobs::Run(const std::string& input, Console& console)
{
    Plan plan;
    plan.input = input;
    if (const std::string refusal = Examined(plan, options_); !refusal.empty())
        return Fail(console, refusal);
    // -o FILE gives its own folder, -o FOLDER is used as given, and otherwise the output goes
    // beside the input; for -o out/x.KT3 this is "out/".
    const std::string outputFolder = !options_.outputFile.empty()     ? FolderOf(NativePath(options_.outputFile))
                                     : !options_.outputFolder.empty() ? options_.outputFolder
                                                                      : plan.folder;
    // A sealed job's output name is random (encryption) or inside the file (decryption): known only once
    // the job has started, and then checked as it is put in place.
    const bool sealed = plan.kind.level == sealed::kLevelSealed;
    // Decryption already predicted its name in Examined; a sealed name cannot be predicted at all.
    if (!sealed && options_.direction == Direction::Encrypt &&
        !EncryptedNameOf(plan.name, options_.level, options_.selfExtracting, plan.outputName))
        return Fail(console, plan.input + ": its name is longer than the engine takes");
    // For a sealed job without -o FILE the outputName is still empty, so this is only the folder
    // until the engine reports the name.
    plan.outputPath = !options_.outputFile.empty() ? NativePath(options_.outputFile) : outputFolder + plan.outputName;
    // Such a sealed job is given only the output folder option, since the engine chooses the name
    // itself.
    const std::string jobOutput = !sealed || !options_.outputFile.empty() ? plan.outputPath : options_.outputFolder;
    // Both lengths are checked, the input's and the output's, so the limit applies whichever one
    // is longer.
    if (plan.path.size() > kMaxFilePathBytes || plan.outputPath.size() > kMaxFilePathBytes)
        return Fail(console, plan.input + ": its path or its output's is longer than ktf takes (" +
                                 std::to_string(kMaxFilePathBytes) + " bytes)");
    // Told before the job rather than after it; the job's own commit still never replaces a file that
    // appears meanwhile.
    if (const std::string refusal =
            sealed && options_.outputFile.empty() ? std::string() : OutputRefusal(plan, options_.force);
        !refusal.empty())
        return Fail(console, refusal);

    console.BeginProgress(plan.input);
    std::string madeName;
    // Starts as Erased so that KeptSource reports nothing when removal was not asked for.
    Erasure erasure = Erasure::Erased;
    int erasureError = 0;
    if (plan.kind.kind == EncryptedKind::SelfExtracting) {
        const PassRun run = RunSelfExtractingPass(plan.path, plan.outputPath, options_.keys, plan.fileSize,
                                                  options_.force, options_.removeSource, console);
        // An interruption returns at once, with no message and no EndProgress.
        if (run.interrupted)
            return FileOutcome::Interrupted;
        if (!run.restored)
            return Fail(console, run.nameTaken ? NameTaken(plan) : plan.input + ": " + run.error);
        madeName = run.restoredName;
        if (options_.removeSource) {
            // Cleared first, so erasureError reflects only this removal; ownIdentity lets
            // EraseReadFile keep an input whose name now leads to another file.
            ClearSystemError();
            erasure = EraseReadFile(PlatformFileOps(), plan.path.c_str(), run.ownIdentity);
            erasureError = LastSystemError();
        }
    } else {
        const EngineRun run = engine_.Run(options_.direction, sealed, plan.path, jobOutput, console);
        if (run.interrupted)
            return FileOutcome::Interrupted;
        // Done before the result check, so a failure message names the output path the engine
        // actually used.
        if (sealed && options_.outputFile.empty()) {
            plan.outputName = run.outputName;
            plan.outputPath = outputFolder + run.outputName;
        }
        // SOURCE_KEPT still counts as success; the kept input is reported through erasure below.
        if (run.result != KTF_JOB_DONE && run.result != KTF_JOB_SOURCE_KEPT)
            return Fail(console, EngineFailure(plan, run, options_.stubPath));
        madeName = run.outputName;
        erasure = run.erasure;
        erasureError = run.systemError;
    }
    console.EndProgress();
    // Sealed outputs have no predicted name to compare with; for the others a mismatch fails
    // without printing the output path.
    if (!sealed && madeName != plan.outputName)
        return Fail(console, plan.input + ": the output was named " + madeName + ", not " + plan.outputName);
    // Printed before KeptSource, so an input that could not be removed still has its finished
    // output listed even though the outcome is Failed.
    console.Output(plan.outputPath);
    if (const std::string kept = KeptSource(plan, erasure, erasureError); !kept.empty())
        return Fail(console, kept);
    return FileOutcome::Done;
}

} // namespace ktf::cli
