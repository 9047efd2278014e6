#include "lifecycle/taskbar_proxy.h"

#include <QCloseEvent>
#include <QEvent>

#include <utility>

namespace keytwine {

TaskbarProxy::TaskbarProxy(QWidget* mainWindow, std::function<void()> quit)
    : QWidget(nullptr, Qt::Window), mainWindow_(mainWindow), quit_(std::move(quit))
{
    setObjectName(QStringLiteral("frmDmy"));
    setWindowTitle(mainWindow_->windowTitle());
    setWindowIcon(mainWindow_->windowIcon());
    resize(160, 40);
    // A minimised window has no place on screen; where no window manager minimises it, it stays out of
    // sight instead of covering the main window.
    move(-32000, -32000);
    mainWindow_->installEventFilter(this);
}

void TaskbarProxy::ShowMinimisedProxy()
{
    showMinimized();
    // Showing the proxy counts as its first Resize: the main window is already visible.
    ToggleMainWindow();
}

void TaskbarProxy::ToggleMainWindow()
{
    if (resizeBusy_ != 0)
        return;
    resizeBusy_ = 1;
    if (dispFlag_ == -1) {
        mainWindow_->hide();
        dispFlag_ = 0;
    } else {
        mainWindow_->show();
        mainWindow_->raise();
        dispFlag_ = -1;
    }
    if (!isMinimized())
        showMinimized();
    resizeBusy_ = 0;
}

void TaskbarProxy::Unload()
{
    unloading_ = true;
    close();
}

void TaskbarProxy::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a restore from the taskbar counts; the proxy's own minimising does not toggle again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && isVisible())
        ToggleMainWindow();
}

bool TaskbarProxy::eventFilter(QObject* watched, QEvent* event)
{
    // The progress of a job and the product name after it: the taskbar button shows what the main window's
    // caption says.
    if (watched == mainWindow_ && event->type() == QEvent::WindowTitleChange)
        setWindowTitle(mainWindow_->windowTitle());
    return QWidget::eventFilter(watched, event);
}

void TaskbarProxy::closeEvent(QCloseEvent* event)
{
    if (!unloading_ && quit_) {
        // Quit decides: it may wait for a running job, and it unloads this window as its last step.
        event->ignore();
        quit_();
        return;
    }
    event->accept();
}

} // namespace keytwine
