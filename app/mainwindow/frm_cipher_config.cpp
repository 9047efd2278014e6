// The configuration panel of frmCipher, opened and closed by cmdConf; closing it stores the settings.
#include "mainwindow/file_list.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

namespace keytwine {

// The backdrop and its eight controls appear or disappear together. When shown, the backdrop is
// raised first and each control after it, so the controls end up above imgPira and the log it
// covers.
void FrmCipher::ShowConfigPanel(bool shown)
{
    const std::initializer_list<QWidget*> controls{chkErase_,  lblLock_, sldLock_,    lblLockOff_,
                                                   lblLockON_, lblRecv_, optRecv_[0], optRecv_[1]};
    imgPira_->setVisible(shown);
    for (QWidget* control : controls)
        control->setVisible(shown);
    if (shown) {
        imgPira_->raise();
        for (QWidget* control : controls)
            control->raise();
    }
}

// SettingsPending works as a toggle. A value of 0 opens the panel and 1 closes it and stores the
// settings. Any other value only resets it to 0 and restores the buttons, leaving the panel as it
// is.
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
        // setValue raises valueChanged, which writes the same value back into LockFlag.
        sldLock_->setValue(state_.LockFlag);
        lblLockOff_->setText(LoadText(312));
        lblLockON_->setText(LoadText(313));
        lblRecv_->setText(LoadText(399));
        optRecv_[0]->setText(LoadText(397));
        optRecv_[1]->setText(LoadText(398));
        for (QWidget* control : std::initializer_list<QWidget*>{lblRecv_, optRecv_[0], optRecv_[1]})
            control->setToolTip(LoadText(396));
        // Linux selects the second button; any other receiver selects the first.
        optRecv_[state_.Receiver == ReceiverSystem::Linux ? 1 : 0]->setChecked(true);
        ShowConfigPanel(true);
        label12_->hide();
    } else if (state_.SettingsPending == 1) {
        // When the code is not exactly four characters, the box is unchecked while AuthState is
        // held at kAuthSuspended; afterwards the earlier state is put back.
        if (state_.AuthCode.size() != 4) {
            const qint16 saved = state_.AuthState;
            state_.AuthState = kAuthSuspended;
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

// The choice takes effect at once. Setting SettingsPending to 1 makes the next cmdConf click close
// the panel and store it.
void FrmCipher::OptRecvClick(int index)
{
    state_.Receiver = index == 1 ? ReceiverSystem::Linux : ReceiverSystem::Windows;
    state_.SettingsPending = 1;
    PassModeDisp();
}

} // namespace keytwine
