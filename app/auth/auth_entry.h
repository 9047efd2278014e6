// Entry of the user authentication code on the main window: chkUser and the four boxes txtAuth(0..3).
#pragma once

#include <QObject>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace keytwine {

struct ApplicationState;

class AuthEntry : public QObject {
    Q_OBJECT
public:
    // The code goes into state's AuthCode; state must outlive the entry.
    AuthEntry(ApplicationState& state, QCheckBox* chkUser, const std::array<QLineEdit*, 4>& txtAuth, QLabel* lblAuthExp,
              QObject* parent = nullptr);

    // Shows a verified code in the boxes and checks chkUser without either handler reacting.
    void ShowVerifiedCode(const QString& code);

private:
    void OnUserToggled(bool checked);
    void OnBoxChanged(int index);

    ApplicationState& state_;
    QCheckBox* chkUser_;
    std::array<QLineEdit*, 4> boxes_;
    QLabel* explanation_;
};

} // namespace keytwine
