#include "commands/cipher_commands.h"

#include "commands/job_display.h"
#include "commands/job_failure.h"
#include "commands/job_log.h"
#include "engine/engine_library.h"
#include "ktfengine.h"
#include "mainwindow/file_list.h"
#include "mainwindow/frm_cipher.h"
#include "platform/program_folder.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"
#include "ui/product.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace keytwine {

namespace {

// The level code the engine takes for LevelExt; 0 for an unknown extension (the engine keeps its level).
int LevelCode(const QString& levelExt)
{
    if (levelExt == LoadText(347))
        return 'F';
    if (levelExt == LoadText(348))
        return '2';
    if (levelExt == LoadText(365))
        return '3';
    return 0;
}

// A run-time error inside a command: the message names the stage reached.
struct CommandError {
    QString stage;
};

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

const EngineExports& EngineFor(const char* stage)
{
    const EngineExports* engine = EngineOrReport();
    if (engine == nullptr)
        throw CommandError{QString::fromUtf8(stage)};
    return *engine;
}

JobFiles FilesOf(const EngineExports& engine, const QString& sourcePath)
{
    const QString folder = QFileInfo(sourcePath).path();
    return {sourcePath, JoinFolderAndName(folder, FromEngineText(engine.GetConvName())),
            QDir::current().absoluteFilePath(QStringLiteral(KTF_STUB_FILE_NAME))};
}

// The window's pending events run at least this often during a job (in nanoseconds). An engine call
// takes a few tens of microseconds, and letting events run costs about as much again, so events are let
// run once per call only when a millisecond has passed: the window answers within a millisecond and
// the job loses almost nothing to it.
constexpr qint64 kEventIntervalNs = 1'000'000;

// Drives a started job to its end: the engine is called once per slice and its progress read after every
// call; the window processes its pending events between calls, at least once a millisecond. Returns the
// engine's final result.
template <typename Continue>
int DriveJob(const EngineExports& engine, int result, JobDisplay& display, const char*& marker, Continue next)
{
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    while (result == 0) {
        const int rate = engine.GetRate();
        const long long bytes = engine.GetProcBytes64();
        marker = "width calc overflow.";
        display.Report(rate, bytes);
        marker = "label color setting.";
        if (sinceEvents.nsecsElapsed() >= kEventIntervalNs) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
        marker = "GoCipher() is called.";
        result = next();
    }
    display.Flush();
    return result;
}

} // namespace

CipherCommands::CipherCommands(FrmCipher& window) : QObject(&window), window_(window)
{
    connect(window_.cmdGO(), &QPushButton::clicked, this, &CipherCommands::CmdGoClick);
    connect(window_.cmdRead(), &QPushButton::clicked, this, &CipherCommands::CmdReadClick);
}

void CipherCommands::CmdGoClick()
{
    if (running_)
        return;
    RunEncrypt();
    emit CommandFinished();
}

void CipherCommands::CmdReadClick()
{
    if (running_)
        return;
    RunDecode();
    emit CommandFinished();
}

void CipherCommands::RunEncrypt()
{
    ApplicationState& state = AppState();
    const QString outputName = window_.txtSelectFile()->text();
    window_.lblName()->setText(QString());
    const char* marker = "Start";
    marker = "処理前チェック";
    try {
        const QString fileName = window_.File1()->FileName();
        if (fileName.isEmpty()) {
            ShowMessage(LoadText(128), LoadText(129), &window_);
            FinishEncrypt(outputName);
            return;
        }
        if (fileName.right(4) == state.LevelExt) {
            ShowMessage(LoadText(314), LoadText(129), &window_);
            FinishEncrypt(outputName);
            return;
        }
        window_.ButtonStop();
        window_.lvlCNV()->setText(QStringLiteral("0byte"));
        JobDisplay display(window_, taskbar_, JobKind::Encrypt, LoadText(125));
        display.Begin();
        marker = "暗号化の実行ループ";

        const EngineExports& engine = EngineFor(marker);
        const QString source = state.SelectedPath;
        RunningFlag running(running_);
        engine.SetKey(ToEngineText(state.TheoryPassword).constData());
        engine.SetPass(ToEngineText(state.EncryptionKeyword).constData());
        engine.SetErace(state.EraseFlag == 1 ? 1 : 0);
        engine.SetExtract(window_.ckExt()->isChecked() ? 1 : 0);
        if (const int code = LevelCode(state.LevelExt); code != 0)
            engine.SetExType(code);
        int result = engine.GoCipher(ToEngineText(source).constData());
        result = DriveJob(engine, result, display, marker, [&] { return engine.GoCipher(""); });

        marker = "Loop Complete.";
        window_.lvlCNV()->setText(QString::number(engine.GetProcBytes64()) + QStringLiteral("bytes"));
        if (IsJobFailure(result))
            ShowMessage(JobFailureMessage(result, FilesOf(engine, source)), LoadText(125), &window_);
        else
            AppendLogLine(window_.rtxStruct(), outputName + QLatin1Char(' ') + LoadText(130));
        QCoreApplication::processEvents();
    } catch (const CommandError&) {
        ShowMessage(QString::fromUtf8(marker), QStringLiteral("ERR at cmdGO()"), &window_);
    } catch (const std::exception&) {
        ShowMessage(QString::fromUtf8(marker), QStringLiteral("ERR at cmdGO()"), &window_);
    }
    FinishEncrypt(outputName);
}

