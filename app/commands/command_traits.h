// What tells the Encrypt command (cmdGO) from the Decode command (cmdRead). Both run the same job runner
// (CipherCommands), which follows one of these.
#pragma once

#include "commands/job.h"

namespace keytwine {

struct EngineExports;

// The engine's calls of one kind of job: the start with a path, and the continuation.
struct JobCalls {
    int (*start)(const EngineExports& engine, const char* path);
    int (*next)(const EngineExports& engine);
};

struct CommandTraits {
    JobKind kind;
    // A run-time error ends the command with a message titled errorTitle whose text is the stage reached.
    const char* errorTitle;
    const char* checkingStage; // from the click to the prepared window
    const char* loopStage;     // from the prepared window to the first pass
    const char* progressStage; // showing one pass
    const char* eventsStage;   // letting the window's events run
    const char* callStage;     // calling the engine again
    const char* completeStage; // after the loop
    // The log line's text after the output name (130 or 133).
    int logText;
    // A file that already carries the level's extension is refused with text 314.
    bool refusesLevelExtension;
    // The job's path is SelectedPath; otherwise the list's folder and selected name.
    bool pathFromSelectedPath;
    // The self-extracting option and the level go to the engine too.
    bool passesOutputOptions;
    // The byte count reads "0bytes" once the log line is written.
    bool clearsCountAfterLog;
    // The jobs of levels 1 to 3, and the sealed level's, whose start call derives the key.
    JobCalls scrambled;
    JobCalls sealed;
};

const CommandTraits& EncryptCommand();
const CommandTraits& DecodeCommand();

} // namespace keytwine
