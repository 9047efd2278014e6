// How frmCipher shows a job: the job controls, the byte count and percentage, the captions, the two
// progress strips, the blinking working labels, the log, and the finish common to both commands.
#include "mainwindow/drive_list.h"
#include "mainwindow/file_list.h"
#include "mainwindow/folder_list.h"
#include "mainwindow/frm_cipher.h"
#include "state/app_state.h"
#include "texts/texts.h"
#include "ui/artwork.h"
#include "ui/palette_colour.h"
#include "ui/product.h"
#include "ui/twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace keytwine {
namespace {

const QColor kBlinkColour(255, 128, 128);
constexpr StripPlace kTrack{kBarTrackLeft, kBarTrackWidth};

// What tells the display of an encryption from that of a decoding.
struct JobLook {
    ProgressStrips startStrips;
    bool sourceStripHiddenAtStart;
    const char* startCount; // lvlCNV at the start; nullptr leaves it
    ProgressStrips (*nextStrips)(ProgressStrips last, int rate);
    bool sourceStripShownWhileMoving;
    int outputKindText; // lblFileKind when the output is found in the list
    bool convertedStripShownAfter;
    bool taglineAfterSearch;
};

// Encryption: the converted strip starts one twip wide and grows over the source strip.
const JobLook kEncryptLook{{{kBarTrackLeft, 1}, kTrack}, false, "0byte", EncryptStrips, false, 360, true, false};
// Decoding: the encrypted data fills the track, and the restored data grows in from the left.
const JobLook kDecodeLook{{kTrack, kTrack}, true, nullptr, DecodeStrips, true, 361, false, true};

const JobLook& LookOf(JobKind kind)
{
    return kind == JobKind::Encrypt ? kEncryptLook : kDecodeLook;
}

void Place(QLabel* bar, const StripPlace& place)
{
    SetLeftWidthInTwips(bar, place.left, place.width);
}

} // namespace

void FrmCipher::SetJobControlsEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{cmdWay_, cmdPWDIN_, cmdGO_, cmdRead_, cmdQuit_, cmdConf_,
                                                            drive1_, dir1_, file1_})
        control->setEnabled(enabled);
    label12_->setVisible(enabled);
    jobControlsEnabled_ = enabled;
}

void FrmCipher::ShowCommandStarted()
{
    lblName_->setText(QString());
}

void FrmCipher::ShowJobStarted(JobKind kind)
{
    const JobLook& look = LookOf(kind);
    ButtonStop();
    if (look.startCount != nullptr)
        lvlCNV_->setText(QString::fromLatin1(look.startCount));
    jobStrips_ = look.startStrips;
    workLit_ = false;
    Place(barChg_, jobStrips_.converted);
    barChg_->show();
    if (look.sourceStripHiddenAtStart)
        barOrg_->hide();
    for (QLabel* work : lblWork_)
        work->show();
}

void FrmCipher::ShowJobProgress(JobKind kind, const JobProgress& progress)
{
    const JobLook& look = LookOf(kind);
    ShowByteCount(progress.bytes);
    const QString percent = QString::number(progress.rate) + QLatin1Char('%');
    lblFileKind_->setText(percent);
    // The taskbar window follows this caption.
    setWindowTitle(percent + QLatin1Char(' ') + LoadText(CommandWordText(kind)));

    const ProgressStrips next = look.nextStrips(jobStrips_, progress.rate);
    if (next.converted != jobStrips_.converted)
        Place(barChg_, next.converted);
    if (next.source != jobStrips_.source)
        Place(barOrg_, next.source);
    if (look.sourceStripShownWhileMoving && progress.rate > 1 && progress.rate < 99)
        barOrg_->show();
    jobStrips_ = next;

    // The words vanish into the labels' own background every other time.
    workLit_ = !workLit_;
    for (QLabel* work : lblWork_)
        SetTextColour(work, workLit_ ? kBlinkColour : kWorkingColour);
}

void FrmCipher::ShowKeyDerivation(bool busy)
{
    if (busy) {
        kindBeforeDerivation_ = lblFileKind_->text();
        lblFileKind_->setText(LoadText(407));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        lblFileKind_->setText(kindBeforeDerivation_);
        QApplication::restoreOverrideCursor();
    }
}

void FrmCipher::ShowByteCount(long long bytes)
{
    lvlCNV_->setText(QString::number(bytes) + QStringLiteral("bytes"));
}

void FrmCipher::AppendLogLine(const QString& line)
{
    rtxStruct_->setPlainText(rtxStruct_->toPlainText() + QLatin1Char('\n') + line);
    rtxStruct_->moveCursor(QTextCursor::End);
    rtxStruct_->ensureCursorVisible();
}

void FrmCipher::ShowJobFinished(JobKind kind, const QString& outputName)
{
    const JobLook& look = LookOf(kind);
    ButtonAct();
    NormalMode();
    file1_->Refresh();
    barOrg_->show();
    lblFileKind_->show();
    lblFileKind_->setText(LoadText(359));
    if (!look.taglineAfterSearch)
        ShowTagline();
    if (!file1_->findItems(outputName, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        lblFileKind_->setText(LoadText(look.outputKindText));
        file1_->SelectName(outputName);
    }
    Place(barOrg_, kTrack);
    barChg_->setVisible(look.convertedStripShownAfter);
    for (QLabel* work : lblWork_)
        work->hide();
    if (look.taglineAfterSearch)
        ShowTagline();
    // Window lists show this caption although the window has no title bar; the taskbar window follows it.
    setWindowTitle(ProductCaption());
}

} // namespace keytwine
