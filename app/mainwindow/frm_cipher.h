// frmCipher, the main window: file selection, preview, predicted name, level choice, key buttons, the
// configuration panel and the status line. Controls carry their control names as object names; the
// commands, authentication and start-up reach them through the accessors below.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTextEdit;
class QGroupBox;

namespace keytwine {

class DriveList;
class FileList;
class FolderList;
class PreviewGrid;

class FrmCipher : public QWidget {
    Q_OBJECT
public:
    explicit FrmCipher(QWidget* parent = nullptr);
    ~FrmCipher() override;

    // ---- Procedures used by the other parts of the application ----
    // Disables the key and command buttons, cmdQuit, cmdConf and the three lists; hides Label12.
    void ButtonStop();
    // Enables what ButtonStop disabled and shows Label12.
    void ButtonAct();
    // Command buttons by the keys and the lock.
    void NormalMode();
    // Hides cmdConf, cmdGO, cmdMan, cmdPWDIN, cmdRead and cmdWay.
    void CraftMode();
    // Filter of File1: index 0 shows only names ending in LevelExt, any other index every file.
    void SetExtPattern(int index);
    // The window reset.
    void DispRst();
    // Captions from the text table (start-up sets them once).
    void SetCaptions();

    // Settings (the record "c"): store the current state, read it back, rewrite the status line.
    void SettingStore();
    void SettingLoad();
    void PassModeDisp();

    // Folder memory "KTF.CFG": restore the drive and folder, and store them.
    void RestoreFolderMemory();
    void StoreFolderMemory();

    // Reads the theory password from the record "k"; shows text 153 when none can be read.
    void ReadTheoryPassword();
    // Reads the keyword from "PASS.DI" (when a theory password is set).
    void ReadKeyword();

    // ---- Event handlers (public so that the commands and tests can raise them) ----
    void Drive1Change();
    void Dir1Change();
    void File1Click();
    void OptExtClick(int index);
    void Option1Click(int index);
    void CmdWayClick();
    void CmdPwdinClick();
    void CmdConfClick();
    void CkKeepClick();

    // How the key forms are shown; tests replace it to type into the form without a modal loop.
    enum class KeyFormKind { TheoryPassword, Keyword };
    using KeyFormRunner = std::function<void(KeyFormKind kind, QWidget* parent)>;
    void SetKeyFormRunner(KeyFormRunner runner);

    // ---- Controls ----
    DriveList* Drive1() const { return drive1_; }
    FolderList* Dir1() const { return dir1_; }
    FileList* File1() const { return file1_; }
    PreviewGrid& Preview() const { return *preview_; }
    QLineEdit* txtSelectFile() const { return txtSelectFile_; }
    QLabel* lvlCNV() const { return lvlCNV_; }
    QLabel* lblFileKind() const { return lblFileKind_; }
    QLabel* BarChg() const { return barChg_; }
    QLabel* BarOrg() const { return barOrg_; }
    QLabel* lblName() const { return lblName_; }
    QLabel* lblWork(int index) const { return lblWork_[index]; }
    QLabel* Label8() const { return label8_; }
    QLabel* Label12() const { return label12_; }
    QLabel* Label14() const { return label14_; }
    QLabel* lblTheme() const { return lblTheme_; }
    QLabel* lblPlus() const { return lblPlus_; }
    QTextEdit* rtxStruct() const { return rtxStruct_; }
    QRadioButton* optExt(int index) const { return optExt_[index]; }
    QRadioButton* Option1(int index) const { return option1_[index]; }
    QCheckBox* ckKeep() const { return ckKeep_; }
    QCheckBox* ckExt() const { return ckExt_; }
    QCheckBox* chkUser() const { return chkUser_; }
    QLineEdit* txtAuth(int index) const { return txtAuth_[index]; }
    QLabel* lblAuthExp() const { return lblAuthExp_; }
    QCheckBox* chkErase() const { return chkErase_; }
    QSlider* sldLock() const { return sldLock_; }
    QLabel* imgPira() const { return imgPira_; }
    QPushButton* cmdWay() const { return cmdWay_; }
    QPushButton* cmdPWDIN() const { return cmdPWDIN_; }
    QPushButton* cmdGO() const { return cmdGO_; }
    QPushButton* cmdRead() const { return cmdRead_; }
    QPushButton* cmdConf() const { return cmdConf_; }
    QPushButton* cmdMan() const { return cmdMan_; }
    QPushButton* cmdQuit() const { return cmdQuit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateControls();
    void CreateFileControls();
    void CreateMiddleControls();
    void CreateCommandButtons();
    void CreateConfigPanel();
    void GiveDesignFonts();
    void ConnectEvents();
    void ResetSelectionDisplay();
    void RunKeyForm(KeyFormKind kind);
    void ShowConfigPanel(bool shown);

    DriveList* drive1_ = nullptr;
    FolderList* dir1_ = nullptr;
    FileList* file1_ = nullptr;
    std::unique_ptr<PreviewGrid> preview_;
    QLineEdit* txtSelectFile_ = nullptr;
    QLabel* lvlCNV_ = nullptr;
    QLabel* lblFileKind_ = nullptr;
    QLabel* barChg_ = nullptr;
    QLabel* barOrg_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label11_ = nullptr;
    QLabel* label12_ = nullptr;
    QLabel* label14_ = nullptr;
    QLabel* lblTheme_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblWork_[2] = {};
    QLabel* lblPlus_ = nullptr;
    QLabel* label10_[3] = {};
    QGroupBox* frame1_ = nullptr;
    QRadioButton* optExt_[2] = {};
    QRadioButton* option1_[3] = {};
    QCheckBox* ckKeep_ = nullptr;
    QCheckBox* ckExt_ = nullptr;
    QCheckBox* chkUser_ = nullptr;
    QLineEdit* txtAuth_[4] = {};
    QLabel* lblAuthExp_ = nullptr;
    QCheckBox* chkErase_ = nullptr;
    QLabel* lblLock_ = nullptr;
    QSlider* sldLock_ = nullptr;
    QLabel* lblLockOff_ = nullptr;
    QLabel* lblLockON_ = nullptr;
    QLabel* imgPira_ = nullptr;
    QTextEdit* rtxStruct_ = nullptr;
    QPushButton* cmdWay_ = nullptr;
    QPushButton* cmdPWDIN_ = nullptr;
    QPushButton* cmdGO_ = nullptr;
    QPushButton* cmdRead_ = nullptr;
    QPushButton* cmdConf_ = nullptr;
    QPushButton* cmdMan_ = nullptr;
    QPushButton* cmdQuit_ = nullptr;
    KeyFormRunner keyFormRunner_;
};

} // namespace keytwine
