// frmKey (16 boxes, the theory password) and frmPass (22 boxes, the keyword): one character per box,
// typed by the key rules. Register stores the key (record "k" or "PASS.DI") and closes the form; Cancel
// closes it storing nothing.
#pragma once

#include "keyforms/virtual_keys.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace keytwine {

struct ApplicationState;

class KeyForm : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Theory, Keyword };

    // The keyword is stored scrambled under state's theory password; state must outlive the form.
    KeyForm(Kind kind, const ApplicationState& state, QWidget* parent = nullptr);

    int BoxCount() const { return static_cast<int>(boxes_.size()); }
    QLineEdit* Box(int index) const { return boxes_[static_cast<size_t>(index)]; }

    // The box input for a key pressed in box index: virtual-key code and modifiers.
    void BoxKeyDown(int index, int virtualKey, KeyModifiers modifiers);
    // Register: stores the joined boxes and closes; an empty first box or a failed write keeps it open.
    void Register();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString JoinedBoxes() const;

    Kind kind_;
    const ApplicationState& state_;
    std::vector<QLineEdit*> boxes_;
    QLabel* label1_ = nullptr;
    QPushButton* cmdNameOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QString buildBuffer_;
    int firstKeyFlag_ = -1;
};

} // namespace keytwine
