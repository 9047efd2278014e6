// The Encrypt (cmdGO) and Decode (cmdRead) commands: one job runner that hands the keys and options to
// the engine, drives one job to its end on the user-interface thread, logs it and selects the output in
// the file list. What tells the two commands apart is data (CommandTraits).
#pragma once

#include "state/app_state.h"

#include <QObject>
#include <QString>

#include <functional>

namespace keytwine {

class FrmCipher;
struct ApplicationState;
struct CommandTraits;
struct EngineExports;
struct JobCalls;

class CipherCommands : public QObject {
    Q_OBJECT
public:
    // Handles the window's Encrypt and Decode clicks; window and state must outlive the commands.
    CipherCommands(FrmCipher& window, ApplicationState& state);

    void CmdGoClick();
    void CmdReadClick();

    // True from the first engine call of a job until its end; a job has no cancel.
    bool JobRunning() const { return running_; }

    // Where the stub for each receiver's system, and the sealed receiver, are found (StubPath); tests point
    // them elsewhere.
    using StubLocator = std::function<QString(ReceiverSystem receiver, bool sealed)>;
    void SetStubLocator(StubLocator locator) { stubLocator_ = std::move(locator); }

    // The key derivation cost of sealed encryptions (Argon2id passes, memory in KiB); 0, 0 is the engine's
    // default. Tests make it small.
    void SetSealCost(int opsLimit, int memKiB)
    {
        sealOps_ = opsLimit;
        sealKiB_ = memKiB;
    }

signals:
    // Raised at the end of every command, after the common finish.
    void CommandFinished();

private:
    void Run(const CommandTraits& command);
    // The command up to its finish. False when a run-time error ends it; stage is then the one reached.
    // outputName is the name looked for in the file list afterwards: a sealed job's or a self-extracting
    // file's real output name takes its place once known.
    bool RunJob(const CommandTraits& command, QString& outputName, const char*& stage);
    // A self-extracting file of levels 1 to 3, decoded by the decryptor's pass instead of the engine.
    void RunSelfExtractingJob(const QString& path, QString& outputName);
    // A sealed job's start call, which derives the key: run off the window's thread with a busy state.
    int StartSealedJob(const JobCalls& calls, const EngineExports& engine, const QByteArray& path);
    int DriveJob(const CommandTraits& command, const JobCalls& calls, const EngineExports& engine, int result,
                 const char*& stage);
    // Moves a decoded source to the trash and logs it; when it cannot, keeps it and says why.
    void TrashSource(const QString& path, const QString& title);

    FrmCipher& window_;
    ApplicationState& state_;
    bool running_ = false;
    StubLocator stubLocator_;
    int sealOps_ = 0;
    int sealKiB_ = 0;
};

} // namespace keytwine
