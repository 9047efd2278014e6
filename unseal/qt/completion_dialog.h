// Completion dialog 103: shows the restored path, filled in by its start-up tick; only OK closes it.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QLineEdit;

namespace ktf::unseal {

class CompletionDialog : public QDialog {
    Q_OBJECT
public:
    CompletionDialog(const QString& restoredPath, QWidget* parent = nullptr);

    // Shows the dialog modally until OK is pressed.
    void Run();

    // Escape and the close box do nothing: only OK closes the dialog.
    void reject() override {}

private:
    QString restoredPath_;
    QLineEdit* path_ = nullptr;
    QTimer startupTimer_;
};

} // namespace ktf::unseal
