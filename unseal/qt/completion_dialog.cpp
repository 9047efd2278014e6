/*
 * Builds completion dialog 103 at a fixed size from kCompletionDialogLayout, with every control
 * placed in dialog units, and shows it modally. The path field is created empty. Run centres the
 * dialog and starts a single-shot timer whose tick copies the restored path into the field, so the
 * path appears only once the dialog is running. OK is the default button and the only control
 * connected to accept.
 */
#include "completion_dialog.h"

#include "qt_support.h"
#include "stages.h"
#include "texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ktf::unseal {

CompletionDialog::CompletionDialog(const QString& restoredPath, QWidget* parent)
    : QDialog(parent), restoredPath_(restoredPath)
{
    setObjectName(QStringLiteral("dialog103"));
    setWindowTitle(Text(kCompletionCaption));
    setWindowIcon(UnsealIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setModal(true);
    setFont(CompletionDialogFont());
    const CompletionDialogLayout& layout = kCompletionDialogLayout;
    // Must follow setFont: the units are measured from the dialog's own font.
    const DialogUnits units(font());
    setFixedSize(units.Size(layout.dialog));

    auto* icon = new QLabel(this);
    icon->setGeometry(units.Map(layout.icon));
    icon->setPixmap(UnsealIcon().pixmap(icon->size()));
    auto* line1 = new QLabel(Text(kCompletionLine1), this);
    line1->setGeometry(units.Map(layout.line1));
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("field1002"));
    path_->setGeometry(units.Map(layout.path));
    auto* line2 = new QLabel(Text(kCompletionLine2), this);
    line2->setGeometry(units.Map(layout.line2));
    auto* ok = new QPushButton(Text(kOk), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(units.Map(layout.ok));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* author = new QLabel(Text(kAuthor), this);
    author->setGeometry(units.Map(layout.author));

    startupTimer_.setSingleShot(true);
    startupTimer_.setInterval(kDialogTimerMs);
    connect(&startupTimer_, &QTimer::timeout, this, [this] { path_->setText(restoredPath_); });
}

void CompletionDialog::Run()
{
    CentreOnScreen(this);
    // Started just before exec, so its tick fires inside the dialog's event loop, kDialogTimerMs
    // after the dialog opens.
    startupTimer_.start();
    exec();
}

} // namespace ktf::unseal
