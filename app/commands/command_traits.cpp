/*
 * Holds the two fixed CommandTraits tables the job runner follows, one for Encrypt and one for
 * Decode. Each is a function-local static built once on the first call, so the returned reference
 * stays valid for the rest of the program. The engine calls are lambdas without captures, which
 * convert to the JobCalls function pointers. Each start passes the path, and each next passes an
 * empty path to continue the same job.
 */
#include "commands/command_traits.h"

#include "engine/engine_library.h"

namespace keytwine {

const CommandTraits& EncryptCommand()
{
    // The stage texts are what a run-time error message shows; the runner reports the last stage
    // it set before the error.
    static const CommandTraits traits{
        .kind = JobKind::Encrypt,
        .errorTitle = "ERR at cmdGO()",
        .checkingStage = "処理前チェック",
        .loopStage = "暗号化の実行ループ",
        .progressStage = "width calc overflow.",
        .eventsStage = "label color setting.",
        .callStage = "GoCipher() is called.",
        .completeStage = "Loop Complete.",
        .logText = 130,
        .refusesLevelExtension = true,
        .pathFromSelectedPath = true,
        .passesOutputOptions = true,
        .clearsCountAfterLog = false,
        .scrambled = {.start = [](const EngineExports& engine, const char* path) { return engine.GoCipher(path); },
                      .next = [](const EngineExports& engine) { return engine.GoCipher(""); }},
        .sealed = {.start = [](const EngineExports& engine, const char* path) { return engine.SealCipher(path); },
                   .next = [](const EngineExports& engine) { return engine.SealCipher(""); }},
    };
    return traits;
}

// Decoding names no stages: its message reads "unknown" wherever the error happened.
const CommandTraits& DecodeCommand()
{
    // Unlike Encrypt, the job's path comes from the window's list, the output options are not
    // passed, and the byte count is reset once the log line is written.
    static const CommandTraits traits{
        .kind = JobKind::Decode,
        .errorTitle = "ERROR at cmdREAD()",
        .checkingStage = "unknown",
        .loopStage = "unknown",
        .progressStage = "unknown",
        .eventsStage = "unknown",
        .callStage = "unknown",
        .completeStage = "unknown",
        .logText = 133,
        .refusesLevelExtension = false,
        .pathFromSelectedPath = false,
        .passesOutputOptions = false,
        .clearsCountAfterLog = true,
        // The engine ignores the number.
        .scrambled = {.start = [](const EngineExports& engine,
                                  const char* path) { return engine.RtnCipher(path, KTF_RTN_START); },
                      .next = [](const EngineExports& engine) { return engine.RtnCipher("", KTF_RTN_CONTINUE); }},
        .sealed = {.start = [](const EngineExports& engine, const char* path) { return engine.UnsealCipher(path); },
                   .next = [](const EngineExports& engine) { return engine.UnsealCipher(""); }},
    };
    return traits;
}

} // namespace keytwine
