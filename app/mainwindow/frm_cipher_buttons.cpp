// The command-button rules and the extension filter of frmCipher.
#include "mainwindow/drive_list.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace keytwine {

void FrmCipher::ButtonStop()
{
    for (QWidget* control : std::initializer_list<QWidget*>{cmdWay_, cmdPWDIN_, cmdGO_, cmdRead_, cmdQuit_, cmdConf_,
                                                            drive1_, dir1_, file1_})
        control->setEnabled(false);
    label12_->hide();
}

void FrmCipher::ButtonAct()
{
    for (QWidget* control : std::initializer_list<QWidget*>{cmdWay_, cmdPWDIN_, cmdGO_, cmdRead_, cmdQuit_, cmdConf_,
                                                            drive1_, dir1_, file1_})
        control->setEnabled(true);
    label12_->show();
}

void FrmCipher::NormalMode()
{
    const ApplicationState& state = AppState();
    cmdConf_->show();
    cmdMan_->show();
    const bool bothKeys = !state.TheoryPassword.isEmpty() && !state.EncryptionKeyword.isEmpty();
    cmdGO_->setVisible(bothKeys);
    cmdRead_->setVisible(bothKeys);
    cmdWay_->show();
    cmdPWDIN_->show();
    cmdWay_->setEnabled(state.LockFlag == 0);
    cmdPWDIN_->setEnabled(state.LockFlag == 0);
}

void FrmCipher::CraftMode()
{
    for (QPushButton* button : {cmdConf_, cmdGO_, cmdMan_, cmdPWDIN_, cmdRead_, cmdWay_})
        button->hide();
}

void FrmCipher::SetExtPattern(int index)
{
    file1_->SetPattern(index != 0 ? QStringLiteral("*.*") : QStringLiteral("*") + AppState().LevelExt);
}

void FrmCipher::OptExtClick(int index)
{
    SetExtPattern(index);
}

} // namespace keytwine
