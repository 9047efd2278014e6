// frmAuthentication: the start-up dialog that collects the user authentication code into TypedKeys.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace keytwine {

struct ApplicationState;

class AuthenticationDialog : public QDialog {
    Q_OBJECT
public:
    // Collects into state's TypedKeys, which it empties first; state must outlive the dialog.
    explicit AuthenticationDialog(ApplicationState& state, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ApplicationState& state_;
    QLabel* title_;       // Label1
    QLabel* info_;        // lblPASSinfo
    QLineEdit* password_; // txtPASSWORD
    QPushButton* input_;  // cmdPASSWORD
};

} // namespace keytwine
