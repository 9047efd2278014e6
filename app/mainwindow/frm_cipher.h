// frmCipher, the main window: file selection, preview, predicted name, level choice, key buttons, the
// configuration panel, the status line and the display of a running job. Controls carry their control
// names as object names; other parts of the application work through the methods below, which say what
// happens, and through the window's signals.
#pragma once

#include "commands/job.h"
#include "commands/progress_bars.h"
#include "levels/level_table.h"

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

class AuthEntry;
class DriveList;
class FileList;
class FolderList;
class PreviewGrid;
struct ApplicationState;

class FrmCipher : public QWidget {
    Q_OBJECT
public:
    // The window reads and changes state, which must outlive it.
    explicit FrmCipher(ApplicationState& state, QWidget* parent = nullptr);
    ~FrmCipher() override;

    // ---- Button rules ----
    // The job controls: both key buttons, cmdGO, cmdRead, cmdQuit, cmdConf and the drive, folder and file
    // lists; the status line Label12 is shown while they are enabled.
    void SetJobControlsEnabled(bool enabled);
    void ButtonStop() { SetJobControlsEnabled(false); }
    void ButtonAct() { SetJobControlsEnabled(true); }
    // Command buttons by the keys and the lock.
    void NormalMode();
    // Hides cmdConf, cmdGO, cmdMan, cmdPWDIN, cmdRead and cmdWay.
    void CraftMode();
    // Filter of File1: index 0 shows only names ending in LevelExt, any other index every file.
    void SetExtPattern(int index);
    // DispRst, the window reset: the title, the file browser and the quit button back, the selection and
    // the preview cleared.
    void DispRst();
    // Captions from the text table.
    void SetCaptions();

    // ---- Start-up ----
    // The fonts of the window and its controls from the text table (start-up, before the captions).
    void FontSetting();
    // SetCaptions and the window as start-up first shows it: the check boxes' fonts, the progress strips
    // at rest, "Not Selected", the tagline, Encrypt and Decode hidden and the keyword button disabled
    // until the keys are read.
    void SetStartupCaptions();
    // The last captions of start-up: the theme line and the window's font size.
    void ShowThemeCaption();

    // ---- Files ----
    // Chooses folder's drive and then folder in the lists, as a user would, and re-reads the file list.
    // False, with the lists left as they were, when folder is not an existing folder.
    bool OpenFolder(const QString& folder);
    // Opens the folder of path and selects the file in the file list, which shows, classifies and predicts
    // it as a user's click does. False when the file is not listed (missing, or hidden by the filter).
    bool SelectFile(const QString& path);
    // Opens a path given from outside the window (the command line, another launch, a drop): a folder is
    // opened; a file is selected as a user's click would select it, after the level has followed an
    // encrypted file's extension (so that Decode is enabled) and the filter has been widened if it hid the
    // file. Anything else is told in a message naming the path and the cause. False when nothing opened.
    bool OpenPath(const QString& path);
    // Name of the selected file list entry; empty when none is selected.
    QString SelectedFileName() const;
    // The list's folder joined with the selected name.
    QString SelectedFilePath() const;
    // The text under "Convert File Name": the predicted output name, or what the user typed there.
    QString OutputNameText() const;
    // The "Making self decryption file." check box.
    bool SelfExtracting() const;
    // The "Saving passwords before quit" check box.
    bool KeepPasswords() const;

    // ---- A job (Encrypt, Decode) ----
    // A command has begun: the tagline gives way until the command's finish.
    void ShowCommandStarted();
    // The job controls disabled, the progress strips at their start and the working labels shown.
    void ShowJobStarted(JobKind kind);
    // One report of the engine: byte count, percentage, the captions, the strips and a blink of the
    // working labels.
    void ShowJobProgress(JobKind kind, const JobProgress& progress);
    // While a sealed job's key is derived: a busy cursor and text 407 where the percentage will stand; both
    // go when it is done.
    void ShowKeyDerivation(bool busy);
    // lvlCNV reads bytes followed by "bytes".
    void ShowByteCount(long long bytes);
    // The log box gets one more line.
    void AppendLogLine(const QString& line);
    // The end of every command: the job controls back, the file list re-read, the output selected when it
    // is listed under outputName, the strips at rest and the product caption.
    void ShowJobFinished(JobKind kind, const QString& outputName);

