/*
 * Shows a running job's progress on the main window: a byte count, the percentage in a label and
 * in the window and taskbar captions, two progress strips and two blinking work labels. Begin
 * places and shows the strips. Report stores every value but redraws at most once per kFrameMs
 * after the first draw. Flush puts the last stored values on screen. Draw keeps the strips' last
 * places so a strip is moved only when its place changes.
 */
#include "commands/job_display.h"

#include "mainwindow/frm_cipher.h"
#include "ui/artwork.h"
#include "ui/twips.h"

#include <QLabel>

namespace keytwine {

namespace {

const QColor kBlinkColour(255, 128, 128);

void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void Place(QLabel* bar, const StripPlace& place)
{
    SetLeftWidthInTwips(bar, place.left, place.width);
}

} // namespace

JobDisplay::JobDisplay(FrmCipher& window, QWidget* taskbarWindow, JobKind kind, const QString& commandWord)
    : window_(window), taskbar_(taskbarWindow), kind_(kind), word_(commandWord)
{
    const StripPlace track{kBarTrackLeft, kBarTrackWidth};
    if (kind_ == JobKind::Encrypt)
        strips_ = {{kBarTrackLeft, 1}, track};
    else
        strips_ = {track, track};
}

void JobDisplay::Begin()
{
    Place(window_.BarChg(), strips_.converted);
    window_.BarChg()->show();
    if (kind_ == JobKind::Decode)
        window_.BarOrg()->hide();
    for (int i = 0; i < 2; ++i)
        window_.lblWork(i)->show();
}

void JobDisplay::Report(int rate, long long bytes)
{
    rate_ = rate;
    bytes_ = bytes;
    if (drawn_ && sinceDraw_.elapsed() < kFrameMs)
        return;
    Draw();
}

void JobDisplay::Flush()
{
    Draw();
}

void JobDisplay::Draw()
{
    drawn_ = true;
    sinceDraw_.start();
    window_.lvlCNV()->setText(QString::number(bytes_) + QStringLiteral("bytes"));
    const QString percent = QString::number(rate_) + QLatin1Char('%');
    window_.lblFileKind()->setText(percent);
    const QString caption = percent + QLatin1Char(' ') + word_;
    window_.setWindowTitle(caption);
    if (taskbar_ != nullptr)
        taskbar_->setWindowTitle(caption);

    const ProgressStrips next =
        kind_ == JobKind::Encrypt ? EncryptStrips(strips_, rate_) : DecodeStrips(strips_, rate_);
    if (next.converted != strips_.converted)
        Place(window_.BarChg(), next.converted);
    if (next.source != strips_.source)
        Place(window_.BarOrg(), next.source);
    // While decoding, the source strip hidden by Begin reappears only between 2 and 98 percent.
    if (kind_ == JobKind::Decode && rate_ > 1 && rate_ < 99)
        window_.BarOrg()->show();
    strips_ = next;

    // The words vanish into the labels' own background every other time.
    blinkLit_ = !blinkLit_;
    for (int i = 0; i < 2; ++i)
        SetTextColour(window_.lblWork(i), blinkLit_ ? kBlinkColour : kWorkingColour);
}

} // namespace keytwine
