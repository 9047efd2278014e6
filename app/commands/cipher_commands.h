// The Encrypt (cmdGO) and Decode (cmdRead) commands: each hands the keys and options to the engine, drives
// one job to its end on the user-interface thread, logs it and selects the output in the file list.
#pragma once

#include <QObject>
#include <QPointer>

namespace keytwine {

class FrmCipher;

class CipherCommands : public QObject {
    Q_OBJECT
public:
    explicit CipherCommands(FrmCipher& window);

    // The taskbar window whose caption shows the progress (frmDmy); may be absent.
    void SetTaskbarWindow(QWidget* taskbar) { taskbar_ = taskbar; }

    void CmdGoClick();
    void CmdReadClick();

    // True from the first engine call of a job until its end; a job has no cancel.
    bool JobRunning() const { return running_; }

signals:
    // Raised at the end of every command, after the common finish.
    void CommandFinished();

private:
    void RunEncrypt();
    void RunDecode();
    void FinishEncrypt(const QString& outputName);
    void FinishDecode(const QString& outputName);
    void RestoreCaptions();

    FrmCipher& window_;
    QPointer<QWidget> taskbar_;
    bool running_ = false;
};

} // namespace keytwine
