// The key dialogs "KEY1DLG" (16 boxes, theory password) and "PAS1DLG" (22 boxes, keyword): one character
// per box, the box handler of the core on every text change, OK / Cancel into the shared state.
#pragma once

#include "unseal_state.h"

#include <QDialog>
#include <QTimer>
#include <vector>

class QLineEdit;

namespace ktf::unseal {

class KeyDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and clears the box store; the start-up tick follows 200 ms after it is shown.
    KeyDialog(UnsealState& state, KeyDialogKind kind, QWidget* parent = nullptr);

    // Shows the dialog modally and applies its outcome to the state; returns the outcome.
    DialogOutcome Run();

    QLineEdit* Box(int box) const; // 1-based

private:
    void CreateControls();
    void OnStartupTick();
    void OnBoxTextChanged(int box);

    UnsealState& state_;
    KeyDialogKind kind_;
    std::vector<QLineEdit*> boxes_;
    ReentryGuard guard_;
    QTimer startupTimer_;
};

} // namespace ktf::unseal