    // ---- Title line, log and hidden view ----
    // lblName shows TaglineText.
    void ShowTagline();
    // lblName shows text in red.
    void ShowTaglineAlert(const QString& text);
    // The log box's whole text.
    void SetLogText(const QString& text);
    // The hidden view: the log, the command buttons and most of the level and option controls give way
    // to message.
    void EnterHiddenView(const QString& message);

    // The user authentication entry on chkUser and txtAuth(0..3).
    AuthEntry& Auth() const { return *auth_; }

    // Settings (the record "c" through Settings): store the current state, read it back and show it.
    void SettingStore();
    void SettingLoad();
    // PassModeDisp: rewrites the status line (Label12) from the key keeping, the level and the receiver.
    void PassModeDisp();

    // Folder memory "KTF.CFG": restore the drive and folder, and store them.
    void RestoreFolderMemory();
    void StoreFolderMemory();

    // Reads the theory password from the record "k"; shows text 153 when none can be read.
    void ReadTheoryPassword();
    // Reads the keyword from "PASS.DI" (when a theory password is set).
    void ReadKeyword();

    // ---- Event handlers (public so that tests can raise them) ----
    void Drive1Change();
    void Dir1Change();
    void File1Click();
    void OptExtClick(int index);
    void Option1Click(int index);
    void CmdWayClick();
    void CmdPwdinClick();
    void CmdConfClick();
    void CkKeepClick();
    void OptRecvClick(int index);

    // How the key forms are shown; tests replace it to type into the form without a modal loop.
    enum class KeyFormKind { TheoryPassword, Keyword };
    using KeyFormRunner = std::function<void(KeyFormKind kind, QWidget* parent)>;
    void SetKeyFormRunner(KeyFormRunner runner);

signals:
    // Clicks of cmdGO, cmdRead, cmdQuit and cmdMan, handled outside the window.
    void EncryptClicked();
    void DecodeClicked();
    void QuitClicked();
    void ManualClicked();
    // A click on the tagline lblName.
    void TaglineClicked();
    // Every change of the text under "Convert File Name", by the user or by the window.
    void OutputNameEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files and folders dropped from a file manager: refused while a job runs.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    void FollowLevelOf(const QString& fileName);
    // A note in the status line in place of the settings summary, until the next selection.
    void ShowStatusNote(const QString& text);

    ApplicationState& state_;
    DriveList* drive1_ = nullptr;
    FolderList* dir1_ = nullptr;
    FileList* file1_ = nullptr;
    std::unique_ptr<PreviewGrid> preview_;
    QLineEdit* txtSelectFile_ = nullptr;
    QLabel* lvlCNV_ = nullptr; // the byte count of the running job
    QLabel* lblFileKind_ = nullptr;
    QLabel* barChg_ = nullptr; // progress strip of the converted bytes
    QLabel* barOrg_ = nullptr; // progress strip of the source bytes
    QLabel* label4_ = nullptr; // caption above the predicted output name
    QLabel* label7_ = nullptr;
    QLabel* label8_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label11_ = nullptr;
    QLabel* label12_ = nullptr; // the status line
    QLabel* label14_ = nullptr;
    QLabel* lblTheme_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblWork_[2] = {};
    QLabel* lblPlus_ = nullptr;
    QLabel* label10_[kLevelCount] = {};
    QGroupBox* frame1_ = nullptr;
    QRadioButton* optExt_[2] = {};
    QRadioButton* option1_[kLevelCount] = {};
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
    QLabel* imgPira_ = nullptr; // backdrop of the configuration panel
    QLabel* lblRecv_ = nullptr;
    QRadioButton* optRecv_[2] = {};
    QTextEdit* rtxStruct_ = nullptr;
    QPushButton* cmdWay_ = nullptr;
    QPushButton* cmdPWDIN_ = nullptr;
    QPushButton* cmdGO_ = nullptr;
    QPushButton* cmdRead_ = nullptr;
    QPushButton* cmdConf_ = nullptr;
    QPushButton* cmdMan_ = nullptr;
    QPushButton* cmdQuit_ = nullptr;
    AuthEntry* auth_ = nullptr;
    KeyFormRunner keyFormRunner_;
    // The running job's strips and whether its working labels are lit.
    ProgressStrips jobStrips_;
    bool workLit_ = false;
    QString kindBeforeDerivation_; // lblFileKind while text 407 stands in its place
    bool jobControlsEnabled_ = true;
    bool statusNoteShown_ = false;
};

} // namespace keytwine
