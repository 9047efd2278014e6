/*
 * Turns the arguments into one run of ktf and its exit code: help, version and info are answered
 * at once, while encrypt and decrypt go through RunJobs. RunJobs refuses all it can before the
 * keys are asked: a terminal for the filter's output, a bad KTF_SEAL_COST, an unusable stub, names
 * the system would alter, a risky --remove-source, an impossible -o, and outputs that exist
 * already. Only then are keys obtained, and they go either to the filter or to one FileJobs run
 * per remaining input. A refused command gives kExitUsage, any failed input gives kExitFailed, and
 * a stop gives kExitInterrupted.
 */
#include "run.h"

#include "command_line.h"
#include "console.h"
#include "encrypted_files.h"
#include "file_jobs.h"
#include "filter.h"
#include "help_text.h"
#include "info.h"
#include "input_files.h"
#include "interrupts.h"
#include "key_sources.h"
#include "ktf_config.h"
#include "ktfengine.h"
#include "output_paths.h"
#include "platform.h"
#include "stubs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ktf::cli {
namespace {

// what is appended to "interrupted", either empty or ": " and a sentence about the input being
// worked on. InterruptHandled is called before kExitInterrupted is returned.
int Interruption(Console& console, const std::string& what)
{
    console.Error("interrupted" + what);
    InterruptHandled();
    return kExitInterrupted;
}

// KTF_SEAL_COST="PASSES,KIB" sets the key cost of new level 4 files (tests and slow machines); it must lie
// within what every reader takes. Empty, or why it cannot be used.
std::string TakeSealCost()
{
    const char* text = std::getenv("KTF_SEAL_COST");
    if (text == nullptr)
        return {};
    const std::string value = text;
    const size_t comma = value.find(',');
    char* end = nullptr;
    const long passes = std::strtol(value.c_str(), &end, 10);
    // For "3,65536" the comma is at 1 and strtol stops right on it, so passes reads as 3. A
    // leading comma, or digits that stop before the comma, are refused.
    const bool passesRead = comma != std::string::npos && end == value.c_str() + comma && comma > 0;
    const long kib = passesRead ? std::strtol(value.c_str() + comma + 1, &end, 10) : 0;
    // The KiB part must be digits up to the end: "3,65536" reads 65536, while "3," and "3,5x" are
    // refused.
    const bool read = passesRead && *end == '\0' && end != value.c_str() + comma + 1;
    // The bounds are tested before the casts to int; a value SetSealCost does not accept (a result
    // other than 1) is refused as well.
    if (!read || passes <= 0 || kib <= 0 || passes > 1000 || kib > (1L << 30) ||
        SetSealCost(static_cast<int>(passes), static_cast<int>(kib)) != 1)
        return "KTF_SEAL_COST is '" + value + "'; it takes PASSES,KIB within the limits of level 4 (1 to 16 passes, " +
               "8 KiB to 1 GiB)";
    return {};
}

// Decrypting at a level that cannot tell a wrong key from the right one would, with --remove-source,
// delete the only copy after writing a meaningless file. Empty, or the one line that refuses it.
std::string RemovalRefusal(const Invocation& invocation, const std::vector<InputFile>& inputs)
{
    if (invocation.command != Command::Decrypt || !invocation.removeSource)
        return {};
    for (const InputFile& input : inputs) {
        // The level comes from the input's file name; a name of no encrypted kind is passed over.
        const NameKind kind = KindOfName(FileNameOf(input.path));
        if (kind.kind != EncryptedKind::None && !LevelChecksKeys(kind.level))
            return "--remove-source is refused for " + input.path + ": at level " +
                   std::to_string(LevelNumber(kind.level)) +
                   " no check of the keys is possible, and a wrong key would destroy the only copy; decrypt, "
                   "check the result, then remove the encrypted file";
    }
    return {};
}

// The input or output path whose name the system would silently change, or empty.
std::string AlteredName(const std::string& input, const std::string& output)
{
    // An empty output, meaning none could be predicted, is skipped, so only the input's name is
    // then checked.
    for (const std::string& path : {input, output}) {
        if (!path.empty() && SystemAltersName(FileNameOf(path)))
            return path;
    }
    return {};
}

// Levels 1 to 3 keep old files readable; said once, where a person reads it.
void NoteObfuscation(const Invocation& invocation)
{
    // The note is written only when encrypting below the sealed level, and only when standard
    // error is a terminal.
    if (invocation.command != Command::Encrypt || invocation.level == KTF_LEVEL_SEALED || !StandardErrorIsTerminal())
        return;
    std::fputs("ktf: note: levels 1 to 3 only hide content from a casual look; anyone who has a few bytes of a "
               "file can undo them. Level 4 (the default) protects it.\n",
               stderr);
}

int RunJobs(const Invocation& invocation)
{
    // Progress shows only when not quiet and standard error is a terminal.
    Console console(!invocation.quiet && StandardErrorIsTerminal(), StandardOutputIsTerminal());
    if (invocation.filter && StandardOutputIsTerminal()) {
        console.Error("standard output is a terminal; the filter form writes only to a file or a pipe");
        return kExitUsage;
    }
    // error starts with TakeSealCost's answer, which is empty when the variable is unset or valid.
    std::string stub, error = TakeSealCost();
    if (!error.empty()) {
        console.Error(error);
        return kExitUsage;
    }
    // The stub is checked only for self-extracting encryption; the sealed level checks it as a
    // receiver program.
    if (invocation.selfExtracting && invocation.command == Command::Encrypt) {
        const bool sealed = invocation.level == KTF_LEVEL_SEALED;
        stub = StubPath(invocation.stub, sealed);
        if (sealed ? !CheckReceiver(stub, invocation.stub, error) : !CheckStub(stub, error)) {
            console.Error(error);
            return kExitFailed;
        }
    }
    int failures = 0;
    for (const std::string& file : invocation.files) {
        // "-" stands for standard input and has no name to check.
        if (file != "-" && SystemAltersName(FileNameOf(file))) {
            console.Error(file + ": the system would open it under another name (it ends in a dot or a space)");
            return kExitFailed;
        }
    }
    const std::vector<InputFile> inputs =
        invocation.filter ? std::vector<InputFile>{} : CollectInputs(invocation, console, failures);
    // With nothing to do, the exit code is done, unless some input could not be collected.
    if (!invocation.filter && inputs.empty())
        return failures > 0 ? kExitFailed : kExitDone;
    if (const std::string refusal = RemovalRefusal(invocation, inputs); !refusal.empty()) {
        console.Error(refusal);
        return kExitUsage;
    }
    OutputTarget target;
    if (!ResolveOutputTarget(invocation, inputs.size(), target, error)) {
        console.Error(error);
        return kExitUsage;
    }
    // Outputs that exist already are told before the keys are typed; the job checks again.
    std::vector<InputFile> ready;
    for (const InputFile& input : inputs) {
        std::string outputPath;
        const bool predicted = PredictedOutput(invocation, target, input, outputPath);
        if (const std::string altered = AlteredName(input.path, predicted ? outputPath : std::string());
            !altered.empty()) {
            console.Error(altered + ": the system would store it under another name (it ends in a dot or a space)");
            ++failures;
            continue;
        }
        if (!invocation.force && !invocation.filter && predicted) {
            const EntryStatus existing = Examine(outputPath);
            // An existing output that is the input itself, reached by any name or link, is let
            // through here.
            if (existing.kind != EntryKind::Missing && !SameFile(existing, Examine(NativePath(input.path)))) {
                console.Error(outputPath + ": already exists (-f replaces it)");
                ++failures;
                continue;
            }
        }
        ready.push_back(input);
    }
    // When every input was refused, no keys are asked. The filter form goes on, since it has no
    // inputs.
    if (!invocation.filter && ready.empty())
        return kExitFailed;

    Keys keys;
    // Keys are obtained only after every check above, so a refused command never makes anyone type
    // them.
    switch (ObtainKeys(invocation, keys, error)) {
    case KeysOutcome::Ready:
        break;
    case KeysOutcome::Interrupted:
        return Interruption(console, "");
    case KeysOutcome::Refused:
        console.Error(error);
        return kExitUsage;
    }
    const Direction direction = invocation.command == Command::Encrypt ? Direction::Encrypt : Direction::Decrypt;
    NoteObfuscation(invocation);
    if (invocation.filter) {
        // The filter's exit code is returned as it is, except that a stop gets the interruption
        // message.
        const int status = RunFilter(direction, invocation.level, keys, console);
        return status == kExitInterrupted ? Interruption(console, "") : status;
    }

    JobOptions options;
    options.direction = direction;
    options.level = invocation.level;
    options.selfExtracting = invocation.selfExtracting;
    options.force = invocation.force;
    options.removeSource = invocation.removeSource;
    options.keys = keys;
    options.stubPath = stub;
    // KTF_SEAL_COST was checked above, so GetSealCost returns the cost that variable set.
    GetSealCost(&options.sealPasses, &options.sealKiB); // as KTF_SEAL_COST set it, checked above
    options.outputFolder = target.folder;
    options.outputFile = target.file;
    FileJobs jobs(options);
    for (const InputFile& input : ready) {
        // A stop is checked between inputs; outputs of the inputs already done stay.
        if (Interrupted())
            return Interruption(console, "");
        // A refusal here counts as one failure, and the next input still runs.
        if (!ConfirmWalked(input, error)) {
            console.Error(input.path + ": " + error);
            ++failures;
            continue;
        }
        switch (jobs.Run(input.path, console)) {
        case FileOutcome::Done:
            break;
        case FileOutcome::Failed:
            ++failures;
            break;
        case FileOutcome::Interrupted:
            return Interruption(console, ": " + input.path + " was left as it was, and no output of it was made");
        }
    }
    // The Console wrote the output paths to standard output; a lost write makes the whole run
    // fail.
    if (console.OutputFailed()) {
        console.Error("standard output: the paths of the outputs cannot be written: " + console.OutputError());
        return kExitFailed;
    }
    return failures > 0 ? kExitFailed : kExitDone;
}

// Text on standard output that must arrive: a lost one is an error.
int Print(const std::string& text)
{
    // The flush is what reveals a write that failed, such as one to a full disk or a closed pipe.
    std::fputs(text.c_str(), stdout);
    std::string error;
    if (FlushStandardOutput(error))
        return kExitDone;
    std::fprintf(stderr, "ktf: standard output cannot be written: %s\n", error.c_str());
    return kExitFailed;
}

} // namespace

int RunCommandLine(int argc, char** argv)
{
    PrepareStandardStreams();
    WatchInterrupts();
    // argv[0] is skipped, and an argc of 0 gives an empty list.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        PutText(stderr, "ktf: " + TerminalSafe(parsed.error) + "\nTry 'ktf --help' for more information.\n");
        return kExitUsage;
    }
    const Invocation& invocation = parsed.invocation;
    switch (invocation.command) {
    case Command::Help:
        return Print(kHelpText);
    case Command::Version:
        return Print(std::string("ktf ") + KTF_VERSION + " (Keytwine engine " + GetVer() + ")\n");
    case Command::Info:
        return RunInfo(invocation.files);
    case Command::Encrypt:
    case Command::Decrypt:
        break;
    }
    // Only encrypt and decrypt reach this line.
    return RunJobs(invocation);
}

} // namespace ktf::cli
