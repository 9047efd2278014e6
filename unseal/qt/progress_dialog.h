// Progress dialog 129: shown while the pass is due and runs; refreshes its (hidden) percent field every
// 311 ms and closes itself once the pass has reached 100 percent.
#pragma once

#include "unseal_state.h"

#include <QDialog>
#include <QTimer>

class QLabel;

namespace ktf::unseal {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog; opening it moves the stage on (5 becomes 6) and starts the refresh timer.
    explicit ProgressDialog(UnsealState& state, QWidget* parent = nullptr);

    // Shows the dialog modally until the pass is done.
    void Run();

    // No button, Escape or close box ends it: only reaching 100 percent does.
    void reject() override {}

private:
    void OnProgressTick();

    UnsealState& state_;
    QLabel* percent_ = nullptr;
    QTimer progressTimer_;
};

} // namespace ktf::unseal
