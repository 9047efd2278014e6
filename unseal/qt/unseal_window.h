// The decryptor's main window: minimised and without content, it owns the menu, the accelerators and the
// main timer whose ticks step through the stages.
#pragma once

#include "unseal_state.h"

#include <QMainWindow>
#include <QTimer>

namespace ktf::unseal {

class UnsealWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit UnsealWindow(QWidget* parent = nullptr);

    // Starts the main timer (first tick after 3000 ms); shows a message if it cannot be started.
    void Start();

    const UnsealState& State() const { return state_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenu();
    void CreateAccelerators();
    void OnMainTick();
    void RunPass();
    void ShowVersion();
    void Quit();

    UnsealState state_;
    QTimer mainTimer_;
};

} // namespace ktf::unseal
