// frmAuthentication: the start-up dialog that collects the user authentication code into TypedKeys.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace keytwine {

class AuthenticationDialog : public QDialog {
    Q_OBJECT
public:
    explicit AuthenticationDialog(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* title_;       // Label1
    QLabel* info_;        // lblPASSinfo
    QLineEdit* password_; // txtPASSWORD
    QPushButton* input_;  // cmdPASSWORD
};

} // namespace keytwine
