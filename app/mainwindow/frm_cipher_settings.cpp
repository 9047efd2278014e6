// SettingStore, SettingLoad and PassModeDisp of frmCipher: the settings shown and reported, the status line,
// and the folder memory. Reading and writing the records belong to Settings and folder_memory.
#include "levels/level_table.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "platform/program_folder.h"
#include "settings/folder_memory.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace keytwine {

void FrmCipher::SettingStore()
{
    QString error;
    if (!Settings(state_).Store(ckKeep_->isChecked(), ckExt_->isChecked(), &error))
        ShowMessage(error, LoadText(137), this);
}

void FrmCipher::SettingLoad()
{
    const std::optional<SettingsRecordFields> fields = Settings(state_).Load();
    if (!fields)
        return;
    // The level the record names, or the one a record without a usable level stands for.
    const int level = fields->levelOption.value_or(LevelIndexOf(state_.LevelExt));
    if (fields->levelOption || !option1_[level]->isChecked()) {
        option1_[level]->setChecked(true);
        Option1Click(level);
    }
    if (fields->levelSeen)
        optExt_[0]->setText(QStringLiteral("*") + state_.LevelExt);
    if (fields->keepPasswords && *fields->keepPasswords != ckKeep_->isChecked()) {
        ckKeep_->setChecked(*fields->keepPasswords);
        CkKeepClick();
    }
    if (fields->selfExtracting)
        ckExt_->setChecked(*fields->selfExtracting);
}

void FrmCipher::PassModeDisp()
{
    QString caption = LoadText(357) + (ckKeep_->isChecked() ? LoadText(353) : LoadText(354)) + QStringLiteral("  /  ") +
                      LoadText(358);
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

void FrmCipher::RestoreFolderMemory()
{
    const FolderMemory memory = ReadFolderMemory(FolderMemoryPath());
    if (memory.drive)
        drive1_->SetDrive(*memory.drive);
    if (memory.folder)
        dir1_->SetPath(*memory.folder);
}

void FrmCipher::StoreFolderMemory()
{
    // Errors are ignored here: the folder memory is a convenience, written during shutdown.
    if (EnsureDataFolder(nullptr))
        WriteFolderMemory(FolderMemoryPath(), drive1_->Drive(), dir1_->Path(), nullptr);
}

} // namespace keytwine
