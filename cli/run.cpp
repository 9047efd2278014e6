#include "run.h"

#include "command_line.h"
#include "console.h"
#include "file_jobs.h"
#include "filter.h"
#include "help_text.h"
#include "info.h"
#include "input_files.h"
#include "interrupts.h"
#include "key_sources.h"
#include "ktf_config.h"
#include "ktfengine.h"
#include "platform.h"
#include "stubs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ktf::cli {
namespace {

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
    const bool passesRead = comma != std::string::npos && end == value.c_str() + comma && comma > 0;
    const long kib = passesRead ? std::strtol(value.c_str() + comma + 1, &end, 10) : 0;
    const bool read = passesRead && *end == '\0' && end != value.c_str() + comma + 1;
    if (!read || passes <= 0 || kib <= 0 || passes > 1000 || kib > (1L << 30) ||
        SetSealCost(static_cast<int>(passes), static_cast<int>(kib)) != 1)
        return "KTF_SEAL_COST is '" + value + "'; it takes PASSES,KIB within the limits of level 4 (1 to 16 passes, " +
               "8 KiB to 1 GiB)";
    return {};
}

// Hands keys and options to the engine, as the application does before each job. The engine never removes
// an input: ktf does that itself once the output is in place.
void SetUpEngine(const Invocation& invocation, const Keys& keys, const std::string& stub)
{
    ktfinit();
    TakeSealCost(); // checked before the keys were asked for
    SetKey(keys.theoryPassword.c_str());
    SetPass(keys.keyword.c_str());
    SetErace(0);
    SetExtract(invocation.selfExtracting ? 1 : 0);
    if (invocation.level != KTF_LEVEL_SEALED)
        SetExType(invocation.level);
    SetStubPath(stub.c_str());
}

// Levels 1 to 3 keep old files readable; said once, where a person reads it.
void NoteObfuscation(const Invocation& invocation)
{
    if (invocation.command != Command::Encrypt || invocation.level == KTF_LEVEL_SEALED || !StandardErrorIsTerminal())
        return;
    std::fputs("ktf: note: levels 1 to 3 only hide content from a casual look; anyone who has a few bytes of a "
               "file can undo them. Level 4 (the default) protects it.\n",
               stderr);
}

int RunJobs(const Invocation& invocation)
{
    Console console(!invocation.quiet && StandardErrorIsTerminal());
    if (invocation.filter && StandardOutputIsTerminal()) {
        console.Error("standard output is a terminal; the filter form writes only to a file or a pipe");
        return kExitUsage;
    }
    std::string stub, error = TakeSealCost();
    if (!error.empty()) {
        console.Error(error);
        return kExitUsage;
    }
    if (invocation.selfExtracting) {
        stub = StubPath(invocation.stub);
        if (!CheckStub(stub, error)) {
            console.Error(error);
            return kExitFailed;
        }
        // The engine takes stub paths of at most 259 bytes.
        if (SetStubPath(stub.c_str()) != 1) {
            console.Error(stub + ": the path of the self-extracting stub is longer than the engine takes");
            return kExitFailed;
        }
    }
    int failures = 0;
    const std::vector<std::string> inputs =
        invocation.filter ? std::vector<std::string>{} : CollectInputs(invocation, console, failures);
    if (!invocation.filter && inputs.empty())
        return failures > 0 ? kExitFailed : kExitDone;

    Keys keys;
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
        const int status = RunFilter(direction, invocation.level, keys, console);
        return status == kExitInterrupted ? Interruption(console, "") : status;
    }

    SetUpEngine(invocation, keys, stub);
    JobOptions options;
    options.direction = direction;
    options.level = invocation.level;
    options.selfExtracting = invocation.selfExtracting;
    options.force = invocation.force;
    options.removeSource = invocation.removeSource;
    options.keys = &keys;
    options.stubPath = stub;
    for (const std::string& input : inputs) {
        if (Interrupted())
            return Interruption(console, "");
        switch (RunFileJob(input, options, console)) {
        case FileOutcome::Done:
            break;
        case FileOutcome::Failed:
            ++failures;
            break;
        case FileOutcome::Interrupted:
            return Interruption(console, ": " + input + " was left as it was, and no output of it was made");
        }
    }
    return failures > 0 ? kExitFailed : kExitDone;
}

} // namespace

int RunCommandLine(int argc, char** argv)
{
    PrepareStandardStreams();
    WatchInterrupts();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "ktf: %s\nTry 'ktf --help' for more information.\n", parsed.error.c_str());
        return kExitUsage;
    }
    const Invocation& invocation = parsed.invocation;
    switch (invocation.command) {
    case Command::Help:
        std::fputs(kHelpText, stdout);
        return kExitDone;
    case Command::Version:
        std::printf("ktf %s (Keytwine engine %s)\n", KTF_VERSION, GetVer());
        return kExitDone;
    case Command::Info:
        return RunInfo(invocation.files);
    case Command::Encrypt:
    case Command::Decrypt:
        break;
    }
    return RunJobs(invocation);
}

} // namespace ktf::cli
