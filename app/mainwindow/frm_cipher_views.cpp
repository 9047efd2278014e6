// The title line lblName, the log box and the hidden view of frmCipher.
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "ui/artwork.h"
#include "ui/palette_colour.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>

namespace keytwine {

void FrmCipher::ShowTagline()
{
    lblName_->setText(state_.TaglineText);
}

void FrmCipher::ShowTaglineAlert(const QString& text)
{
    lblName_->setText(text);
    SetTextColour(lblName_, kAlertTextColour);
}

void FrmCipher::SetLogText(const QString& text)
{
    rtxStruct_->setPlainText(text);
}

void FrmCipher::EnterHiddenView(const QString& message)
{
    rtxStruct_->hide();
    CraftMode();
    lblPlus_->setText(message);
    lblPlus_->show();
    option1_[0]->hide();
    option1_[1]->hide();
    for (QWidget* control : std::initializer_list<QWidget*>{label10_[0], label10_[1], label9_, label11_, ckKeep_})
        control->hide();
}

} // namespace keytwine
