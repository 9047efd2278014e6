#include "lifecycle/application.h"

#include "auth/auth_entry.h"
#include "auth/startup_auth.h"
#include "commands/cipher_commands.h"
#include "credits/credits.h"
#include "engine/engine_library.h"
#include "keyforms/key_records.h"
#include "lifecycle/font_setting.h"
#include "lifecycle/taskbar_proxy.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "manual/manual_window.h"
#include "platform/program_folder.h"
#include "platform/user_store.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/product.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace keytwine {

bool EnterProgramFolder()
{
    return QDir::setCurrent(ProgramFolder());
}

Application::Application() : window_(std::make_unique<FrmCipher>())
{
    commands_ = new CipherCommands(*window_);
    credits_ = new Credits(*window_);
    auth_ = new AuthEntry(window_->chkUser(),
                          {window_->txtAuth(0), window_->txtAuth(1), window_->txtAuth(2), window_->txtAuth(3)},
                          window_->lblAuthExp(), window_.get());
    taskbar_ = std::make_unique<TaskbarProxy>(window_.get(), [this] { Quit(); });
    commands_->SetTaskbarWindow(taskbar_.get());
    credits_->SetHideAction([this] { taskbar_->ToggleMainWindow(); });

    connect(window_->cmdQuit(), &QPushButton::clicked, this, &Application::Quit);
    connect(window_->cmdMan(), &QPushButton::clicked, this, [] { ManualWindow::ShowManual(); });
    // A quit asked for during a job takes effect when the job has ended.
    connect(commands_, &CipherCommands::CommandFinished, this, [this] {
        if (quitPending_)
            Quit();
    });
    window_->installEventFilter(this);
    // An end of the program from outside (the desktop session closing) runs the shutdown sequence too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Application::Atosyori);
}

Application::~Application() = default;

void Application::Start(const QString& startFolder)
{
    ApplicationState& state = AppState();
    FrmCipher& w = *window_;
    state.EggStage = 0;
    state.EggClicks = 0;
    state.AuthState = -2;
    state.TaglineText = QStringLiteral("  ");
    FontSetting(&w);
    state.ManualPage = LoadText(301);
    SetStartupCaptions();

    state.TaglineText = LoadText(155);
    w.cmdMan()->show();
    w.lblName()->setText(state.TaglineText);
    if (auto* mask = w.findChild<QWidget*>(QStringLiteral("frmMask")))
        mask->hide();
    w.cmdGO()->hide();
    w.cmdRead()->hide();
    w.cmdPWDIN()->setEnabled(false);
    QCoreApplication::processEvents();
    credits_->SetCaptions();

    state.EncryptionKeyword.clear();
    state.TheoryPassword.clear();
    PlaceInTwips(w.rtxStruct(), 3480, 4200, 4935, 2535);
    w.DispRst();

    w.ReadTheoryPassword();
    w.SettingLoad();
    if (!state.TheoryPassword.isEmpty())
        w.cmdPWDIN()->setEnabled(true);
    DropMalformedAuthCode();
    w.PassModeDisp();
    EnforceAuthCode(*auth_);
    state.AuthState = -1;

    w.ReadKeyword();
    const bool bothKeys = !state.TheoryPassword.isEmpty() && !state.EncryptionKeyword.isEmpty();
    w.cmdGO()->setVisible(bothKeys);
    w.cmdRead()->setVisible(bothKeys);
    w.NormalMode();
    w.Drive1()->SetDrive(startFolder);
    w.Dir1()->SetPath(startFolder);
    w.RestoreFolderMemory();
    state.SettingsPending = 0;
    state.ShutdownDone = 0;
    w.Label8()->setText(QStringLiteral("Keytwine"));
    w.Label14()->setText(ProductVersionLabel());

    if (const QScreen* screen = w.screen())
        w.move(screen->availableGeometry().center() - w.rect().center());
    w.show();
    taskbar_->setWindowTitle(w.windowTitle());
    taskbar_->ShowMinimisedProxy();

    QFont theme = w.lblTheme()->font();
    theme.setFamily(LoadText(334));
    theme.setPointSize(LoadText(335).toInt());
    w.lblTheme()->setFont(theme);
    w.lblTheme()->setText(LoadText(346));
    QFont windowFont = w.font();
    windowFont.setPointSize(LoadText(335).toInt());
    w.setFont(windowFont);

    if (const EngineExports* engine = EngineOrReport())
        engine->ktfinit();
}

void Application::SetStartupCaptions()
{
    FrmCipher& w = *window_;
    w.SetCaptions();
    w.chkUser()->setFont(QFont(LoadText(334)));
    w.chkUser()->setText(LoadText(340));
    w.ckExt()->setFont(QFont(LoadText(334)));
    w.ckExt()->setText(LoadText(364));
    w.lblAuthExp()->setText(QString());
    w.BarChg()->hide();
    w.BarOrg()->show();
    w.lblFileKind()->show();
    w.lblFileKind()->setText(LoadText(359));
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
    ApplicationState& state = AppState();
    if (state.ShutdownDone != 0)
        return;
    state.ShutdownDone = 1;
    FrmCipher& w = *window_;
    if (!w.ckKeep()->isChecked()) {
        QFile::remove(KeywordFilePath());
        DeleteUserValue(TheoryRecordValuePath(), nullptr);
        state.LockFlag = 0;
        state.SettingsPending = 1;
    }
    if (state.SettingsPending == 1)
        w.SettingStore();
    if (!state.AuthCode.isEmpty())
        RemindAuthCode(&w);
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
