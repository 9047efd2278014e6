#include "commands/cipher_commands.h"

#include "commands/command_traits.h"
#include "commands/job_failure.h"
#include "commands/job_notices.h"
#include "commands/job_route.h"
#include "commands/off_thread.h"
#include "commands/progress_pacer.h"
#include "commands/self_extracting_pass.h"
#include "engine/engine_library.h"
#include "ktfengine.h"
#include "levels/level_table.h"
#include "mainwindow/frm_cipher.h"
#include "platform/program_folder.h"
#include "platform/trash.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <exception>

namespace keytwine {

namespace {

// The level code the engine takes for LevelExt; 0 for an unknown extension (the engine keeps its level).
int LevelCode(const QString& levelExt)
{
    const int level = LevelIndexOf(levelExt);
    return level >= 0 ? kAppLevels[level].code : 0;
}

// Marks the job as running for as long as the object lives.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag_;
};

JobFiles FilesOf(const EngineExports& engine, const QString& sourcePath, const QString& stubPath)
{
    const QString folder = QFileInfo(sourcePath).path();
    return {sourcePath, JoinFolderAndName(folder, FromEngineText(engine.GetConvName())), stubPath};
}

// The window's pending events run at least this often during a job (in nanoseconds). An engine call
// takes a few tens of microseconds, and letting events run costs about as much again, so events are let
// run once per call only when a millisecond has passed: the window answers within a millisecond and
// the job loses almost nothing to it.
constexpr qint64 kEventIntervalNs = 1'000'000;

} // namespace

CipherCommands::CipherCommands(FrmCipher& window, ApplicationState& state)
    : QObject(&window), window_(window), state_(state), stubLocator_(StubPath)
{
    connect(&window_, &FrmCipher::EncryptClicked, this, &CipherCommands::CmdGoClick);
    connect(&window_, &FrmCipher::DecodeClicked, this, &CipherCommands::CmdReadClick);
}

void CipherCommands::CmdGoClick()
{
    Run(EncryptCommand());
}

void CipherCommands::CmdReadClick()
{
    Run(DecodeCommand());
}

void CipherCommands::Run(const CommandTraits& command)
{
    if (running_)
        return;
    QString outputName = window_.OutputNameText();
    window_.ShowCommandStarted();
    const char* stage = command.checkingStage;
    bool completed = false;
    try {
        completed = RunJob(command, outputName, stage);
    } catch (const std::exception&) {
        completed = false;
    }
    if (!completed)
        ShowMessage(QString::fromUtf8(stage), QString::fromLatin1(command.errorTitle), &window_);
    window_.ShowJobFinished(command.kind, outputName);
    emit CommandFinished();
}

bool CipherCommands::RunJob(const CommandTraits& command, QString& outputName, const char*& stage)
{
    const QString fileName = window_.SelectedFileName();
    if (fileName.isEmpty()) {
        ShowMessage(LoadText(128), LoadText(129), &window_);
        return true;
    }
    if (command.refusesLevelExtension && fileName.right(4) == state_.LevelExt) {
        ShowMessage(LoadText(314), LoadText(129), &window_);
        return true;
    }
    const QString path = command.pathFromSelectedPath ? state_.SelectedPath : window_.SelectedFilePath();
    const JobRoute route =
        command.kind == JobKind::Encrypt ? EncryptRoute(state_.LevelExt) : DecodeRoute(fileName, HoldsSealedFile(path));
    window_.ShowJobStarted(command.kind);
    stage = command.loopStage;
    if (route == JobRoute::SelfExtracting) {
        RunningFlag running(running_);
        RunSelfExtractingJob(path, outputName);
        return true;
    }

    // The engine tells the user itself why it could not be loaded; the command then ends at this stage.
    const EngineExports* engine = EngineOrReport();
    if (engine == nullptr)
        return false;
    RunningFlag running(running_);
    const bool sealed = route == JobRoute::Sealed;
    engine->SetKey(ToEngineText(state_.TheoryPassword).constData());
    engine->SetPass(ToEngineText(state_.EncryptionKeyword).constData());
    // Decoding levels 1 to 3 cannot tell a wrong key from the right one, so the encrypted file may be the only
    // copy: with erasing on, the engine keeps it and the window moves it to the trash afterwards. Encrypting
    // erases for real, as a plaintext in the trash would defeat the option; so does decoding a sealed file,
    // which is erased only once every chunk has opened under the keys.
    const bool trashesSource = command.kind == JobKind::Decode && !sealed && state_.EraseFlag == 1;
    engine->SetErace(state_.EraseFlag == 1 && !trashesSource ? 1 : 0);
    // Every encryption names the stub of the receiver's system chosen now.
    const QString stub = stubLocator_(state_.Receiver, sealed);
    if (command.passesOutputOptions) {
        engine->SetExtract(window_.SelfExtracting() ? 1 : 0);
        if (const int code = LevelCode(state_.LevelExt); code != 0 && !sealed)
            engine->SetExType(code);
        if (sealed)
            engine->SetSealCost(sealOps_, sealKiB_);
        const bool stubTaken = engine->SetStubPath(ToEngineText(stub).constData()) == 1;
        // A stub path the engine cannot take would leave it with the stub of an earlier choice.
        if (!stubTaken && window_.SelfExtracting()) {
            ShowMessage(LoadText(400).arg(QDir::toNativeSeparators(stub)), LoadText(CommandWordText(command.kind)),
                        &window_);
            return true;
        }
    }
    const QByteArray enginePath = ToEngineText(path);
    const JobCalls& calls = sealed ? command.sealed : command.scrambled;
    int result = sealed ? StartSealedJob(calls, *engine, enginePath) : calls.start(*engine, enginePath.constData());
    result = DriveJob(command, calls, *engine, result, stage);

    stage = command.completeStage;
    window_.ShowByteCount(engine->GetProcBytes64());
    const QString title = LoadText(CommandWordText(command.kind));
    // A sealed output's name is known only now: the random name, or the name inside the seal.
    if (sealed && (result == KTF_JOB_DONE || result == KTF_JOB_SOURCE_KEPT))
        outputName = FromEngineText(engine->GetConvName());
    // Only a job that wrote its output is logged; the others say why they did not.
    if (result == KTF_JOB_REFUSED) {
        const bool selfExtracting = command.passesOutputOptions && window_.SelfExtracting();
        const int level = sealed ? KTF_LEVEL_SEALED : engine->GetExType();
        ShowMessage(RefusalMessage({command.kind, path, enginePath, selfExtracting, level}), title, &window_);
    } else if (IsJobFailure(result)) {
        ShowMessage(JobFailureMessage(result, FilesOf(*engine, path, stub)), title, &window_);
    } else {
        window_.AppendLogLine(outputName + QLatin1Char(' ') + LoadText(command.logText));
        if (result == KTF_JOB_SOURCE_KEPT)
            ShowMessage(SourceKeptMessage(path), title, &window_);
        else if (trashesSource)
            TrashSource(path, title);
    }
    if (command.clearsCountAfterLog)
        window_.ShowByteCount(0);
    QCoreApplication::processEvents();
    return true;
}

