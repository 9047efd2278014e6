// The running application: its state, the main window with its commands and credits, the taskbar proxy,
// the start-up sequence and the shutdown sequence (ATOSYORI).
#pragma once

#include "state/app_state.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace keytwine {

class CipherCommands;
class Credits;
class FrmCipher;
class TaskbarProxy;

class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // The start-up sequence: captions and fonts, stored keys and settings, the authentication check (a
    // wrong code ends the process here), the windows shown, the engine initialised last. The file browser
    // shows startFolder unless "KTF.CFG" names another.
    void Start(const QString& startFolder);

    // Opens path in the window (FrmCipher::OpenPath) once the window can take it: after start-up, outside a
    // job and outside modal dialogs; the window is brought forward first. An empty path only brings the
    // window forward. Of several paths waiting, the last one is opened.
    void OpenWhenReady(const QString& path);

    // Click of cmdQuit: unloads the main window, which runs ATOSYORI. While a job runs, the quit waits
    // for the job to end.
    void Quit();

    // Atosyori, the shutdown sequence: forgets the keys unless they are kept, stores the pending settings
    // and the folder memory, reminds of the code and unloads the windows. Runs once per run.
    void Atosyori();

    ApplicationState& State() { return state_; }
    FrmCipher& Window() const { return *window_; }
    TaskbarProxy& Taskbar() const { return *taskbar_; }
    CipherCommands& Commands() const { return *commands_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unload();
    void OpenPending();
    void BringWindowForward();

    // Declared first: every other member holds a reference to it.
    ApplicationState state_;
    std::unique_ptr<FrmCipher> window_;
    std::unique_ptr<TaskbarProxy> taskbar_;
    CipherCommands* commands_ = nullptr;
    Credits* credits_ = nullptr;
    bool quitPending_ = false;
    bool unloaded_ = false;
    bool started_ = false;
    bool openPending_ = false;
    QString pendingPath_;
    QTimer openRetry_;
};

// Makes the program folder the current directory, so that the engine finds the decryptor stub there.
bool EnterProgramFolder();

} // namespace keytwine
