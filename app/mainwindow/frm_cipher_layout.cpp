// Creation and placement of frmCipher's controls (places and sizes in twips).
#include "credits/title_drag.h"
#include "mainwindow/drive_list.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "mainwindow/log_box.h"
#include "preview/preview_grid.h"
#include "ui/artwork.h"
#include "ui/control_fonts.h"
#include "ui/palette_colour.h"
#include "ui/text_font.h"
#include "ui/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

namespace keytwine {
namespace {

const QColor kCaptionColour(255, 255, 224);

template <typename Widget> Widget* Make(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    PlaceInTwips(widget, left, top, width, height);
    return widget;
}

// Labels draw their text from the top of their rectangle, whatever its height.
QLabel* MakeLabel(QWidget* parent, const QString& name, int left, int top, int width, int height,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto* label = Make<QLabel>(parent, name, left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    SetTextColour(label, kCaptionColour);
    return label;
}

} // namespace

void FrmCipher::CreateControls()
{
    setObjectName(QStringLiteral("frmCipher"));
    const double dpi = LogicalDpiOf(this);
    setFixedSize(TwipsToPixels(11430, dpi), TwipsToPixels(7965, dpi));

    // The log box lies under the middle controls, so it is created first; its lines keep to the part of
    // its rectangle that those controls leave free.
    auto* log = new LogBox(this);
    PlaceInTwips(log, 3480, 4200, 4935, 2535);
    log->SetTextArea(TwipsToPixelRect(3540, 4620, 2400, 780, dpi).translated(-log->pos()));
    rtxStruct_ = log;
    // Dark, so that the captions standing over the log stay readable.
    SetPaletteColour(rtxStruct_, QPalette::Base, QColor(96, 16, 16));
    SetPaletteColour(rtxStruct_, QPalette::Text, QColor(255, 255, 224));

    label8_ = MakeLabel(this, QStringLiteral("Label8"), 960, 120, 9495, 615);
    label8_->setFont(TitleFont(21.75));
    // The window has no title bar: it is moved by dragging its title.
    new TitleDrag(label8_, this);
    label14_ = MakeLabel(this, QStringLiteral("Label14"), 7680, 600, 2655, 375);
    lblTheme_ = MakeLabel(this, QStringLiteral("lblTheme"), 7680, 960, 2415, 255);
    lblName_ = MakeLabel(this, QStringLiteral("lblName"), 3480, 600, 3975, 735, Qt::AlignHCenter | Qt::AlignTop);
    lblName_->setWordWrap(true);
    lblWork_[1] = MakeLabel(this, QStringLiteral("lblWork_1"), 3600, 600, 3975, 615, Qt::AlignHCenter | Qt::AlignTop);
    lblWork_[0] = MakeLabel(this, QStringLiteral("lblWork_0"), 3960, 7200, 3855, 615, Qt::AlignHCenter | Qt::AlignTop);
    for (QLabel* work : lblWork_) {
        SetBackgroundColour(work, kWorkingColour);
        work->setText(QStringLiteral("Working  Now "));
        work->hide();
    }

    CreateFileControls();
    preview_ = std::make_unique<PreviewGrid>(this);
    CreateMiddleControls();
    CreateConfigPanel();
    CreateCommandButtons();

    // The status line keeps its centre but spans the bottom edge up to the picture in the right corner, so
    // that the receiver's system has room after the level in either language.
    label12_ = MakeLabel(this, QStringLiteral("Label12"), 1260, 7320, 8895, 375, Qt::AlignHCenter | Qt::AlignTop);

    // The folder list covers the top edge of the filter frame.
    dir1_->raise();
    GiveDesignFonts();
}

void FrmCipher::GiveDesignFonts()
{
    // Every control carries its own font, so a later change of the window's font leaves the controls as
    // they are; the title and the preview cells keep the fonts they were made with.
    QFont design(QStringLiteral("MS Sans Serif"));
    design.setPointSize(8);
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (QWidget* control : controls) {
        const QString name = control->objectName();
        if (name == QStringLiteral("Label8") || name.startsWith(QStringLiteral("Label1_")) ||
            name.startsWith(QStringLiteral("lblASC_")))
            continue;
        control->setFont(design);
    }
}

void FrmCipher::CreateFileControls()
{
    drive1_ = new DriveList(this);
    PlaceInTwips(drive1_, 960, 1560, 2172, 300);
    dir1_ = new FolderList(this);
    PlaceInTwips(dir1_, 960, 1920, 2535, 1560);

    frame1_ = Make<QGroupBox>(this, QStringLiteral("Frame1"), 1080, 3240, 1695, 615);
    frame1_->setFlat(true);
    frame1_->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { border: 1px solid rgb(208, 160, 64); }"));
    // Wide enough for the level's pattern ("*" and its extension) beside its indicator; it ends where optExt(1) begins.
    optExt_[0] = Make<QRadioButton>(frame1_, QStringLiteral("optExt_0"), 120, 240, 840, 255);
    optExt_[1] = Make<QRadioButton>(frame1_, QStringLiteral("optExt_1"), 960, 240, 735, 255);
    optExt_[1]->setText(QStringLiteral("*.*"));
    optExt_[1]->setChecked(true);
    for (QRadioButton* option : optExt_)
        SetTextColour(option, kCaptionColour);

    file1_ = new FileList(this);
    PlaceInTwips(file1_, 960, 3720, 2535, 1170);

    label4_ = MakeLabel(this, QStringLiteral("Label4"), 960, 4920, 2175, 255);
    txtSelectFile_ = Make<QLineEdit>(this, QStringLiteral("txtSelectFile"), 960, 5160, 2175, 375);
    label7_ = MakeLabel(this, QStringLiteral("Label7"), 960, 5520, 2415, 375);
    lvlCNV_ = MakeLabel(this, QStringLiteral("lvlCNV"), 1080, 5760, 2295, 375, Qt::AlignRight | Qt::AlignTop);
    SetBackgroundColour(lvlCNV_, kWorkingColour);
    lblFileKind_ =
        MakeLabel(this, QStringLiteral("lblFileKind"), 1080, 6120, 1815, 255, Qt::AlignHCenter | Qt::AlignTop);

    barChg_ = MakeLabel(this, QStringLiteral("BarChg"), 1080, 6360, 1815, 375);
    barChg_->setPixmap(PaintProgressStrip(Strip::Converted));
    barChg_->setScaledContents(true);
    barChg_->hide();
    barOrg_ = MakeLabel(this, QStringLiteral("BarOrg"), 1080, 6360, 1815, 375);
    barOrg_->setPixmap(PaintProgressStrip(Strip::Source));
    barOrg_->setScaledContents(true);
}

void FrmCipher::CreateMiddleControls()
{
    label9_ = MakeLabel(this, QStringLiteral("Label9"), 6000, 4560, 2295, 255);
    auto* levels = new QButtonGroup(this);
    // Four rows between Label9 and the authentication boxes; the captions reach to the buttons on the right,
    // wide enough for the sealed level's caption in either language.
    for (int i = 0; i < kLevelCount; ++i) {
        const int top = 4860 + 360 * i;
        option1_[i] = Make<QRadioButton>(this, QStringLiteral("Option1_%1").arg(i), 6600, top, 375, 375);
        levels->addButton(option1_[i], i);
        label10_[i] = MakeLabel(this, QStringLiteral("Label10_%1").arg(i), 7080, top, 1620, 375);
    }
    option1_[kDefaultLevel]->setChecked(true);

    ckKeep_ = Make<QCheckBox>(this, QStringLiteral("ckKeep"), 3480, 4320, 255, 255);
    ckKeep_->setChecked(true);
    label11_ = MakeLabel(this, QStringLiteral("Label11"), 3720, 4320, 2175, 255);
    ckExt_ = Make<QCheckBox>(this, QStringLiteral("ckExt"), 3480, 6080, 2892, 372);
    SetTextColour(ckExt_, kCaptionColour);
    lblPlus_ = MakeLabel(this, QStringLiteral("lblPlus"), 3720, 5640, 3975, 495);
    lblPlus_->hide();

    // User authentication controls; their handlers belong to the authentication.
    chkUser_ = Make<QCheckBox>(this, QStringLiteral("chkUser"), 3480, 6360, 2175, 255);
    SetTextColour(chkUser_, kCaptionColour);
    for (int i = 0; i < 4; ++i) {
        txtAuth_[i] = Make<QLineEdit>(this, QStringLiteral("txtAuth_%1").arg(i), 5760 + 300 * i, 6360, 255, 300);
        txtAuth_[i]->setAlignment(Qt::AlignCenter);
        txtAuth_[i]->setEnabled(false);
    }
    // The explanation takes three lines of the longest text; below the authentication row the command
    // buttons leave no room for them, so it stands above ckExt, between the log's lines and the level
    // buttons. When it is opaque it is dark, like the log it stands on.
    lblAuthExp_ = MakeLabel(this, QStringLiteral("lblAuthExp"), 3480, 5445, 3060, 600);
    lblAuthExp_->setWordWrap(true);
    SetPaletteColour(lblAuthExp_, QPalette::Window, kWorkingColour);
}

void FrmCipher::CreateConfigPanel()
{
    // The panel takes the log's place, below ckKeep and Label9 and left of the level buttons, which stay
    // visible and usable while it is open.
    imgPira_ = MakeLabel(this, QStringLiteral("imgPira"), 3480, 4830, 3060, 1230);
    imgPira_->setPixmap(PaintBackground(QSize(64, 24)));
    imgPira_->setScaledContents(true);
    // Four rows of 255 twips, 285 apart: erase, lock caption, lock switch, receiver's system.
    chkErase_ = Make<QCheckBox>(this, QStringLiteral("chkErase"), 3540, 4860, 3000, 255);
    SetTextColour(chkErase_, kCaptionColour);
    lblLock_ = MakeLabel(this, QStringLiteral("lblLock"), 3600, 5145, 2940, 255);
    lblLockOff_ = MakeLabel(this, QStringLiteral("lblLockOff"), 3600, 5430, 615, 255, Qt::AlignRight | Qt::AlignTop);
    sldLock_ = Make<QSlider>(this, QStringLiteral("sldLock"), 4320, 5430, 735, 255);
    sldLock_->setOrientation(Qt::Horizontal);
    sldLock_->setRange(0, 1);
    sldLock_->setPageStep(1);
    sldLock_->setToolTip(QStringLiteral("Key Lock Switch"));
    lblLockON_ = MakeLabel(this, QStringLiteral("lblLockON"), 5160, 5430, 615, 255);
    // The receiver's system of self-extracting files: Windows (the default) or Linux.
    lblRecv_ = MakeLabel(this, QStringLiteral("lblRecv"), 3600, 5715, 900, 255);
    auto* receivers = new QButtonGroup(this);
    optRecv_[0] = Make<QRadioButton>(this, QStringLiteral("optRecv_0"), 4560, 5715, 1140, 255);
    optRecv_[1] = Make<QRadioButton>(this, QStringLiteral("optRecv_1"), 5760, 5715, 780, 255);
    for (int i = 0; i < 2; ++i) {
        receivers->addButton(optRecv_[i], i);
        SetTextColour(optRecv_[i], kCaptionColour);
    }
    optRecv_[0]->setChecked(true);
    for (QWidget* control : std::initializer_list<QWidget*>{imgPira_, chkErase_, lblLock_, lblLockOff_, sldLock_,
                                                            lblLockON_, lblRecv_, optRecv_[0], optRecv_[1]})
        control->hide();
}

void FrmCipher::CreateCommandButtons()
{
    // The key buttons are wide enough for the Japanese captions on one line; cmdWay begins further left so
    // that both fit before cmdGO.
    cmdWay_ = Make<QPushButton>(this, QStringLiteral("cmdWay"), 1980, 6840, 2040, 372);
    cmdPWDIN_ = Make<QPushButton>(this, QStringLiteral("cmdPWDIN"), 4080, 6840, 2040, 372);
    cmdGO_ = Make<QPushButton>(this, QStringLiteral("cmdGO"), 6240, 6840, 1215, 372);
    cmdRead_ = Make<QPushButton>(this, QStringLiteral("cmdRead"), 7560, 6840, 1215, 372);
    cmdConf_ = Make<QPushButton>(this, QStringLiteral("cmdConf"), 8760, 4440, 1452, 372);
    cmdMan_ = Make<QPushButton>(this, QStringLiteral("cmdMan"), 8760, 4800, 1452, 372);
    cmdQuit_ = Make<QPushButton>(this, QStringLiteral("cmdQuit"), 8760, 5160, 1455, 372);
    for (QPushButton* button : {cmdWay_, cmdPWDIN_, cmdGO_, cmdRead_, cmdConf_, cmdMan_, cmdQuit_})
        button->setAutoDefault(false);
}

void FrmCipher::FontSetting()
{
    using enum FontSize;
    // clang-format off
    ApplyControlFonts({
        {this, Normal},
        {label12_, Normal}, {label4_, Small}, {label7_, Normal}, {txtSelectFile_, Normal}, {lvlCNV_, Normal},
        {cmdWay_, Small}, {cmdPWDIN_, Small}, {cmdGO_, Normal}, {cmdRead_, Normal}, {cmdQuit_, Normal},
        {cmdMan_, Small}, {cmdConf_, Small},
        {drive1_, Small}, {dir1_, Small}, {file1_, Small},
        {rtxStruct_, Unchanged},
        {chkErase_, Small}, {lblLock_, Small}, {lblLockON_, Small}, {lblLockOff_, Small},
        {lblName_, Unchanged, 337}, {lblAuthExp_, Unchanged},
    });
    // clang-format on
}

} // namespace keytwine
