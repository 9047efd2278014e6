// The selection chain of frmCipher: drive, folder, file; classification, preview and predicted name;
// the level choice.
#include "commands/self_extracting_pass.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "mainwindow/selection.h"
#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "preview/preview_grid.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/message_box.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace keytwine {

void FrmCipher::ResetSelectionDisplay()
{
    txtSelectFile_->setText(QString());
    barChg_->hide();
    barOrg_->hide();
    lblFileKind_->show();
    lblFileKind_->setText(LoadText(359));
    cmdGO_->setEnabled(true);
    cmdRead_->setEnabled(true);
}

void FrmCipher::Drive1Change()
{
    // Setting the folder raises Dir1's Change when the folder differs.
    dir1_->SetPath(drive1_->Drive());
    ResetSelectionDisplay();
}

void FrmCipher::Dir1Change()
{
    file1_->SetPath(dir1_->Path());
    ResetSelectionDisplay();
}

void FrmCipher::File1Click()
{
    txtSelectFile_->setText(QString());
    lvlCNV_->setText(QString());
    if (statusNoteShown_)
        PassModeDisp();
    const QString fileName = file1_->FileName();
    if (fileName.isEmpty()) {
        ShowMessage(LoadText(128), LoadText(129), this);
        return;
    }
    state_.SelectedPath = JoinFolderAndName(file1_->Path(), fileName);

    // Size and preview; a file that cannot be opened or read leaves them as far as they got. Only a regular
    // file is read or classified: a pipe in the folder is no file to encrypt, and reading it would wait.
    QFile file;
    const OpenedFile opened = OpenRegularFile(state_.SelectedPath, file);
    if (opened == OpenedFile::NotRegular) {
        cmdGO_->setEnabled(false);
        cmdRead_->setEnabled(false);
        barChg_->hide();
        barOrg_->hide();
        lblFileKind_->show();
        lblFileKind_->setText(LoadText(359));
        return;
    }
    if (opened == OpenedFile::Regular) {
        lvlCNV_->setText(QString::number(file.size()));
        preview_->FilView(file, 1);
        file.close();
    }

    SetLeftWidthInTwips(barChg_, 1080, 1815);
    const bool japanese = LoadText(339) == QStringLiteral("Japanese");
    const FileKind kind = ClassifyFile(fileName, state_.LevelExt);
    const bool sealed = IsSealedExtension(state_.LevelExt);
    if (kind != FileKind::Plain) {
        cmdGO_->setEnabled(false);
        cmdRead_->setEnabled(true);
        barChg_->show();
        barOrg_->hide();
        lblFileKind_->show();
        lblFileKind_->setText(LoadText(360));
        // A sealed file's name is inside the seal; a self-extracting file's is in its name block.
        if (sealed)
            txtSelectFile_->setText(LoadText(406));
        else if (kind == FileKind::SelfExtracting)
            txtSelectFile_->setText(SelfExtractingRestoredName(state_.SelectedPath));
        else
            txtSelectFile_->setText(PredictRestoredName(fileName, japanese));
    } else {
        cmdGO_->setEnabled(true);
        cmdRead_->setEnabled(false);
        barChg_->hide();
        barOrg_->show();
        lblFileKind_->show();
        lblFileKind_->setText(LoadText(361));
        txtSelectFile_->setText(sealed
                                    ? PredictSealedName(ckExt_->isChecked())
                                    : PredictEncryptedName(fileName, state_.LevelExt, ckExt_->isChecked(), japanese));
    }
    // A name longer than the box shows its start, not its end.
    txtSelectFile_->setCursorPosition(0);
}

bool FrmCipher::OpenFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Choosing the drive shows its root folder first, as it does for a user.
    drive1_->SetDrive(folder);
    dir1_->SetPath(folder);
    // Lists the files as they are now, also when the folder was already open.
    file1_->Refresh();
    return true;
}

bool FrmCipher::SelectFile(const QString& path)
{
    const QFileInfo file(path);
    return OpenFolder(file.absolutePath()) && file1_->SelectName(file.fileName());
}

QString FrmCipher::SelectedFileName() const
{
    return file1_->FileName();
}

QString FrmCipher::SelectedFilePath() const
{
    return JoinFolderAndName(file1_->Path(), file1_->FileName());
}

void FrmCipher::Option1Click(int)
{
    // The first checked button names the level; with none checked the last one does.
    int level = kLevelCount - 1;
    for (int n = 0; n < kLevelCount; ++n) {
        if (option1_[n]->isChecked()) {
            level = n;
            break;
        }
    }
    state_.LevelExt = LevelExtensionAt(level);
    if (optExt_[0]->isChecked())
        SetExtPattern(0);
    optExt_[0]->setText(QStringLiteral("*") + state_.LevelExt);
    PassModeDisp();
    state_.SettingsPending = 1;
}

} // namespace keytwine
