// SettingStore, SettingLoad and PassModeDisp of frmCipher: the settings record "c" and the status line.
#include "keyforms/key_records.h"
#include "mainwindow/frm_cipher.h"
#include "platform/user_store.h"
#include "scramble/app_scramblers.h"
#include "settings/settings_record.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace keytwine {

void FrmCipher::SettingStore()
{
    const ApplicationState& state = AppState();
    SettingsValues values;
    values.EraseFlag = state.EraseFlag;
    values.AuthCode = state.AuthCode;
    values.LevelExt = state.LevelExt;
    values.keepPasswords = ckKeep_->isChecked();
    values.LockFlag = state.LockFlag;
    values.selfExtracting = ckExt_->isChecked();
    QString error;
    if (!WriteUserValue(SettingsValuePath(), AppXfar1(BuildSettingsRecord(values)), &error))
        ShowMessage(error, LoadText(137), this);
}

void FrmCipher::SettingLoad()
{
    ApplicationState& state = AppState();
    state.LevelExt = LoadText(365);
    QString stored;
    if (!ReadUserValue(SettingsValuePath(), stored)) {
        state.EraseFlag = 0;
        state.LockFlag = 0;
        state.AuthCode.clear();
        return;
    }
    const SettingsRecordFields fields = ReadSettingsRecord(AppRXfar1(stored));
    if (fields.EraseFlag)
        state.EraseFlag = *fields.EraseFlag;
    if (fields.LockFlag)
        state.LockFlag = *fields.LockFlag;
    if (fields.AuthCode)
        state.AuthCode = *fields.AuthCode;
    if (fields.levelOption) {
        state.LevelExt = *fields.LevelExt;
        option1_[*fields.levelOption]->setChecked(true);
        Option1Click(*fields.levelOption);
    }
    if (fields.levelSeen)
        optExt_[0]->setText(QStringLiteral("*") + state.LevelExt);
    if (fields.keepPasswords && *fields.keepPasswords != ckKeep_->isChecked()) {
        ckKeep_->setChecked(*fields.keepPasswords);
        CkKeepClick();
    }
    if (fields.selfExtracting)
        ckExt_->setChecked(*fields.selfExtracting);
}

void FrmCipher::PassModeDisp()
{
    const QString& level = AppState().LevelExt;
    QString caption = LoadText(357) + (ckKeep_->isChecked() ? LoadText(353) : LoadText(354)) + QStringLiteral("  /  ") +
                      LoadText(358);
    if (level == LoadText(348))
        caption += LoadText(356);
    else if (level == LoadText(347))
        caption += LoadText(355);
    else if (level == LoadText(365))
        caption += LoadText(366);
    label12_->setText(caption);
}

void FrmCipher::CkKeepClick()
{
    AppState().SettingsPending = 1;
    PassModeDisp();
}

} // namespace keytwine
