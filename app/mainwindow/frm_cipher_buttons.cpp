// The command-button rules and the extension filter of frmCipher (the job controls are with the job display).
#include "mainwindow/file_list.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"

#include <QPushButton>
#include <QRadioButton>

namespace keytwine {

void FrmCipher::NormalMode()
{
    cmdConf_->show();
    cmdMan_->show();
    const bool bothKeys = !state_.TheoryPassword.isEmpty() && !state_.EncryptionKeyword.isEmpty();
    cmdGO_->setVisible(bothKeys);
    cmdRead_->setVisible(bothKeys);
    cmdWay_->show();
    cmdPWDIN_->show();
    cmdWay_->setEnabled(state_.LockFlag == 0);
    cmdPWDIN_->setEnabled(state_.LockFlag == 0);
}

void FrmCipher::CraftMode()
{
    for (QPushButton* button : {cmdConf_, cmdGO_, cmdMan_, cmdPWDIN_, cmdRead_, cmdWay_})
        button->hide();
}

void FrmCipher::SetExtPattern(int index)
{
    file1_->SetPattern(index != 0 ? QStringLiteral("*.*") : QStringLiteral("*") + state_.LevelExt);
}

void FrmCipher::OptExtClick(int index)
{
    SetExtPattern(index);
}

} // namespace keytwine
