// The configuration panel of frmCipher, opened and closed by cmdConf; closing it stores the settings.
#include "mainwindow/file_list.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>

namespace keytwine {

// imgPira_ is raised first so the other panel controls end up stacked above it.
void FrmCipher::ShowConfigPanel(bool shown)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{imgPira_, chkErase_, lblLock_, sldLock_, lblLockOff_, lblLockON_})
        control->setVisible(shown);
    if (shown) {
        imgPira_->raise();
        for (QWidget* control : std::initializer_list<QWidget*>{chkErase_, lblLock_, sldLock_, lblLockOff_, lblLockON_})
            control->raise();
    }
}

// SettingsPending drives this toggle: 0 opens the panel, and 1 closes it and stores the settings.
// Any other value only resets to 0 and normal mode, without storing. CkKeepClick also sets the
// value to 1, so the next cmdConf click after it takes the closing branch.
void FrmCipher::CmdConfClick()
{
    lblAuthExp_->setText(QString());
    file1_->Refresh();
    if (state_.SettingsPending == 0) {
        state_.SettingsPending = 1;
        CraftMode();
        QApplication::processEvents();
        cmdMan_->show();
        cmdConf_->show();
        rtxStruct_->hide();
        chkErase_->setText(LoadText(310));
        chkErase_->setChecked(state_.EraseFlag != 0);
        lblLock_->setText(LoadText(311));
        sldLock_->setValue(state_.LockFlag);
        lblLockOff_->setText(LoadText(312));
        lblLockON_->setText(LoadText(313));
        ShowConfigPanel(true);
        label12_->hide();
    } else if (state_.SettingsPending == 1) {
        // The checkbox is cleared while AuthState is kAuthSuspended, so its handlers do nothing.
        // The saved state is then restored.
        if (state_.AuthCode.size() != 4) {
            const qint16 saved = state_.AuthState;
            state_.AuthState = -2;
            chkUser_->setChecked(false);
            state_.AuthState = saved;
        }
        state_.SettingsPending = 0;
        NormalMode();
        rtxStruct_->show();
        ShowConfigPanel(false);
        label12_->show();
        lblAuthExp_->setAutoFillBackground(false);
        SettingStore();
    } else {
        state_.SettingsPending = 0;
        NormalMode();
    }
}

} // namespace keytwine