int CipherCommands::StartSealedJob(const JobCalls& calls, const EngineExports& engine, const QByteArray& path)
{
    window_.ShowKeyDerivation(true);
    const int result = RunOffThread([&calls, &engine, &path] { return calls.start(engine, path.constData()); });
    window_.ShowKeyDerivation(false);
    return result;
}

void CipherCommands::RunSelfExtractingJob(const QString& path, QString& outputName)
{
    const QString title = LoadText(CommandWordText(JobKind::Decode));
    // The pass takes the theory password as given; an empty one would decode with no key at all.
    if (state_.TheoryPassword.isEmpty()) {
        ShowMessage(LoadText(153), LoadText(137), &window_);
        return;
    }
    const qint64 size = QFileInfo(path).size();
    ProgressPacer pacer;
    const PassRun run = RunSelfExtractingPass(path, state_.TheoryPassword, state_.EncryptionKeyword, [&](int rate) {
        if (pacer.Due())
            window_.ShowJobProgress(JobKind::Decode, {rate, size / 100 * rate});
    });
    const QString restored = QDir::toNativeSeparators(run.restoredPath);
    switch (run.result) {
    case PassResult::Restored:
        outputName = QFileInfo(run.restoredPath).fileName();
        window_.ShowByteCount(QFileInfo(run.restoredPath).size());
        window_.AppendLogLine(outputName + QLatin1Char(' ') + LoadText(133));
        // At these levels a wrong key also restores a file: the self-extracting file goes to the trash.
        if (state_.EraseFlag == 1)
            TrashSource(path, title);
        break;
    case PassResult::NameTaken:
        ShowMessage(LoadText(411).arg(restored), title, &window_);
        break;
    case PassResult::Unreadable:
        ShowMessage(LoadText(412).arg(path, LoadText(392)), title, &window_);
        break;
    case PassResult::CutShort:
        ShowMessage(LoadText(412).arg(path, LoadText(413)), title, &window_);
        break;
    case PassResult::NoUsableName:
        ShowMessage(LoadText(412).arg(path, LoadText(414)), title, &window_);
        break;
    case PassResult::WriteFailed:
        ShowMessage(LoadText(412).arg(path, LoadText(415)), title, &window_);
        break;
    }
    window_.ShowByteCount(0);
    QCoreApplication::processEvents();
}

void CipherCommands::TrashSource(const QString& path, const QString& title)
{
    QString cause;
    switch (MoveToTrash(path, &cause)) {
    case TrashOutcome::Moved:
        window_.AppendLogLine(LoadText(380).arg(QFileInfo(path).fileName()));
        return;
    case TrashOutcome::OtherFileSystem:
        cause = LoadText(382);
        break;
    case TrashOutcome::Failed:
        break;
    }
    ShowMessage(LoadText(372).arg(path, LoadText(381).arg(cause)), title, &window_);
}

// Drives a started job to its end: the engine is called once per slice and its progress read after every
// call; the window processes its pending events between calls, at least once a millisecond. Returns the
// engine's final result.
int CipherCommands::DriveJob(const CommandTraits& command, const JobCalls& calls, const EngineExports& engine,
                             int result, const char*& stage)
{
    ProgressPacer pacer;
    JobProgress progress;
    bool shown = true;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    while (result == 0) {
        progress = {engine.GetRate(), engine.GetProcBytes64()};
        stage = command.progressStage;
        shown = pacer.Due();
        if (shown)
            window_.ShowJobProgress(command.kind, progress);
        stage = command.eventsStage;
        if (sinceEvents.nsecsElapsed() >= kEventIntervalNs) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
        stage = command.callStage;
        result = calls.next(engine);
    }
    // The last report is shown even when it came within a frame of the one before.
    if (!shown)
        window_.ShowJobProgress(command.kind, progress);
    return result;
}

} // namespace keytwine
