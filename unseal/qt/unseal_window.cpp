/*
 * Drives the decryptor from its main window. Each tick of a repeating timer asks state_.stages
 * which action is due, and the window opens the matching modal dialog, runs the pass or quits. The
 * timer is restarted at the top of each tick, before any dialog runs. Quit stops the timer and
 * exits the application's event loop, and the menu's Exit and closing the window both lead there.
 */
#include "unseal_window.h"

#include "completion_dialog.h"
#include "key_dialog.h"
#include "message_box.h"
#include "own_path.h"
#include "progress_dialog.h"
#include "qt_support.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QShortcut>

namespace ktf::unseal {

UnsealWindow::UnsealWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QString::fromLatin1(kWindowClassName));
    setWindowTitle(Text(kTitle));
    setWindowIcon(UnsealIcon());
    CreateMenu();
    CreateAccelerators();
    connect(&mainTimer_, &QTimer::timeout, this, &UnsealWindow::OnMainTick);
}

void UnsealWindow::CreateMenu()
{
    QMenu* file = menuBar()->addMenu(Text(kMenuFile));
    QAction* exit = file->addAction(Text(kMenuExit));
    exit->setObjectName(QStringLiteral("command%1").arg(kCommandExit));
    connect(exit, &QAction::triggered, this, &UnsealWindow::Quit);
    QMenu* help = menuBar()->addMenu(Text(kMenuHelp));
    QAction* about = help->addAction(Text(kMenuAbout));
    about->setObjectName(QStringLiteral("command%1").arg(kCommandAbout));
    connect(about, &QAction::triggered, this, &UnsealWindow::ShowVersion);
}

void UnsealWindow::CreateAccelerators()
{
    // One Alt shortcut for each character of the zero-terminated key list; each one shows the
    // version message.
    for (const char* key = kAboutAcceleratorKeys; *key != '\0'; ++key) {
        // An ASCII character's code is its Qt key code.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(*key)), this);
        connect(shortcut, &QShortcut::activated, this, &UnsealWindow::ShowVersion);
    }
}

void UnsealWindow::Start()
{
    mainTimer_.start(kMainTimerFirstMs);
    // start leaves the timer inactive when it cannot run, and then no tick will ever come, so the
    // user is told.
    if (!mainTimer_.isActive())
        ShowMessage(this, kTimerFailed, kTitle, QMessageBox::NoIcon);
}

void UnsealWindow::OnMainTick()
{
    // Restarting here swaps the longer first interval for the regular one on every later tick.
    mainTimer_.start(kMainTimerMs);
    switch (state_.stages.OnMainTick()) {
    case TickAction::None:
        break;
    case TickAction::OpenTheoryDialog:
        KeyDialog(state_, KeyDialogKind::Theory).Run();
        break;
    case TickAction::OpenKeywordDialog:
        KeyDialog(state_, KeyDialogKind::Keyword).Run();
        break;
    case TickAction::OpenProgressDialog:
        ProgressDialog(state_).Run();
        break;
    case TickAction::RunPass:
        RunPass();
        break;
    case TickAction::StopOpenCompletionAndQuit:
        mainTimer_.stop();
        // The timer is stopped first, so that no tick arrives while the completion dialog's own
        // loop runs.
        CompletionDialog(PathText(state_.pass.restoredPath)).Run();
        Quit();
        break;
    case TickAction::StopAndQuit:
        mainTimer_.stop();
        Quit();
        break;
    }
}

void UnsealWindow::RunPass()
{
    char ownPath[kWorkPathBytes];
    const bool known = OwnProgramPath(ownPath, sizeof ownPath);
    const PassReport& report = RunPassStage(state_, known ? ownPath : nullptr);
    // The outcome picks the warning text; an outcome without a text shows nothing. EndPassStage
    // runs in every case.
    if (const char* error = PassErrorText(report.outcome))
        ShowMessage(this, error, kTitle, QMessageBox::Warning);
    EndPassStage(state_);
}

void UnsealWindow::ShowVersion()
{
    ShowMessage(this, kVersionText, kTitle, QMessageBox::Information);
}

void UnsealWindow::Quit()
{
    mainTimer_.stop();
    QCoreApplication::exit(0); // leaves every open dialog's loop as well
}

void UnsealWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window ends the whole program rather than only hiding the window.
    event->accept();
    Quit();
}

} // namespace ktf::unseal
