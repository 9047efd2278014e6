#include "lifecycle/application.h"

#include "auth/startup_auth.h"
#include "commands/cipher_commands.h"
#include "credits/credits.h"
#include "engine/engine_library.h"
#include "keyforms/key_records.h"
#include "lifecycle/taskbar_proxy.h"
#include "mainwindow/frm_cipher.h"
#include "manual/manual_window.h"
#include "platform/program_folder.h"
#include "platform/user_store.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QScreen>

namespace keytwine {

bool EnterProgramFolder()
{
    return QDir::setCurrent(ProgramFolder());
}

Application::Application() : window_(std::make_unique<FrmCipher>(state_))
{
    commands_ = new CipherCommands(*window_, state_);
    credits_ = new Credits(*window_, state_);
    taskbar_ = std::make_unique<TaskbarProxy>(window_.get(), [this] { Quit(); });
    credits_->SetHideAction([this] { taskbar_->ToggleMainWindow(); });

    connect(window_.get(), &FrmCipher::QuitClicked, this, &Application::Quit);
    connect(window_.get(), &FrmCipher::ManualClicked, this, [this] { ManualWindow::ShowManual(state_); });
    // A quit asked for during a job takes effect when the job has ended.
    connect(commands_, &CipherCommands::CommandFinished, this, [this] {
        if (quitPending_)
            Quit();
    });
    window_->installEventFilter(this);
    openRetry_.setSingleShot(true);
    openRetry_.setInterval(200);
    connect(&openRetry_, &QTimer::timeout, this, &Application::OpenPending);
    // An end of the program from outside (the desktop session closing) runs the shutdown sequence too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Application::Atosyori);
}

Application::~Application() = default;

void Application::Start(const QString& startFolder)
{
    FrmCipher& w = *window_;
    state_.EggStage = 0;
    state_.EggClicks = 0;
    state_.AuthState = kAuthSuspended;
    state_.TaglineText = QStringLiteral("  ");
    w.FontSetting();
    credits_->FontSetting();
    state_.ManualPage = LoadText(301);
    state_.TaglineText = LoadText(155);
    w.SetStartupCaptions();
    QCoreApplication::processEvents();
    credits_->SetCaptions();

    state_.EncryptionKeyword.clear();
    state_.TheoryPassword.clear();
    w.DispRst();

    // The key and command buttons get their state from the keys and the lock in NormalMode below.
    w.ReadTheoryPassword();
    w.SettingLoad();
    DropMalformedAuthCode(state_);
    w.PassModeDisp();
    EnforceAuthCode(state_, w.Auth());
    state_.AuthState = kAuthShowing;

    w.ReadKeyword();
    w.NormalMode();
    w.OpenFolder(startFolder);
    w.RestoreFolderMemory();
    state_.SettingsPending = 0;
    state_.ShutdownDone = 0;

    if (const QScreen* screen = w.screen())
        w.move(screen->availableGeometry().center() - w.rect().center());
    w.show();
    // The taskbar button carries the main window's caption, the product caption since the window reset.
    taskbar_->ShowMinimisedProxy();
    w.ShowThemeCaption();

    if (const EngineExports* engine = EngineOrReport())
        engine->ktfinit();
    started_ = true;
}

void Application::OpenWhenReady(const QString& path)
{
    pendingPath_ = path;
    openPending_ = true;
    OpenPending();
}

void Application::OpenPending()
{
    if (!openPending_ || state_.ShutdownDone != 0)
        return;
    // A selection must not change under a dialog or a running job: try again a moment later.
    if (!started_ || commands_->JobRunning() || QApplication::activeModalWidget() != nullptr) {
        openRetry_.start();
        return;
    }
    openPending_ = false;
    BringWindowForward();
    if (!pendingPath_.isEmpty())
        window_->OpenPath(pendingPath_);
}

void Application::BringWindowForward()
{
    if (!taskbar_->MainWindowShown())
        taskbar_->ToggleMainWindow();
    window_->raise();
    window_->activateWindow();
}

void Application::Quit()
{
    if (commands_->JobRunning()) {
        // The job has no cancel and must not be cut: the quit follows when it has ended.
        quitPending_ = true;
        return;
    }
    quitPending_ = false;
    Atosyori();
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the main window by other means than Quit goes the same way.
    if (watched == window_.get() && event->type() == QEvent::Close && !unloaded_) {
        event->ignore();
        Quit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Application::Atosyori()
{
    if (state_.ShutdownDone != 0)
        return;
    state_.ShutdownDone = 1;
    FrmCipher& w = *window_;
    if (!w.KeepPasswords()) {
        QFile::remove(KeywordFilePath());
        DeleteUserValue(TheoryRecordValuePath(), nullptr);
        state_.LockFlag = 0;
        state_.SettingsPending = 1;
    }
    if (state_.SettingsPending == 1)
        w.SettingStore();
    if (!state_.AuthCode.isEmpty())
        RemindAuthCode(state_, &w);
    w.StoreFolderMemory();
    Unload();
}

void Application::Unload()
{
    unloaded_ = true;
    taskbar_->Unload();
    window_->close();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("frmMAN"))
            top->close();
    }
    QCoreApplication::quit();
}

} // namespace keytwine