void CipherCommands::RunDecode()
{
    ApplicationState& state = AppState();
    const QString outputName = window_.txtSelectFile()->text();
    const char* marker = "unknown";
    window_.lblName()->setText(QString());
    try {
        const QString fileName = window_.File1()->FileName();
        if (fileName.isEmpty()) {
            ShowMessage(LoadText(128), LoadText(129), &window_);
            FinishDecode(outputName);
            return;
        }
        const QString path = JoinFolderAndName(window_.File1()->Path(), fileName);
        window_.ButtonStop();
        JobDisplay display(window_, taskbar_, JobKind::Decode, LoadText(126));
        display.Begin();

        const EngineExports& engine = EngineFor(marker);
        RunningFlag running(running_);
        engine.SetKey(ToEngineText(state.TheoryPassword).constData());
        engine.SetPass(ToEngineText(state.EncryptionKeyword).constData());
        engine.SetErace(state.EraseFlag == 1 ? 1 : 0);
        int result = engine.RtnCipher(ToEngineText(path).constData(), 8);
        // Decoding keeps its one marker "unknown" for the whole run.
        const char* loopStage = marker;
        result = DriveJob(engine, result, display, loopStage, [&] { return engine.RtnCipher("", 0); });

        window_.lvlCNV()->setText(QString::number(engine.GetProcBytes64()) + QStringLiteral("bytes"));
        if (IsJobFailure(result))
            ShowMessage(JobFailureMessage(result, FilesOf(engine, path)), LoadText(126), &window_);
        else
            AppendLogLine(window_.rtxStruct(), outputName + QLatin1Char(' ') + LoadText(133));
        window_.lvlCNV()->setText(QStringLiteral("0bytes"));
        QCoreApplication::processEvents();
    } catch (const std::exception&) {
        ShowMessage(QString::fromUtf8(marker), QStringLiteral("ERROR at cmdREAD()"), &window_);
    } catch (const CommandError&) {
        ShowMessage(QString::fromUtf8(marker), QStringLiteral("ERROR at cmdREAD()"), &window_);
    }
    FinishDecode(outputName);
}

void CipherCommands::FinishEncrypt(const QString& outputName)
{
    window_.ButtonAct();
    window_.NormalMode();
    window_.File1()->Refresh();
    window_.BarOrg()->show();
    window_.lblFileKind()->show();
    window_.lblFileKind()->setText(LoadText(359));
    window_.lblName()->setText(AppState().TaglineText);
    if (window_.File1()->findItems(outputName, Qt::MatchExactly | Qt::MatchCaseSensitive).size() > 0) {
        window_.lblFileKind()->setText(LoadText(360));
        window_.File1()->SelectName(outputName);
    }
    SetLeftWidthInTwips(window_.BarOrg(), 1080, 1815);
    window_.BarChg()->show();
    window_.lblWork(0)->hide();
    window_.lblWork(1)->hide();
    RestoreCaptions();
}

void CipherCommands::FinishDecode(const QString& outputName)
{
    window_.ButtonAct();
    window_.NormalMode();
    window_.File1()->Refresh();
    window_.BarOrg()->show();
    window_.lblFileKind()->show();
    window_.lblFileKind()->setText(LoadText(359));
    if (window_.File1()->findItems(outputName, Qt::MatchExactly | Qt::MatchCaseSensitive).size() > 0) {
        window_.lblFileKind()->setText(LoadText(361));
        window_.File1()->SelectName(outputName);
    }
    SetLeftWidthInTwips(window_.BarOrg(), 1080, 1815);
    window_.BarChg()->hide();
    window_.lblWork(0)->hide();
    window_.lblWork(1)->hide();
    window_.lblName()->setText(AppState().TaglineText);
    RestoreCaptions();
}

// The taskbar button shows the product again; so does the main window's own caption, which window lists
// show even though the window has no title bar.
void CipherCommands::RestoreCaptions()
{
    if (taskbar_)
        taskbar_->setWindowTitle(ProductCaption());
    window_.setWindowTitle(ProductCaption());
}

} // namespace keytwine
