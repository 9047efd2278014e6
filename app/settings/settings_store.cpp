// SettingStore, SettingLoad and PassModeDisp of frmCipher: the settings record "c" and the status line.
#include "keyforms/key_records.h"
#include "levels/level_table.h"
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

// Joins the state's settings with the two checkboxes into the record and stores it scrambled by
// AppXfar1. A failed write is only reported, in a message titled with text 137.
void FrmCipher::SettingStore()
{
    SettingsValues values;
    values.EraseFlag = state_.EraseFlag;
    values.AuthCode = state_.AuthCode;
    values.LevelExt = state_.LevelExt;
    values.keepPasswords = ckKeep_->isChecked();
    values.LockFlag = state_.LockFlag;
    values.selfExtracting = ckExt_->isChecked();
    values.receiver = state_.Receiver;
    QString error;
    if (!WriteUserValue(SettingsValuePath(), AppXfar1(BuildSettingsRecord(values)), &error))
        ShowMessage(error, LoadText(137), this);
}

// The level and receiver defaults are set before reading, so a record without those fields keeps
// them. The flags and the code are cleared only when there is no record.
void FrmCipher::SettingLoad()
{
    state_.LevelExt = LevelExtensionAt(kDefaultLevel);
    // Records without the receiver's field were written for Windows receivers, the only ones there were.
    state_.Receiver = ReceiverSystem::Windows;
    QString stored;
    if (!ReadUserValue(SettingsValuePath(), stored)) {
        state_.EraseFlag = 0;
        state_.LockFlag = 0;
        state_.AuthCode.clear();
        return;
    }
    const SettingsRecordFields fields = ReadSettingsRecord(AppRXfar1(stored));
    if (fields.EraseFlag)
        state_.EraseFlag = *fields.EraseFlag;
    if (fields.LockFlag)
        state_.LockFlag = *fields.LockFlag;
    if (fields.AuthCode)
        state_.AuthCode = *fields.AuthCode;
    // A matched level also checks its option button and runs Option1Click, as if the user had
    // clicked it.
    if (fields.levelOption) {
        state_.LevelExt = *fields.LevelExt;
        option1_[*fields.levelOption]->setChecked(true);
        Option1Click(*fields.levelOption);
    }
    // With an unmatched LEVL value this shows "*" plus whatever level the state already holds.
    if (fields.levelSeen)
        optExt_[0]->setText(QStringLiteral("*") + state_.LevelExt);
    // CkKeepClick runs only on a real change. It sets SettingsPending to 1 and redraws the status
    // line.
    if (fields.keepPasswords && *fields.keepPasswords != ckKeep_->isChecked()) {
        ckKeep_->setChecked(*fields.keepPasswords);
        CkKeepClick();
    }
    if (fields.selfExtracting)
        ckExt_->setChecked(*fields.selfExtracting);
    if (fields.receiver)
        state_.Receiver = *fields.receiver;
}

void FrmCipher::PassModeDisp()
{
    // For example, in English with Keep checked the line starts "Password :AUTO SAVE  /  Security
    // Version :". The level's status text follows, and then the receiver.
    QString caption = LoadText(357) + (ckKeep_->isChecked() ? LoadText(353) : LoadText(354)) + QStringLiteral("  /  ") +
                      LoadText(358);
    // The level's status text is added only when LevelExt is found in the level table.
    if (const int level = LevelIndexOf(state_.LevelExt); level >= 0)
        caption += LoadText(kAppLevels[level].statusText);
    caption += QStringLiteral("  /  ") + LoadText(399) + LoadText(state_.Receiver == ReceiverSystem::Linux ? 398 : 397);
    label12_->setText(caption);
    statusNoteShown_ = false;
}

void FrmCipher::CkKeepClick()
{
    state_.SettingsPending = 1;
    PassModeDisp();
}

} // namespace keytwine
