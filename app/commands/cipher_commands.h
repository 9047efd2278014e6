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

class CipherCommands : public QObject {
    Q_OBJECT
public:
    // Handles the window's Encrypt and Decode clicks; window and state must outlive the commands.
    CipherCommands(FrmCipher& window, ApplicationState& state);

    void CmdGoClick();
    void CmdReadClick();

    // True from the first engine call of a job until its end; a job has no cancel.
    bool JobRunning() const { return running_; }

    // Where the stub for each receiver's system is found (StubPath); tests point it elsewhere.
    using StubLocator = std::function<QString(ReceiverSystem receiver)>;
    void SetStubLocator(StubLocator locator) { stubLocator_ = std::move(locator); }

signals:
    // Raised at the end of every command, after the common finish.
    void CommandFinished();

private:
    void Run(const CommandTraits& command);
    // The command up to its finish. False when a run-time error ends it; stage is then the one reached.
    bool RunJob(const CommandTraits& command, const QString& outputName, const char*& stage);
    int DriveJob(const CommandTraits& command, const EngineExports& engine, int result, const char*& stage);
    // Moves a decoded source to the trash and logs it; when it cannot, keeps it and says why.
    void TrashSource(const QString& path, const QString& title);

    FrmCipher& window_;
    ApplicationState& state_;
    bool running_ = false;
    StubLocator stubLocator_;
};

} // namespace keytwine
