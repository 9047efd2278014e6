// frmDmy: a small titled window that stays minimised and carries the taskbar button and caption of the
// frameless main window; its caption follows the main window's. Restoring it from the taskbar shows or
// hides the main window; closing it quits.
#pragma once

#include <QWidget>

#include <functional>

namespace keytwine {

class TaskbarProxy : public QWidget {
    Q_OBJECT
public:
    // quit: what closing the taskbar button does (the main window's Quit).
    TaskbarProxy(QWidget* mainWindow, std::function<void()> quit);

    // Shows the proxy minimised; the main window counts as shown from here on.
    void ShowMinimisedProxy();
    // The Resize routine: hides the main window if it is shown, else shows it; the proxy stays minimised.
    void ToggleMainWindow();
    // Closes the proxy without running the quit action again (shutdown's own last step).
    void Unload();

    bool MainWindowShown() const { return dispFlag_ == -1; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* mainWindow_;
    std::function<void()> quit_;
    qint16 dispFlag_ = 0;   // DispFlag: -1 while the main window is shown
    qint16 resizeBusy_ = 0; // ResizeBusy
    bool unloading_ = false;
};

} // namespace keytwine
