/*
 * Builds frmCipher and wires its controls: the constructor creates every control, hands the
 * authentication entry its check box, four code boxes and explanation label, connects the
 * controls, loads the captions and sets up drop handling and the default key form runner. Many
 * signals go to the window's handlers, but the erase box and lock slider write straight into the
 * shared ApplicationState. The other methods here paint the backdrop, forward tagline clicks,
 * reset the display, read a few controls and run a key form. CreateControls has to run before
 * everything else in the constructor, because the rest uses the control pointers it fills.
 */
#include "mainwindow/frm_cipher.h"

#include "auth/auth_entry.h"
#include "keyforms/key_form.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "preview/preview_grid.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/artwork.h"
#include "ui/product.h"
#include "ui/text_font.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

namespace keytwine {

FrmCipher::FrmCipher(ApplicationState& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), state_(state)
{
    // The control pointers start as nullptr, and AuthEntry, ConnectEvents and SetCaptions all
    // dereference them, so creation must come first.
    CreateControls();
    auth_ = new AuthEntry(state_, chkUser_, {txtAuth_[0], txtAuth_[1], txtAuth_[2], txtAuth_[3]}, lblAuthExp_, this);
    ConnectEvents();
    SetCaptions();
    // Files are dropped onto the window as a whole; the text boxes would otherwise take the drop as text.
    setAcceptDrops(true);
    // findChildren searches recursively, so every line edit under the window stops taking drops,
    // including txtSelectFile and the four txtAuth boxes.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setAcceptDrops(false);
    // The default runner shows the key form modally: exec blocks until the form closes.
    // TheoryPassword maps to the Theory form and any other kind to the Keyword form.
    keyFormRunner_ = [this](KeyFormKind kind, QWidget* owner) {
        KeyForm form(kind == KeyFormKind::TheoryPassword ? KeyForm::Kind::Theory : KeyForm::Kind::Keyword, state_,
                     owner);
        form.exec();
    };
}

FrmCipher::~FrmCipher() = default;

void FrmCipher::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The backdrop is painted at the window's current size on each paint and drawn over the whole
    // rectangle.
    painter.drawPixmap(rect(), PaintBackground(size()));
}

// Only a mouse release on lblName raises TaglineClicked. The base filter still runs afterwards, so
// the event is not swallowed.
bool FrmCipher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblName_ && event->type() == QEvent::MouseButtonRelease)
        emit TaglineClicked();
    return QWidget::eventFilter(watched, event);
}

void FrmCipher::ConnectEvents()
{
    connect(drive1_, &DriveList::Change, this, &FrmCipher::Drive1Change);
    connect(dir1_, &FolderList::Change, this, &FrmCipher::Dir1Change);
    connect(file1_, &FileList::Click, this, &FrmCipher::File1Click);
    // Each lambda captures its own index by value, so every radio button reports which one it is.
    for (int i = 0; i < 2; ++i)
        connect(optExt_[i], &QRadioButton::clicked, this, [this, i] { OptExtClick(i); });
    for (int i = 0; i < kLevelCount; ++i)
        connect(option1_[i], &QRadioButton::clicked, this, [this, i] { Option1Click(i); });
    connect(cmdWay_, &QPushButton::clicked, this, &FrmCipher::CmdWayClick);
    connect(cmdPWDIN_, &QPushButton::clicked, this, &FrmCipher::CmdPwdinClick);
    connect(cmdConf_, &QPushButton::clicked, this, &FrmCipher::CmdConfClick);
    connect(cmdGO_, &QPushButton::clicked, this, &FrmCipher::EncryptClicked);
    connect(cmdRead_, &QPushButton::clicked, this, &FrmCipher::DecodeClicked);
    connect(cmdQuit_, &QPushButton::clicked, this, &FrmCipher::QuitClicked);
    connect(cmdMan_, &QPushButton::clicked, this, &FrmCipher::ManualClicked);
    connect(ckKeep_, &QCheckBox::clicked, this, &FrmCipher::CkKeepClick);
    for (int i = 0; i < 2; ++i)
        connect(optRecv_[i], &QRadioButton::clicked, this, [this, i] { OptRecvClick(i); });
    // These two write into state at once. The slider's valueChanged also fires when code calls
    // setValue, so LockFlag follows the slider whichever way it moves.
    connect(chkErase_, &QCheckBox::clicked, this,
            [this](bool checked) { state_.EraseFlag = static_cast<qint16>(checked ? 1 : 0); });
    connect(sldLock_, &QSlider::valueChanged, this,
            [this](int value) { state_.LockFlag = static_cast<qint16>(value); });
    // This signal-to-signal link forwards every text change, including setText by the window, as
    // OutputNameEdited.
    connect(txtSelectFile_, &QLineEdit::textChanged, this, &FrmCipher::OutputNameEdited);
    lblName_->installEventFilter(this);
}

void FrmCipher::SetCaptions()
{
    label8_->setText(QStringLiteral("Keytwine"));
    label14_->setText(ProductVersionLabel());
    lblTheme_->setText(LoadText(346));
    preview_->Label2()->setText(LoadText(120));
    preview_->Label3()->setText(LoadText(121));
    label4_->setText(LoadText(122));
    label7_->setText(LoadText(154));
    label9_->setText(LoadText(350));
    label11_->setText(LoadText(349));
    ckExt_->setText(LoadText(364));
    chkUser_->setText(LoadText(340));
    // The caption is the same pattern SetExtPattern applies for index 0.
    optExt_[0]->setText(QStringLiteral("*") + state_.LevelExt);
    lblFileKind_->setText(LoadText(359));
    cmdWay_->setText(LoadText(123));
    cmdPWDIN_->setText(LoadText(124));
    cmdGO_->setText(LoadText(125));
    cmdRead_->setText(LoadText(126));
    cmdQuit_->setText(LoadText(127));
    cmdConf_->setText(LoadText(309));
    cmdMan_->setText(LoadText(308));
    // For each level, the same tooltip goes on the radio button and on its caption, so hovering
    // either one shows it.
    for (int i = 0; i < kLevelCount; ++i) {
        label10_[i]->setText(LevelCaptionAt(i));
        const QString note = LoadText(kAppLevels[i].toolTipText);
        option1_[i]->setToolTip(note);
        label10_[i]->setToolTip(note);
    }
}

void FrmCipher::DispRst()
{
    SetTextFont(this, 334, 335);
    setWindowTitle(ProductCaption());
    state_.SelectedPath.clear();
    // These controls are re-enabled and shown whatever had disabled or hidden them before.
    for (QWidget* control : std::initializer_list<QWidget*>{drive1_, dir1_, file1_, cmdQuit_}) {
        control->setEnabled(true);
        control->show();
    }
    rtxStruct_->setEnabled(true);
    lblPlus_->hide();
    preview_->ShowPlaceholders();
}

QString FrmCipher::OutputNameText() const
{
    return txtSelectFile_->text();
}

bool FrmCipher::SelfExtracting() const
{
    return ckExt_->isChecked();
}

bool FrmCipher::KeepPasswords() const
{
    return ckKeep_->isChecked();
}

void FrmCipher::SetKeyFormRunner(KeyFormRunner runner)
{
    // An empty runner makes RunKeyForm show no form; the keys are still read back afterwards.
    keyFormRunner_ = std::move(runner);
}

void FrmCipher::RunKeyForm(KeyFormKind kind)
{
    if (keyFormRunner_)
        keyFormRunner_(kind, this);
    // Pending events are handled after the form closes, before the caller reads the key back from
    // its store.
    QApplication::processEvents();
}

} // namespace keytwine
