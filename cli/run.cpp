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

namespace ktf::cli {
namespace {

int Interruption(Console& console, const std::string& what)
{
    console.Error("interrupted" + what);
    InterruptHandled();
    return kExitInterrupted;
}

int RunJobs(const Invocation& invocation)
{
    Console console(!invocation.quiet && StandardErrorIsTerminal());
    if (invocation.filter && StandardOutputIsTerminal()) {
        console.Error("standard output is a terminal; the filter form writes only to a file or a pipe");
        return kExitUsage;
    }
    std::string stub, error;
    if (invocation.selfExtracting) {
        stub = StubPath(invocation.stub);
        if (!CheckStub(stub, error)) {
            console.Error(error);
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
    if (invocation.filter) {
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
    FileJobs jobs(options);
    for (const std::string& input : inputs) {
        if (Interrupted())
            return Interruption(console, "");
        switch (jobs.Run(input, console)) {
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
