/*
 * Builds the modal progress dialog from the dialog-unit layout and keeps it open until the shared
 * state's percentDone reaches 100. Run calls OpenProgressDialog on the state, starts a single-shot
 * timer and enters exec. Each tick refreshes the percent label from state_ and re-arms the timer,
 * and the first tick that sees 100 or more accepts the dialog, which ends exec.
 */
#include "progress_dialog.h"

#include "progress.h"
#include "qt_support.h"
#include "texts.h"

#include <QLabel>

namespace ktf::unseal {

ProgressDialog::ProgressDialog(UnsealState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("dialog129"));
    setWindowTitle(Text(kProgressCaption));
    setWindowIcon(UnsealIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    setModal(true);
    setFont(KeyDialogFont());
    const ProgressDialogLayout& layout = kProgressDialogLayout;
    // The units are measured from the dialog's own font, so setFont has to come before this line.
    const DialogUnits units(font());
    setFixedSize(units.Size(layout.dialog));

    auto* icon = new QLabel(this);
    icon->setGeometry(units.Map(layout.icon));
    icon->setPixmap(UnsealIcon().pixmap(icon->size()));
    auto* line1 = new QLabel(Text(kProgressLine1), this);
    line1->setGeometry(units.Map(layout.line1));
    auto* line2 = new QLabel(Text(kProgressLine2), this);
    line2->setGeometry(units.Map(layout.line2));
    auto* author = new QLabel(Text(kAuthor), this);
    author->setGeometry(units.Map(layout.author));
    percent_ = new QLabel(QStringLiteral("0"), this);
    percent_->setObjectName(QStringLiteral("field1003"));
    percent_->setGeometry(units.Map(layout.percent));
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent_->hide();
    auto* sign = new QLabel(Text(kPercentSign), this);
    sign->setGeometry(units.Map(layout.percentSign));
    sign->hide();

    // Single-shot and restarted at the end of each tick, so a slow tick never leaves a second one
    // queued.
    progressTimer_.setSingleShot(true);
    progressTimer_.setInterval(kProgressTimerMs);
    connect(&progressTimer_, &QTimer::timeout, this, &ProgressDialog::OnProgressTick);
}

void ProgressDialog::Run()
{
    OpenProgressDialog(state_);
    CentreOnScreen(this);
    progressTimer_.start();
    percent_->setText(QString::fromLatin1(PercentText(state_.percentDone).data()));
    exec();
}

void ProgressDialog::OnProgressTick()
{
    // Any value of 100 or above closes the dialog, and the label then shows exactly 100.
    if (state_.percentDone < 100) {
        percent_->setText(QString::fromLatin1(PercentText(state_.percentDone).data()));
        progressTimer_.start();
        return;
    }
    percent_->setText(QStringLiteral("100"));
    accept();
}

} // namespace ktf::unseal
